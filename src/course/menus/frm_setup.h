// course::frmSetup: the grades-folder set-up. The teacher points the course tool at another
// grades folder that already holds a course settings file, sees what that file names, and may
// make the folder the default for later runs. Each opening loads it afresh; "Return" unloads it.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/text_box.h"

namespace course {

class CourseWindows;

class frmSetup : public ui::Form {
 public:
  frmSetup(ui::Host& host, CourseWindows& windows);

  ui::Label Label3{"Label3"};
  ui::DirListBox dirRoster{"dirRoster"};
  ui::Label Label4{"Label4"};
  ui::Label Label1{"Label1"};
  ui::TextBox txtLectureFileName{"txtLectureFileName"};
  ui::Label Label2{"Label2"};
  ui::TextBox txtLabFileNames{"txtLabFileNames"};
  ui::Label Label5{"Label5"};
  ui::TextBox txtUserDocDir{"txtUserDocDir"};
  ui::CommandButton cmdCancel{"cmdCancel"};
  ui::CommandButton cmdSave{"cmdSave"};

  // "Refresh and Save": makes the listed folder the grades folder when it holds a settings file
  // and loads it (the file's own grades folder then takes over). Writes nothing. A folder without
  // the file is reported and changes nothing; so does a file that cannot be read to its end, after
  // the load's own box; any other failure ends the click silently.
  void cmdSave_Click();
  // "Return": offers to make a newly chosen grades folder the default (copying its settings file
  // into the user documents folder), then shows the course menu when a default copy exists, else
  // the main menu, and unloads the set-up.
  void cmdCancel_Click();

  // The grades folder as it was when the set-up opened ("" when none was set).
  const std::string& OldGradesDir() const { return sOldGradesDir_; }

 protected:
  // Puts the list on the grades folder (on the user documents folder when none is set or the
  // folder is gone) and the boxes on the loaded settings.
  void Form_Load() override;

 private:
  void ShowSettings();

  CourseWindows& windows_;
  std::string sOldGradesDir_;
};

}  // namespace course
