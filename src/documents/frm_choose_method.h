// documents::frmChooseMethod: the window between the main menu and a new document, offering the two
// ways of choosing its questions: by part from the point files, or by typing their codes.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmChooseMethod : public ui::Form {
 public:
  frmChooseMethod(ui::Host& host, shell::Program& program);

  ui::CommandButton cmdShowParts{"cmdShowParts"};
  ui::CommandButton cmdKnowCodes{"cmdKnowCodes"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Method 1: lists the title's parts in the by-part window, or, when there are none, says so
  // and returns to the main menu. A failure while reading shows its error box and the main menu.
  void cmdShowParts_Click();
  // Method 2: the window for typed codes.
  void cmdKnowCodes_Click();
  void cmdCancel_Click();

 private:
  shell::Program& program_;
};

}  // namespace documents
