// course::frmSetupRSini: the window where a teacher starts a course for a new term. It takes the
// term, the grades folder and the downloaded class lists in it, the documents folder, the course
// header and the course number; Make Roster writes the grades folder's course settings file,
// combines and cleans the class lists, has the teacher give every section its lab code and hands
// all that to the roster build. The window is hidden, never unloaded: what was typed and
// selected stays for the next showing.
#pragma once

#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "course/settings/roster_hand_over.h"
#include "ui/check_box.h"
#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/file_list_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/text_box.h"

namespace course {

class frmSetupRSini : public ui::Form {
 public:
  frmSetupRSini(ui::Host& host, CourseContext cx);

  ui::Label Label1{"Label1"};
  ui::TextBox txtsTerm{"txtsTerm"};
  ui::Label Label2{"Label2"};
  ui::DirListBox dirsDirGrades{"dirsDirGrades"};
  ui::Label Label3{"Label3"};
  ui::Label Label7{"Label7"};
  ui::FileListBox flstMyData{"flstMyData", ui::MultiSelect::kExtended};
  ui::Label Label4{"Label4"};
  ui::DirListBox dirsUserDocDir{"dirsUserDocDir"};
  ui::CheckBox chkSetDirDoc{"chkSetDirDoc"};
  ui::Label Label6{"Label6"};
  ui::TextBox txtsCourse{"txtsCourse"};
  ui::Label Label5{"Label5"};
  ui::TextBox txtsCourseNumber{"txtsCourseNumber"};
  ui::CommandButton cmdCancel{"cmdCancel"};
  ui::CommandButton cmdMakeRoster{"cmdMakeRoster"};

  // Where Make Roster goes once every section has its lab code. Unset, the operation ends there:
  // the spreadsheet instance is quit and the main menu shown.
  RosterBuild roster_build;

  // The file list follows the grades folder.
  void dirsDirGrades_Change();
  // The documents folder, unless the check box ties it to the grades folder and the two differ:
  // the teacher is told to untick the box and the documents folder stays.
  void dirsUserDocDir_Change();
  // Ticked: the grades folder becomes the documents folder; unticked: the folder the documents
  // list shows; grey: nothing.
  void chkSetDirDoc_Click();
  // Hides the window and shows the main menu.
  void cmdCancel_Click();
  // Makes the new roster from the selected class lists.
  void cmdMakeRoster_Click();

 protected:
  // The grades list and its files in the user documents folder, the documents list on the
  // documents folder.
  void Form_Load() override;

 private:
  std::vector<std::string> SelectedClassLists() const;
  // Combines and cleans the class lists, finds their headings, has every section assigned and
  // hands over to the roster build.
  void BuildFromClassLists(const std::vector<std::string>& files, const std::string& surname);
  void HideProgress();
  // Quits the operation's spreadsheet instance and drops it.
  void QuitExcel();

  CourseContext cx_;
};

}  // namespace course
