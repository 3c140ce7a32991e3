#include "shell/frm_main.h"

#include "platform/associated_program.h"
#include "platform/paths.h"
#include "shell/program.h"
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
  program_.SetProgramFolders(platform::DocumentsFolder());
  Image1.SetPicture(program_.PicturePath());
  SetCaption("Corvane: " + program_.sTitle);
}

// Opens the help document with the desktop's PDF viewer; a missing document or viewer is not
// reported.
void frmMain::cmdHelp_Click() {
  platform::OpenWithAssociatedProgram(platform::JoinPath(program_.sAppDataDir, "Questerra.pdf"));
}

void frmMain::cmdQuit_Click() {
  Hide();
  GetHost().EndProgram();
}

}  // namespace shell
