#include "shell/frm_main.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

using testing::DataFolder;
using testing::TwoTitles;
using testing::WholeProgram;

TEST(frmMain, MenuCaptionsAndToolTips) {
  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles(data);
  WholeProgram program(host);
  frmMain& menu = *program.frmMain;
  EXPECT_EQ(menu.Caption(), "Corvane: Finance");
  EXPECT_EQ(menu.lbl1.Caption(), "CORVANE:  The Questerra");
  struct Button {
    ui::CommandButton& button;
    const char* caption;
    const char* tip;
    bool visible;
  };
  const Button buttons[] = {
      {menu.cmdSelect_MasterFile, "Select Questions for Making a New Document",
       "Click this button to make a new document", true},
      {menu.cmdSelectAQuestion, "Recalculate Existing Documents",
       "Click here to work with an existing document", true},
      {menu.cmdCatalogCodes, "Maintenance",
       "Click here to select testbank or update lists to reflect question additions", true},
      {menu.cmdHelp, "Help", "", true},
      {menu.cmdQuit, "Exit Corvane", "", true},
      {menu.cmdRostellan, "Rostellan", "", true},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.Caption(), b.caption);
    EXPECT_EQ(b.button.ToolTipText(), b.tip);
    EXPECT_EQ(b.button.Visible(), b.visible) << b.caption;
  }
}

TEST(frmMain, LoadSetsTheProgramFoldersUnderTheDocumentsFolder) {
  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles(data);
  WholeProgram program(host);
  const std::string home = getenv("HOME");
  program.frmMain->Show();
  EXPECT_EQ(program.sMyDocuments, home + "/Documents");
  EXPECT_EQ(program.sAppDataDir, home + "/Documents/Corvane");
  EXPECT_EQ(program.sDefaultDocDir, home + "/Documents/Corvane/UserDocuments");
  EXPECT_EQ(program.frmMain->Image1.Picture(), home + "/Documents/Corvane/Corvane.png");
}

TEST(frmMain, ExitHidesTheMenuAndEndsTheProgram) {
  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles(data);
  WholeProgram program(host);
  program.frmMain->Show();
  program.frmMain->cmdQuit.Click();
  EXPECT_FALSE(host.IsShown("frmMain"));
  EXPECT_TRUE(host.ProgramEnded());
}

TEST(frmMain, HelpOpensTheHelpDocumentOrSaysWhereItIs) {
  for (bool opens : {true, false}) {
    ui::testing::ScriptedHost host;
    DataFolder data;
    TwoTitles titles(data);
    WholeProgram program(host);
    std::vector<std::string> opened;
    program.launcher = [&](const std::string& path) {
      opened.push_back(path);
      return opens;
    };
    const std::string help = platform::JoinPath(data.Path(), "Questerra.pdf");
    if (!opens) host.ExpectMsgBox(ui::vbOK, help);
    program.frmMain->cmdHelp.Click();
    EXPECT_EQ(opened, std::vector<std::string>{help});
    EXPECT_EQ(host.Boxes().size(), opens ? 0u : 1u);
  }
}

TEST(SharedWindows, CaptionsAndTheProgressBar) {
  ui::testing::ScriptedHost host;
  WholeProgram program(host);
  EXPECT_EQ(program.frmSplash->Caption(), "Corvane -- the Questerra");
  EXPECT_FALSE(program.frmSplash->ShowInTaskbar());
  EXPECT_EQ(program.frmBackground->Caption(), "Corvane... the Questerra");
  EXPECT_FALSE(program.frmBackground->Enabled());
  EXPECT_EQ(program.frmPercentage->Caption(), "Percentage Complete");
  EXPECT_FALSE(program.frmPercentage->BackColor().has_value());
  program.frmPercentage->PBarMakeDoc.SetValue(120);
  EXPECT_EQ(program.frmPercentage->PBarMakeDoc.Value(), 100);
  program.frmPercentage.Unload();
  EXPECT_EQ(program.frmPercentage->Caption(), "Percentage Complete");
  EXPECT_EQ(program.frmPercentage->PBarMakeDoc.Value(), 0);
}

}  // namespace
}  // namespace shell
