// maintenance::frmUpdateCatalog: the catalog window of the maintenance menu. "Update Now" rebuilds
// the catalog documents and point files of the current title (the user questions alone, or every
// document), showing the progress window over the working screen, and returns to the main menu.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/option_button.h"

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

class frmUpdateCatalog : public ui::Form {
 public:
  frmUpdateCatalog(ui::Host& host, shell::Program& program);

  ui::Label Label1{"Label1"};
  ui::Label Label2{"Label2"};
  ui::Label Label3{"Label3"};
  ui::OptionGroup scope;  // the two option buttons below
  ui::OptionButton optCatUC{"optCatUC", scope};
  ui::OptionButton optCatALL{"optCatALL", scope};
  ui::CommandButton cmdCancel{"cmdCancel"};
  ui::CommandButton cmdCatalog{"cmdCatalog"};

  // Returns to the main menu; no file is touched.
  void cmdCancel_Click();
  // Runs the update. A catalog name that is one of the title's documents or leaves the testbank
  // folder is refused, and a file of a catalog's name that no update wrote is replaced only on
  // Yes; either way back to the main menu with nothing written. A failure is shown in a box of its
  // own; the point files then stay as they were. A writer that cannot be made (a testbank folder
  // that is missing) fails to the caller.
  void cmdCatalog_Click();

 protected:
  // Selects "Update all files".
  void Form_Load() override;

 private:
  // The failure box of the update, then back to the main menu.
  void Fail(long number, const std::string& description, const std::string& word_file_name);

  shell::Program& program_;
};

}  // namespace maintenance
