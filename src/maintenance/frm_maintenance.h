// maintenance::frmMaintenance: the maintenance menu, opened from the main menu: the testbank title,
// the catalog lists, printing and the field links of the testbank. Each opening starts afresh.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

class frmMaintenance : public ui::Form {
 public:
  frmMaintenance(ui::Host& host, shell::Program& program);

  ui::CommandButton cmdSetupIni{"cmdSetupIni"};
  ui::CommandButton cmdCatalog{"cmdCatalog"};
  ui::CommandButton cmdPrintAll{"cmdPrintAll"};
  ui::CommandButton cmdVerifyLinks{"cmdVerifyLinks"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  void cmdSetupIni_Click();
  void cmdCatalog_Click();
  void cmdPrintAll_Click();
  void cmdVerifyLinks_Click();
  void cmdCancel_Click();

 private:
  shell::Program& program_;
};

}  // namespace maintenance
