// course::frmRSMain: the course menu, the course tool's home window. It loads the settings of the
// grades folder, names the folder in its caption and offers the course operations a to f and the
// way back to the main menu. Buttons a to f only hide it; "Exit Rostellan" unloads it, so the next
// opening loads the settings again.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"

namespace course {

class CourseWindows;

class frmRSMain : public ui::Form {
 public:
  frmRSMain(ui::Host& host, CourseWindows& windows);

  ui::CommandButton cmdMakeRoster{"cmdMakeRoster"};
  ui::CommandButton cmdAddLead{"cmdAddLead"};
  ui::CommandButton cmdImportAnalyzer{"cmdImportAnalyzer"};
  ui::CommandButton cmdStandings{"cmdStandings"};
  ui::CommandButton cmdSetup{"cmdSetup"};
  ui::CommandButton cmdScreenNames{"cmdScreenNames"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Hides the menu and shows the roster menu.
  void cmdMakeRoster_Click();
  // Hides the menu and shows the transfer window, its caption naming the grades folder.
  void cmdImportAnalyzer_Click();
  // Hides the menu and shows the grades-folder set-up.
  void cmdSetup_Click();
  // "Exit Rostellan": unloads the menu, closes every document still open in Word, saving it
  // (Word keeps running), and shows the main menu. Failures on the way are passed over.
  void cmdCancel_Click();

 protected:
  // Loads the course settings (not for a new roster) and names the grades folder in the caption.
  void Form_Load() override;

 private:
  CourseWindows& windows_;
};

}  // namespace course
