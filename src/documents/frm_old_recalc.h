// documents::frmOldRecalc: recalculates a document the teacher made earlier into new versions with
// answer keys, or takes an exam of the testbank's exam library (its list file "prefix_ReportN.txt"
// and documents "prefix_Ver1.doc" ... "prefix_VerN.doc" in the folder ExamQuestionSets) into the
// documents folder, each document recalculated once with its key.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/file_list_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/option_button.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

// The exam library's folder inside the testbank folder.
inline constexpr const char* kExamLibraryFolder = "ExamQuestionSets";

// The documents of a library exam, named from its list file's name.
struct LibraryExam {
  std::string stem;  // the list file's name up to and with the "_" before "Report"
  int count = 0;     // N
  // The name of document k (1 to N): "prefix_Verk.doc".
  std::string DocumentName(int k) const;
};

// Reads a list file's name "prefix_ReportN.txt": N is the whole number between "_Report" and
// ".txt". Throws office::Error 13 (type mismatch) when the name has no such number.
LibraryExam ReadListFileName(const std::string& list_file);

class frmOldRecalc : public ui::Form {
 public:
  frmOldRecalc(ui::Host& host, shell::Program& program);

  ui::Label Label3{"Label3"};
  ui::DirListBox Dir1{"Dir1"};
  ui::Label Label1{"Label1"};
  ui::FileListBox flstDocName{"flstDocName"};
  ui::Label lblVersion{"lblVersion"};
  ui::TextBox txtVersions{"txtVersions"};
  ui::ScrollBar VScrollVersions{"VScrollVersions"};
  ui::Label lblLinks{"lblLinks"};
  ui::OptionGroup links;
  ui::OptionButton optSaveNo{"optSaveNo", links};
  ui::OptionButton optSaveYes{"optSaveYes", links};
  ui::CommandButton cmdGrabRecalc{"cmdGrabRecalc"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Lists the files of the folder chosen.
  void Dir1_Change();
  // Shows the number of versions the bar offers (1 minus its value); refuses a number below 1.
  void VScrollVersions_Change();
  // Returns to the main menu.
  void cmdCancel_Click();
  // Recalculates the picked document, or takes the picked library exam; every end returns to the
  // main menu.
  void cmdGrabRecalc_Click();

 protected:
  // Hides the main menu and shows the documents folder.
  void Form_Load() override;
  // Reads the folder and file lists afresh, keeping the file picked when it is still there.
  void Form_Activate() override;

 private:
  // Refuses, with a message naming the folder, a pick that would write into a testbank title's
  // folder: an existing document there, or a library exam while the documents folder is one.
  bool RefusedInTestBankFolder(const std::string& picked, bool library);
  // The recalculation proper; throws what fails. Sets name and folder to the document worked on.
  void Recalculate(const std::string& picked, bool library, std::string& name, std::string& folder);
  // Says why the recalculation failed, closes what it left open and returns to the main menu.
  void Fail(long number, const std::string& description, const std::string& name,
            const std::string& folder);
  // Every end: the count back to "1", this window and the working screen hidden, the main menu.
  void BackToMainMenu();
  // The count back to "1" and the bar with it, so that its arrows step from one version.
  void ResetVersions();

  shell::Program& program_;
};

}  // namespace documents
