// course::frmRoster: the roster menu for the start of a term: the new-roster wizard, the lab
// workbooks, and the way back to the main menu. It holds nothing of its own; it is only hidden,
// never unloaded.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"

namespace course {

class CourseWindows;

class frmRoster : public ui::Form {
 public:
  frmRoster(ui::Host& host, CourseWindows& windows);

  ui::CommandButton cmdMakeLecture{"cmdMakeLecture"};
  ui::CommandButton cmdLabs{"cmdLabs"};
  ui::CommandButton cmdQuit{"cmdQuit"};

  // Hides the menu, clears the new-roster flag and opens the wizard. When the wizard cannot be
  // opened, a critical box gives the failure's number and description and the menu shows again.
  // Without a wizard the button does nothing.
  void cmdMakeLecture_Click();
  // Hides the menu and shows the main menu (not the course menu).
  void cmdQuit_Click();

 private:
  CourseWindows& windows_;
};

}  // namespace course
