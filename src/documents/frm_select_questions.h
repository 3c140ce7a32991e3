// documents::frmSelect_Questions_MF: choosing a new document's questions by part. The parts of the
// current title come from its point files; ticking questions of a part and Step 2 puts their codes
// on the ordered Question List, which Step 3 hands to the Make Document dialog.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmSelect_Questions_MF : public ui::Form {
 public:
  frmSelect_Questions_MF(ui::Host& host, shell::Program& program);

  ui::ListBox ListParts{"ListParts"};
  ui::CommandButton cmdGetQuestions{"cmdGetQuestions"};
  ui::ListBox ListQuestions{"ListQuestions", ui::ListStyle::kCheckbox};
  ui::CommandButton cmdAddQuestion{"cmdAddQuestion"};
  ui::CommandButton cmdPreview{"cmdPreview"};
  ui::Label lblList{"lblList"};
  ui::ListBox ListSelectedQuestions{"ListSelectedQuestions"};
  ui::CommandButton cmdUP{"cmdUP"};
  ui::CommandButton cmdDown{"cmdDown"};
  ui::CommandButton cmdRemove{"cmdRemove"};
  ui::Label lblSelected{"lblSelected"};
  ui::TextBox txtNQ{"txtNQ"};
  ui::CommandButton cmdNext{"cmdNext"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Lists the questions of the selected part, after asking about questions still ticked.
  void ListParts_Click();
  // Step 2: puts the ticked questions on the Question List.
  void cmdAddQuestion_Click();
  // Shows the text of the one ticked question, read from the testbank document.
  void cmdPreview_Click();
  void cmdUP_Click();
  void cmdDown_Click();
  void cmdRemove_Click();
  // Step 3: on to the Make Document dialog.
  void cmdNext_Click();
  // Closes the window, after asking, and returns to the main menu.
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  // Appends the codes of the ticked questions, clearing their ticks, and shows the count.
  void AddCheckedQuestions();
  // The Yes/No/Cancel question about ticked questions not yet added, with the choices' lines.
  ui::MsgBoxResult AskAboutChecked(const std::string& choices);

  shell::Program& program_;
};

}  // namespace documents
