// documents::frmHeader: the five texts of a new document's optional header: two lines, each with a
// left and a right part, and the instructions under them.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/text_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmHeader : public ui::Form {
 public:
  frmHeader(ui::Host& host, shell::Program& program);

  ui::Label lblFL{"lblFL"};
  ui::TextBox txtFL{"txtFL"};
  ui::Label lblFR{"lblFR"};
  ui::TextBox txtFR{"txtFR"};
  ui::Label lblSL{"lblSL"};
  ui::TextBox txtSL{"txtSL"};
  ui::Label lblSR{"lblSR"};
  ui::TextBox txtSR{"txtSR"};
  ui::Label lblInstruction{"lblInstruction"};
  ui::TextBox txtInstruction{"txtInstruction"};
  ui::CommandButton cmdOK{"cmdOK"};
  ui::CommandButton cmdClear{"cmdClear"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Both return to the Make Document dialog, keeping the texts as typed.
  void cmdOK_Click();
  void cmdCancel_Click();
  // Empties the five texts.
  void cmdClear_Click();

 protected:
  // Names the document in the caption.
  void Form_Load() override;

 private:
  shell::Program& program_;
};

}  // namespace documents
