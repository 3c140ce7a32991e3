// maintenance::frmPrint: the print window of the maintenance menu. It lists the current title's
// documents with a check box each; Print prints the checked ones straight from disk through the
// Word instance, with hidden text, and after "Check All" the main catalog first.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

class frmPrint : public ui::Form {
 public:
  frmPrint(ui::Host& host, shell::Program& program);

  ui::Label Label1{"Label1"};
  ui::ListBox lstTestBankFiles{"lstTestBankFiles", ui::ListStyle::kCheckbox};
  ui::CommandButton cmdCheckAll{"cmdCheckAll"};
  ui::CommandButton cmdCancel{"cmdCancel"};
  ui::CommandButton cmdPrint{"cmdPrint"};

  // Checks every document and asks for the catalog too, until the window is unloaded.
  void cmdCheckAll_Click();
  // Returns to the main menu.
  void cmdCancel_Click();
  // Prints the checked documents (after the paper question when Check All was clicked) and
  // returns to the main menu. A step that fails is passed over without a message.
  void cmdPrint_Click();

  // True once Check All was clicked in this window.
  bool CheckAll() const { return bCheckAll; }

 protected:
  // Lists the title's documents and names the title in the caption.
  void Form_Load() override;

 private:
  shell::Program& program_;
  bool bCheckAll = false;
};

}  // namespace maintenance
