// documents::frmSelect_Questions_MF: choosing a new document's questions by part. The parts of the
// current title come from its point files; ticking questions of a part and Step 2 puts their codes
// on the ordered Question List, which Step 3 hands to the Make Document dialog.
#pragma once

#include "documents/question_list.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmSelect_Questions_MF : public QuestionListWindow {
 public:
  frmSelect_Questions_MF(ui::Host& host, shell::Program& program);

  ui::ListBox ListParts{"ListParts"};
  ui::CommandButton cmdGetQuestions{"cmdGetQuestions"};
  ui::ListBox ListQuestions{"ListQuestions", ui::ListStyle::kCheckbox};
  ui::CommandButton cmdAddQuestion{"cmdAddQuestion"};
  ui::CommandButton cmdPreview{"cmdPreview"};
  ui::CommandButton cmdNext{"cmdNext"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Lists the questions of the selected part, after asking about questions still ticked.
  void ListParts_Click();
  // Step 2: puts the ticked questions on the Question List.
  void cmdAddQuestion_Click();
  // Shows the text of the one ticked question, read from the testbank document.
  void cmdPreview_Click();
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
