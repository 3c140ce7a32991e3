// documents::frmAdvanced: the advanced settings of a new document (blank lines between questions,
// whether the answer choices are shown and keys written, a question set, saving the links, the
// student page and web copies). The Make Document driver reads its controls when it runs.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace shell {
class Program;
}  // namespace shell

namespace documents {

// The caption of the setting that keeps the first version's links, as other windows name it.
inline constexpr const char* kSaveLinksCaption =
    "Save links for subsequent updating (No for documents handed out).";

class frmAdvanced : public ui::Form {
 public:
  frmAdvanced(ui::Host& host, shell::Program& program);

  ui::Label lblpara{"lblpara"};
  ui::TextBox txtPara{"txtPara"};
  ui::ScrollBar vscrPara{"vscrPara"};
  ui::Label Label2{"Label2"};
  ui::ListBox lstShowAtoE{"lstShowAtoE"};
  ui::Label Label5{"Label5"};
  ui::ListBox lstMakeQSet{"lstMakeQSet"};
  ui::Label Label1{"Label1"};
  ui::OptionGroup saveGroup;
  ui::OptionButton optSaveYes{"optSaveYes", saveGroup};
  ui::OptionButton optSaveNo{"optSaveNo", saveGroup};
  ui::Label Label3{"Label3"};
  ui::ListBox lstMakeHTML{"lstMakeHTML"};
  ui::Label Label4{"Label4"};
  ui::ListBox lstWebPage{"lstWebPage"};
  ui::CommandButton cmdSave{"cmdSave"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Sets the blank-lines number (and the spinner) to a value from 1 to 68.
  void SetBlankLines(int lines);
  // The blank-lines number shown.
  int BlankLines() const;
  // Selects "YES" in the choices list and "NO" in the other three, where they hold their items.
  void ResetLists();
  // Steps the blank-lines number; below 1 it says so and stays at 1.
  void vscrPara_Change();
  void cmdSave_Click();
  // Puts back the blank lines and the four lists (not the save-links choice).
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  shell::Program& program_;
};

// True when the list's selected item is the text ("YES" or "NO").
bool Chosen(const ui::ListBox& list, const std::string& text);

}  // namespace documents
