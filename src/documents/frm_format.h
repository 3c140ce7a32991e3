// documents::frmFormat: the Make Document dialog, the last window on the road of a new document.
// The teacher names the document, picks its folder, the header and the number of versions; Make
// Document assembles the master from the chosen codes, finishes it, recalculates the versions,
// keys them, writes the web copies and the document log, and returns to the main menu.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace generator {
class QuestionRequest;
struct RequestContext;
}  // namespace generator

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmFormat : public ui::Form {
 public:
  frmFormat(ui::Host& host, shell::Program& program);

  ui::Label lblDocName{"lblDocName"};
  ui::TextBox txtDocName{"txtDocName"};
  ui::Label Label1{"Label1"};
  ui::DirListBox dirNewDoc{"dirNewDoc"};
  ui::Label lblHeading{"lblHeading"};
  ui::OptionGroup headerGroup;
  ui::OptionButton optHeader0{"optHeader(0)", headerGroup};  // "Yes"
  ui::OptionButton optHeader1{"optHeader(1)", headerGroup};  // " No"
  ui::Label lblVersion{"lblVersion"};
  ui::TextBox txtVersions{"txtVersions"};
  ui::ScrollBar VScrollVersions{"VScrollVersions"};
  ui::Label lblInfo{"lblInfo"};
  ui::CommandButton cmdCancel{"cmdCancel"};
  ui::CommandButton cmdAdvanced{"cmdAdvanced"};
  ui::CommandButton cmdMakeDoc{"cmdMakeDoc"};

  void cmdAdvanced_Click();
  // Back to the window the codes came from.
  void cmdCancel_Click();
  // Index 0 ("Yes") opens the header texts.
  void optHeader_Click(int index);
  // Shows the spinner's number; below 0 or above 8 it says so and stays at 0 or 8.
  void VScrollVersions_Change();
  // Makes the document.
  void cmdMakeDoc_Click();

 protected:
  void Form_Load() override;

 private:
  // The steps of Make Document from the filled request on, writing into `folder`; false when a
  // step gave up.
  bool MakeDocument(generator::RequestContext& context, generator::QuestionRequest& request,
                    const std::string& document_name, const std::string& folder, int versions);
  // Says so and returns true when the folder is, or lies in, the folder of a testbank title
  // (as the file system resolves it): no new document is written there.
  bool RefusedInTestBankFolder(const std::string& folder);
  // Adds the header, the key banner and hides the choices in the master, then closes it saved.
  void FinishMaster(const std::string& path, const std::string& document_name);
  // Asks for the number of alternates until the answer is a whole number from 1 to 100; 0 when
  // the teacher gives no answer.
  int AskForAlternates();
  // Asks for the student page's texts and writes it into the folder; false when its name was
  // refused.
  bool MakeStudentPage(const std::string& folder);

  shell::Program& program_;
};

}  // namespace documents
