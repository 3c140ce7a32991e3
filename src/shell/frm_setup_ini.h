// shell::frmSetupIni: the title window. It lists the testbank titles of the titles file, shows the
// testbank folder and settings file of the chosen one, and on "Save changes" makes it the current
// title, for this run and the next start-up. A title that cannot be read completely (its record,
// its settings file) is refused and the current one stays, with the last-title file unchanged.
#pragma once

#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace shell {

class Program;

class frmSetupIni : public ui::Form {
 public:
  frmSetupIni(ui::Host& host, Program& program);

  ui::Label Label4{"Label4"};
  ui::ListBox lstTestbankTitles{"lstTestbankTitles"};
  ui::Label Label1{"Label1"};
  ui::TextBox txtTestBankDir{"txtTestBankDir"};
  ui::Label Label2{"Label2"};
  ui::TextBox txtIniFileName{"txtIniFileName"};
  ui::CommandButton cmdSaveChanges{"cmdSaveChanges"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Shows the chosen title's testbank folder and settings file.
  void lstTestbankTitles_Click();
  // Makes the chosen title current, rewrites the last-title file and returns to the main menu.
  void cmdSaveChanges_Click();
  // Returns to the main menu without a change.
  void cmdCancel_Click();

 protected:
  // Shows the current title's values and lists the titles, choosing the current one.
  void Form_Load() override;

 private:
  // Shows a refusal: why the title cannot be used; nothing was changed.
  void Refuse(const std::string& why);

  Program& program_;
};

}  // namespace shell
