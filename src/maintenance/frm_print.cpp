/*
 * Lists the title's documents in a checkbox list and prints the checked ones through the program's
 * Word application. Form_Load fills the list from oTestBank and resets bCheckAll. Check All sets
 * it, which makes Print ask about paper and print the catalog file before the documents. Every
 * print step runs under ResumeNext, so failures are passed over silently and the window still
 * returns to the main menu.
 */
#include "maintenance/frm_print.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "testbank/printing.h"
#include "ui/title_banner.h"

namespace maintenance {

frmPrint::frmPrint(ui::Host& host, shell::Program& program)
    : Form(host, "frmPrint"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  Label1.SetCaption("Check the document files that you want to print and then click PRINT");
  cmdCheckAll.SetCaption("Check All");
  cmdCancel.SetCaption("Cancel");
  cmdPrint.SetCaption("Print");

  cmdCheckAll.OnClick([this] { cmdCheckAll_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdPrint.OnClick([this] { cmdPrint_Click(); });

  AddRow({&Label1});
  AddRow({&lstTestBankFiles});
  AddRow({&cmdCheckAll, &cmdCancel, &cmdPrint});
}

void frmPrint::Form_Load() {
  office::ResumeNext next;
  bCheckAll = false;
  for (const testbank::TestBankObject& document : program_.oTestBank) {
    // List position i-1 matches oTestBank item i, which cmdPrint_Click relies on when it maps
    // checks back to file names.
    next([&] { lstTestBankFiles.AddItem(document.WordFileName); });
  }
  next([&] { SetCaption("Print options for " + program_.sTitle); });
}

void frmPrint::cmdCheckAll_Click() {
  bCheckAll = true;
  for (int i = 0; i < lstTestBankFiles.ListCount(); ++i) lstTestBankFiles.SetSelected(i, true);
}

void frmPrint::cmdCancel_Click() {
  Hide();
  program_.frmPrint.Unload();
  program_.frmMain->Show();
}

void frmPrint::cmdPrint_Click() {
  if (lstTestBankFiles.SelCount() == 0) {
    ui::MsgBox(GetHost(), "Please make a checkmark beside the document(s) that you wish to print.",
               ui::vbOKOnly, "Choose a part first!");
    return;
  }
  if (bCheckAll) {
    const ui::MsgBoxResult answer = ui::MsgBox(
        GetHost(),
        "You have selected to print the entire testbank.  Depending on its size, there may be "
        "more than a hundred pages in the entire testbank.\r\n\r\nClick OK if you really want to "
        "print it all (including a catalog listing of all questions).",
        ui::vbOKCancel, "Do you have enough paper?");
    if (answer == ui::vbCancel) {
      // Cancelling clears every check, but bCheckAll stays set until the window is unloaded.
      for (int i = 0; i < lstTestBankFiles.ListCount(); ++i) lstTestBankFiles.SetSelected(i, false);
      return;
    }
  }
  office::ResumeNext next;
  next([&] { Hide(); });
  next([&] { program_.frmBackground->Show(); });
  next([&] { program_.WordApp().Documents().Add(); });
  next([&] { testbank::SetPrintOptions(program_.WordApp(), true); });
  // One part more than there are documents, for the catalog. With 4 documents parts is 5, so the
  // catalog shows 20 and document i shows i*100/5, which is 20, 40, 60 and 80.
  const double parts = static_cast<double>(program_.oTestBank.Count()) + 1;
  // Shows the step in the progress window and prints the file.
  auto print = [&](const std::string& caption, double percent, const std::string& file) {
    next([&] { program_.frmPercentage->SetCaption(caption); });
    next([&] { program_.frmPercentage->PBarMakeDoc.SetValue(percent); });
    next([&] { program_.frmPercentage->Show(); });
    next([&] {
      testbank::PrintFile(program_.WordApp(), platform::JoinPath(program_.sTestBankDir, file));
    });
  };
  if (bCheckAll) {
    print("Printing catalog listing question descriptors:" + program_.sCatalogFile, 100 / parts,
          program_.sCatalogFile);
  }
  for (int i = 1; i <= lstTestBankFiles.ListCount(); ++i) {
    if (!lstTestBankFiles.Selected(i - 1)) continue;
    std::string file;
    // The name is read from oTestBank by the same 1-based index as the list position.
    next([&] { file = program_.oTestBank.Item(i).WordFileName; });
    print("Printing " + file, i * 100 / parts, file);
  }
  // Cleanup follows all the prints, and each step is attempted even if an earlier one failed.
  next([&] { program_.frmPrint.Unload(); });
  next([&] { program_.frmPercentage->Hide(); });
  next([&] { program_.frmBackground->Hide(); });
  next([&] { program_.frmMain->Show(); });
}

}  // namespace maintenance
