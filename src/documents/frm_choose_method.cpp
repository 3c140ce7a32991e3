/*
 * Routes the user from the main menu to one of the two question pickers and records which one in
 * the program's bKnownCodes flag, which the format window's Cancel later reads to choose where to
 * go back. Method 1 fills the by-part window's ListParts from the title's point files before
 * showing it. Method 2 opens the typed-codes window. Cancel returns to the main menu.
 */
#include "documents/frm_choose_method.h"

#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "platform/error.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "testbank/point_files.h"
#include "ui/title_banner.h"

namespace documents {

frmChooseMethod::frmChooseMethod(ui::Host& host, shell::Program& program)
    : Form(host, "frmChooseMethod"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Choose the method for selecting questions");
  cmdShowParts.SetCaption(
      "Method 1:  View lists of question descriptions and put checkmarks besides questions to put "
      "on your new document");
  cmdKnowCodes.SetCaption(
      "Method 2:  Enter known question codes to put those questions on your new document");
  cmdCancel.SetCaption("Cancel");

  cmdShowParts.OnClick([this] { cmdShowParts_Click(); });
  cmdKnowCodes.OnClick([this] { cmdKnowCodes_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddRow({&cmdShowParts});
  AddRow({&cmdKnowCodes});
  AddRow({&cmdCancel});
}

void frmChooseMethod::cmdShowParts_Click() {
  try {
    // Set before anything can fail, so a later Cancel in the format window leads back to the
    // by-part window.
    program_.bKnownCodes = false;
    Hide();
    frmSelect_Questions_MF& select = *program_.frmSelect_Questions_MF;
    // Cleared first, so a second visit does not list the parts twice.
    select.ListParts.Clear();
    const testbank::PFile points(program_.sTestBankDir, program_.sTitleCode);
    const testbank::PartList parts = points.ListParts();
    for (const std::string& entry : parts.entries) select.ListParts.AddItem(entry);
    // Trouble with the point files is reported, but any parts that were read are still offered.
    if (const auto trouble = testbank::PointFilesTrouble(parts)) {
      ui::MsgBox(GetHost(), trouble->text, ui::vbOKOnly | ui::vbExclamation, trouble->title);
    }
    if (select.ListParts.ListCount() > 0) {
      select.Show();
      return;
    }
    ui::MsgBox(GetHost(),
               "There are no part codes to list.  Click on Maintenance \r\n  and Update All Files "
               "in order to recreate the parts catalog.",
               ui::vbOKOnly);
    // With nothing to pick, the by-part window is unloaded and the main menu comes back, while
    // this window stays hidden.
    program_.frmSelect_Questions_MF.Unload();
    program_.frmMain->Show();
  } catch (const office::Error& e) {
    ui::MsgBox(GetHost(), ui::ErrorText(e.Number(), e.Description()), ui::vbCritical,
               ui::WarningTitle("frmMain.frm"));
    program_.frmSelect_Questions_MF.Unload();
    program_.frmMain->Show();
  }
}

void frmChooseMethod::cmdKnowCodes_Click() {
  program_.bKnownCodes = true;
  Hide();
  program_.frmUserList->Show();
}

void frmChooseMethod::cmdCancel_Click() {
  Hide();
  program_.frmMain->Show();
}

}  // namespace documents
