// documents::frmChooseDir: the folder chooser that starts the recalculation of existing documents.
// It shows the documents folder, can take the course's documents folder from the course settings,
// and its OK makes the folder it shows the documents folder before the recalculation window opens.
#pragma once

#include "ui/check_box.h"
#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/form.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmChooseDir : public ui::Form {
 public:
  frmChooseDir(ui::Host& host, shell::Program& program);

  ui::DirListBox dirNewDoc{"dirNewDoc"};
  ui::CheckBox chkUseRSdocdir{"chkUseRSdocdir"};
  ui::CommandButton cmdOK{"cmdOK"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // When ticked: loads the course settings found in the documents folder and shows the course's
  // documents folder; without a course settings file says so and clears the tick (Cancel also
  // returns to the main menu).
  void chkUseRSdocdir_Click();
  // Takes the folder shown as the documents folder and opens the recalculation window.
  void cmdOK_Click();
  // Back to the main menu without a recalculation (Escape and the window's close button too).
  void cmdCancel_Click();

 protected:
  // Shows the documents folder.
  void Form_Load() override;
  // Lists the folders as they are now: the window is hidden, not closed, between visits.
  void Form_Activate() override;

 private:
  // Points the list at the documents folder, or at a fallback when that folder is missing here.
  void ShowDocumentsFolder();

  shell::Program& program_;
};

}  // namespace documents
