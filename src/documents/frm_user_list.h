// documents::frmUserList: choosing a new document's questions by typing their codes, one by one,
// into an ordered Question List. The codes are taken as typed; whether they exist is found out when
// the document is assembled. Every box the window shows, and every edit of the list (Up, Down,
// Remove), hands the focus back to the code box, so that the next code typed goes into it.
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

class frmUserList : public QuestionListWindow {
 public:
  frmUserList(ui::Host& host, shell::Program& program);

  ui::Label Label1{"Label1"};
  ui::TextBox txtQCodeToAdd{"txtQCodeToAdd"};
  ui::CommandButton cmdQCodeAdd{"cmdQCodeAdd"};
  ui::Label Label2{"Label2"};
  ui::CommandButton cmdClear{"cmdClear"};
  ui::CommandButton cmdNext{"cmdNext"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Appends the typed code (asking first when it is listed in any letter case).
  void cmdQCodeAdd_Click();
  // Empties the list after asking.
  void cmdClear_Click();
  // On to the Make Document dialog when the list holds codes.
  void cmdNext_Click();
  // Closes the window, after asking, and returns to the main menu.
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  shell::Program& program_;
};

}  // namespace documents
