#include "shell/frm_main.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "shell/frm_choose_method.h"
#include "shell/frm_choose_dir.h"
#include "shell/frm_maintenance.h"
#include "shell/program.h"
#include "shell/start_program.h"
#include "ui/title_banner.h"

namespace shell {

frmMain::frmMain(ui::Host& host, Program& program) : Form(host, "frmMain"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  ui::MakeBannerLabel(lbl1);

  cmdSelect_MasterFile.SetCaption("Select Questions for Making a New Document");
  cmdSelect_MasterFile.SetToolTipText("Click this button to make a new document");
  cmdSelectAQuestion.SetCaption("Recalculate Existing Documents");
  cmdSelectAQuestion.SetToolTipText("Click here to work with an existing document");
  cmdCatalogCodes.SetCaption("Maintenance");
  cmdCatalogCodes.SetToolTipText(
      "Click here to select testbank or update lists to reflect question additions");
  cmdHelp.SetCaption("Help");
  cmdQuit.SetCaption("Exit Corvane");
  cmdRostellan.SetCaption("Rostellan");
  cmdRostellan.SetVisible(false);

  cmdSelect_MasterFile.OnClick([this] { cmdSelect_MasterFile_Click(); });
  cmdSelectAQuestion.OnClick([this] { cmdSelectAQuestion_Click(); });
  cmdCatalogCodes.OnClick([this] { cmdCatalogCodes_Click(); });
  cmdHelp.OnClick([this] { cmdHelp_Click(); });
  cmdQuit.OnClick([this] { cmdQuit_Click(); });

  AddRow({&Image1});
  AddRow({&lbl1});
  AddRow({&cmdSelect_MasterFile});
  AddRow({&cmdSelectAQuestion});
  AddRow({&cmdCatalogCodes});
  AddRow({&cmdHelp});
  AddRow({&cmdQuit});
  AddRow({&cmdRostellan});
}

void frmMain::Form_Load() {
  program_.frmSplash->Show();
  StartProgram(program_);
  Image1.SetPicture(program_.PicturePath());
  SetCaption("Corvane: " + program_.sTitle);
}

void frmMain::cmdSelect_MasterFile_Click() {
  Hide();
  program_.frmChooseMethod->Show();
}

void frmMain::cmdSelectAQuestion_Click() {
  Hide();
  program_.frmChooseDir->Show();
}

void frmMain::cmdCatalogCodes_Click() {
  Hide();
  program_.frmMaintenance->Show();
}

// Opens the help document with the desktop's PDF viewer; when none can open it, says where the
// document is.
void frmMain::cmdHelp_Click() {
  const std::string help = platform::JoinPath(program_.sAppDataDir, "Questerra.pdf");
  GetHost().SetMousePointer(ui::MousePointer::kHourglass);
  const bool opened = program_.launcher(help);
  GetHost().SetMousePointer(ui::MousePointer::kDefault);
  if (opened) return;
  ui::MsgBox(GetHost(),
             "Corvane could not open its help document:\r\n  " + help +
                 "\r\n\r\nNo program that shows PDF files could be started for it. Open the file "
                 "with a PDF viewer, or install one.",
             ui::vbOKOnly | ui::vbExclamation);
}

// Every step ignores its own failure, so the program ends even without a Word instance.
void frmMain::cmdQuit_Click() {
  office::ResumeNext next;
  next([&] { program_.clipboard->Clear(); });
  next([&] { Hide(); });
  next([&] { program_.WordApp().Documents().Add(); });
  next([&] {
    office::word::Application& word = program_.WordApp();
    word.Documents().Item(word.ActiveDocument().Name()).ActiveWindow().View().ShowHiddenText(false);
  });
  next([&] { program_.WordApp().Quit(office::word::SaveOptions::kDoNotSaveChanges); });
  program_.wdApp.reset();
  GetHost().EndProgram();
}

}  // namespace shell
