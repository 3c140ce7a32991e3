// The title window: listing the titles, showing the chosen one's record, and switching to it, or
// refusing a title that cannot be read completely.
#include "shell/frm_setup_ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

using testing::DataFolder;
using testing::LastTitleText;
using testing::Lines;
using testing::TitleRecordText;
using testing::TwoTitles;
using ui::testing::ScriptedHost;

// The program started on the Finance title, with its title window open.
struct TitleWindow {
  ScriptedHost host;
  DataFolder data;
  TwoTitles titles{data};
  Program program{host};
  TitleWindow() {
    program.frmMain->Show();
    program.frmMain->Hide();
    program.frmSetupIni->Show();
  }
  frmSetupIni& window() { return *program.frmSetupIni; }
  void Choose(const std::string& title) {
    for (int i = 0; i < window().lstTestbankTitles.ListCount(); ++i) {
      if (window().lstTestbankTitles.List(i) == title) window().lstTestbankTitles.SetListIndex(i);
    }
  }
};

TEST(frmSetupIni, OpensOnTheCurrentTitleWithItsRecord) {
  TitleWindow w;
  // The titles file's values replace the current ones first put in the boxes.
  w.program.sTestBankDir = "/stale";
  w.program.frmSetupIni.Unload();
  frmSetupIni& window = w.window();
  EXPECT_EQ(window.Caption(), "Change or check testbank settings");
  EXPECT_EQ(window.lstTestbankTitles.ListCount(), 2);
  EXPECT_EQ(window.lstTestbankTitles.ListIndex(), 0);
  EXPECT_EQ(window.txtTestBankDir.Text(), w.titles.finance);
  EXPECT_EQ(window.txtIniFileName.Text(), "FIN.ini");
  EXPECT_FALSE(window.txtTestBankDir.Enabled());
  EXPECT_FALSE(window.txtIniFileName.Enabled());

  w.Choose("Accounting");
  EXPECT_EQ(window.txtTestBankDir.Text(), w.titles.accounting);
  EXPECT_EQ(window.txtIniFileName.Text(), "ACC.ini");
}

TEST(frmSetupIni, ACurrentTitleNotListedLeavesNoSelectionAndTheCurrentValues) {
  TitleWindow w;
  w.program.sTitle = "Retired";
  w.program.sIniFile = "OLD.ini";
  w.program.frmSetupIni.Unload();
  w.program.frmSetupIni->Show();
  EXPECT_EQ(w.window().lstTestbankTitles.ListIndex(), -1);
  EXPECT_EQ(w.window().txtIniFileName.Text(), "OLD.ini");
  EXPECT_EQ(w.window().txtTestBankDir.Text(), w.titles.finance);

  // Saving with nothing selected is refused.
  const std::string before = w.data.Read("CorvaneTitleLastUsed.txt");
  w.host.ExpectMsgBox(ui::vbOK, "No testbank title is selected");
  w.window().cmdSaveChanges.Click();
  EXPECT_EQ(w.program.sTitle, "Retired");
  EXPECT_EQ(w.data.Read("CorvaneTitleLastUsed.txt"), before);
  EXPECT_TRUE(w.host.IsShown("frmSetupIni"));
}

TEST(frmSetupIni, SavingTheCurrentTitleChangesNothing) {
  TitleWindow w;
  const std::string before = w.data.Read("CorvaneTitleLastUsed.txt");
  // A mark on the current testbank shows it is the same object after the save.
  w.program.oTestBank.Add("marker.doc", "ZZ");
  w.window().cmdSaveChanges.Click();
  EXPECT_EQ(w.data.Read("CorvaneTitleLastUsed.txt"), before);
  EXPECT_EQ(w.program.oTestBank.FindFileNameForThisCode("ZZ"), "marker.doc");
  EXPECT_FALSE(w.host.IsShown("frmSetupIni"));
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_TRUE(w.program.frmSetupIni.Loaded());  // only hidden: the next opening shows it as left
}

TEST(frmSetupIni, SwitchingMakesTheTitleCurrentNowAndAtTheNextStart) {
  TitleWindow w;
  w.Choose("Accounting");
  w.window().cmdSaveChanges.Click();
  EXPECT_TRUE(w.host.Boxes().empty());
  EXPECT_EQ(w.data.Read("CorvaneTitleLastUsed.txt"),
            "TITLE/\\Accounting\r\nTESTBANKDIR/\\" + w.titles.accounting +
                "\r\nINIFILE/\\ACC.ini\r\nSTITLECODE/\\ACC\r\n");
  EXPECT_EQ(w.program.frmMain->Caption(), "Corvane: Accounting");
  EXPECT_EQ(w.program.sTitle, "Accounting");
  EXPECT_EQ(w.program.sTestBankDir, w.titles.accounting);
  EXPECT_EQ(w.program.sIniFile, "ACC.ini");
  EXPECT_EQ(w.program.sTitleCode, "ACC");
  EXPECT_EQ(w.program.oTestBank.Count(), 2);
  EXPECT_EQ(w.program.oTestBank.FindFileNameForThisCode("DE"), "A1.doc");
  // No CAT, XL or DOCDIR statement: start-up's defaults.
  EXPECT_EQ(w.program.sCatalogFile, "ACCCatalog.doc");
  EXPECT_EQ(w.program.sTestBankWorkbook, "ACC.xls");
  EXPECT_EQ(w.program.sTQCatalogFile, "ACCTQcatalog.doc");
  EXPECT_EQ(w.program.sUserDocDir, w.data.UserDocuments());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_FALSE(w.host.IsShown("frmSetupIni"));

  // Back to Finance, whose DOCDIR folder exists: new documents go there until the next start.
  w.program.frmSetupIni->Show();
  w.Choose("Finance");
  w.window().cmdSaveChanges.Click();
  EXPECT_EQ(w.program.sUserDocDir, w.titles.finance_docdir);
  EXPECT_EQ(w.program.sCatalogFile, "FINlist.doc");
  EXPECT_EQ(w.program.sTestBankWorkbook, "FINdraws.xls");
  w.Choose("Accounting");
  w.window().cmdSaveChanges.Click();

  ScriptedHost next_host;
  Program next_run(next_host);
  next_run.frmMain->Show();
  EXPECT_EQ(next_run.frmMain->Caption(), "Corvane: Accounting");
  EXPECT_EQ(next_run.sTitleCode, "ACC");
  EXPECT_EQ(next_run.oTestBank.Count(), 2);
  EXPECT_EQ(next_run.sUserDocDir, w.data.UserDocuments());
}

TEST(frmSetupIni, ADocdirThatDoesNotExistKeepsTheUserDocumentsFolder) {
  TitleWindow w;
  w.data.AddTitle("Accounting", "ACC.ini", Lines({"A1.doc/\\DE", "DOCDIR/\\C:\\Exams"}));
  w.Choose("Accounting");
  w.host.ExpectMsgBox(ui::vbOK, "C:\\Exams");
  w.window().cmdSaveChanges.Click();
  EXPECT_EQ(w.program.sTitle, "Accounting");
  EXPECT_EQ(w.program.sUserDocDir, w.data.UserDocuments());
  EXPECT_NE(w.host.Boxes()[0].prompt.find(w.data.UserDocuments()), std::string::npos);
}

// A title that cannot be read completely is refused: the current title, its globals and the
// last-title file stay as they were, and the window stays open.
TEST(frmSetupIni, ATitleThatCannotBeReadIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const DataFolder&, const TwoTitles&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"titles file gone",
       [](const DataFolder& data, const TwoTitles&) {
         std::filesystem::remove(platform::JoinPath(data.Path(), "Corvane.ini"));
       },
       "Cannot find the file"},
      {"short record",
       [](const DataFolder& data, const TwoTitles& t) {
         data.Write("Corvane.ini", TitleRecordText("Finance", t.finance, "FIN.ini", "FIN") +
                                       Lines({"TITLE/\\Accounting", "DIR/\\" + t.accounting}));
       },
       "no complete record"},
      {"record line without separator",
       [](const DataFolder& data, const TwoTitles& t) {
         data.Write("Corvane.ini", TitleRecordText("Finance", t.finance, "FIN.ini", "FIN") +
                                       Lines({"TITLE/\\Accounting", "DIR/\\" + t.accounting,
                                              "ACC.ini", "CODE/\\ACC"}));
       },
       "no complete record"},
      {"settings file missing",
       [](const DataFolder& data, const TwoTitles&) {
         std::filesystem::remove(platform::JoinPath(data.Path(), "Accounting/ACC.ini"));
       },
       "Cannot find the testbank settings file"},
      {"settings file with an empty line",
       [](const DataFolder& data, const TwoTitles&) {
         data.AddTitle("Accounting", "ACC.ini", Lines({"A1.doc/\\DE", "", "A2.doc/\\FG"}));
       },
       "has an empty line or a line without"},
      {"settings file with a malformed line",
       [](const DataFolder& data, const TwoTitles&) {
         data.AddTitle("Accounting", "ACC.ini", Lines({"A1.doc/\\DE", "XL ACC.xls"}));
       },
       "has an empty line or a line without"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleWindow w;
    w.Choose("Accounting");
    c.damage(w.data, w.titles);
    const std::string before = w.data.Read("CorvaneTitleLastUsed.txt");
    w.host.ExpectMsgBox(ui::vbOK, c.message);
    w.window().cmdSaveChanges.Click();
    ASSERT_EQ(w.host.Boxes().size(), 1u);
    EXPECT_EQ(w.host.Boxes()[0].title, "Corvane: warning from frmSetupIni");
    EXPECT_EQ(w.program.sTitle, "Finance");
    EXPECT_EQ(w.program.sTitleCode, "FIN");
    EXPECT_EQ(w.program.sTestBankWorkbook, "FINdraws.xls");
    EXPECT_EQ(w.program.oTestBank.FindFileNameForThisCode("AB"), "Ch01.doc");
    EXPECT_EQ(w.program.frmMain->Caption(), "Corvane: Finance");
    EXPECT_EQ(w.data.Read("CorvaneTitleLastUsed.txt"), before);
    EXPECT_TRUE(w.host.IsShown("frmSetupIni"));
  }
}

TEST(frmSetupIni, AMissingTitlesFileIsToldWhenTheWindowOpens) {
  TitleWindow w;
  w.program.frmSetupIni.Unload();
  std::filesystem::remove(platform::JoinPath(w.data.Path(), "Corvane.ini"));
  w.host.ExpectMsgBox(ui::vbOK, "Cannot find the file " + w.program.TitlesFilePath());
  w.program.frmSetupIni->Show();
  EXPECT_EQ(w.window().lstTestbankTitles.ListCount(), 0);
  EXPECT_EQ(w.window().txtIniFileName.Text(), "FIN.ini");
}

TEST(frmSetupIni, CancelReturnsToTheMainMenuAndTheNextOpeningStartsAfresh) {
  TitleWindow w;
  w.Choose("Accounting");
  w.window().cmdCancel.Click();
  EXPECT_FALSE(w.program.frmSetupIni.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_EQ(w.program.sTitle, "Finance");
  EXPECT_EQ(w.window().lstTestbankTitles.ListIndex(), 0);
}

}  // namespace
}  // namespace shell
