// The program's start: the last-title file and the title's settings file into the title globals,
// the hidden Word instance with the program's services, and Exit.
#include <gtest/gtest.h>

#include <optional>

#include "office/excel/object_model/application.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/range.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell/title_loading.h"
#include "shell_fixture.h"
#include "support/error_number.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

using corvane::testing::ErrorNumberOf;
using testing::DataFolder;
using testing::Lines;
using testing::RecordingPrintService;
using testing::TwoTitles;
using ui::testing::ScriptedHost;

constexpr const char* kMalformedTitle = "Sorry, but somehow this file got messed up ...";
constexpr const char* kLostTitle = "Some file got lost...";

// A scripted host that also records the caption of every window refreshed.
class CaptionRecordingHost : public ScriptedHost {
 public:
  void RefreshForm(ui::Form& form) override {
    refreshed.push_back(form.Name() + ": " + form.Caption());
    ScriptedHost::RefreshForm(form);
  }
  std::vector<std::string> refreshed;
};

bool HasEvent(const ScriptedHost& host, const std::string& event) {
  const auto& events = host.Events();
  return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(TitleLoading, ReadLastTitleUsedAndLoadTestBank) {
  struct Case {
    const char* name;
    std::vector<std::string> last_title;  // "{dir}" stands for the testbank folder
    std::optional<std::string> settings;  // FIN.ini; nullopt: missing
    const char* box;                      // the title of the one box expected, or nullptr
    const char* title;
    const char* catalog;
    const char* workbook;
    long documents;
  };
  const std::vector<std::string> in_order = {"TITLE/\\Finance", "TESTBANKDIR/\\{dir}",
                                             "INIFILE/\\FIN.ini", "STITLECODE/\\FIN"};
  const std::string full =
      Lines({"A.doc/\\AB", "XL/\\W.xls", "CAT/\\C.doc", "DOCDIR/\\/elsewhere"});
  const std::string bare = Lines({"A.doc/\\AB", "B.doc/\\CD"});
  const Case cases[] = {
      {"keys in order", in_order, full, nullptr, "Finance", "C.doc", "W.xls", 1},
      {"keys in any order among other lines",
       {"STITLECODE/\\FIN", "# comment", "INIFILE/\\FIN.ini", "other", "TESTBANKDIR/\\{dir}",
        "TITLE/\\Finance"},
       full,
       nullptr,
       "Finance",
       "C.doc",
       "W.xls",
       1},
      {"a key's last line wins",
       {"TITLE/\\Old", "TESTBANKDIR/\\{dir}", "INIFILE/\\FIN.ini", "STITLECODE/\\FIN",
        "TITLE/\\Finance"},
       full,
       nullptr,
       "Finance",
       "C.doc",
       "W.xls",
       1},
      {"lower-case key",
       {"title/\\Finance", "TESTBANKDIR/\\{dir}", "INIFILE/\\FIN.ini", "STITLECODE/\\FIN"},
       full,
       kMalformedTitle,
       "",
       "C.doc",
       "W.xls",
       1},
      {"key line without separator",
       {"TITLE Finance", "TESTBANKDIR/\\{dir}", "INIFILE/\\FIN.ini", "STITLECODE/\\FIN"},
       full,
       kMalformedTitle,
       "",
       "C.doc",
       "W.xls",
       1},
      {"value up to the next separator",
       {"TITLE/\\A/\\B", "TESTBANKDIR/\\{dir}", "INIFILE/\\FIN.ini", "STITLECODE/\\FIN"},
       full,
       nullptr,
       "A",
       "C.doc",
       "W.xls",
       1},
      {"neither XL nor CAT", in_order, bare, nullptr, "Finance", "FINCatalog.doc", "FIN.xls", 2},
      {"settings reading stops at an empty line", in_order,
       Lines({"A.doc/\\AB", "XL/\\W.xls", "", "CAT/\\C.doc"}), nullptr, "Finance", "FINCatalog.doc",
       "W.xls", 1},
      {"settings file missing", in_order, std::nullopt, kLostTitle, "Finance", "FINCatalog.doc",
       "FIN.xls", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    DataFolder data;
    Program program(host);
    program.SetProgramFolders(data.Documents());
    const std::string dir = platform::JoinPath(data.Path(), "Finance");
    std::vector<std::string> last_title;
    for (std::string line : c.last_title) {
      if (const auto at = line.find("{dir}"); at != std::string::npos) line.replace(at, 5, dir);
      last_title.push_back(line);
    }
    data.Write("CorvaneTitleLastUsed.txt", Lines(last_title));
    data.Write("Corvane.ini", testing::TitleRecordText("Finance", dir, "FIN.ini", "FIN"));
    if (c.settings) data.AddTitle("Finance", "FIN.ini", *c.settings);
    if (c.box) host.ExpectMsgBox(ui::vbOK);
    program.frmBackground->Show();

    ReadLastTitleUsed(program);
    LoadTestBank(program);

    if (c.box) {
      ASSERT_EQ(host.Boxes().size(), 1u);
      EXPECT_EQ(host.Boxes()[0].title, c.box);
      EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly);
    }
    EXPECT_EQ(program.sTitle, c.title);
    EXPECT_EQ(program.sTitleCode, "FIN");
    EXPECT_EQ(program.sTestBankDir, dir);
    EXPECT_EQ(program.sIniFile, "FIN.ini");
    EXPECT_EQ(program.sCatalogFile, c.catalog);
    EXPECT_EQ(program.sTestBankWorkbook, c.workbook);
    EXPECT_EQ(program.sTQCatalogFile, "FINTQcatalog.doc");
    EXPECT_EQ(program.oTestBank.Count(), c.documents);
    // A DOCDIR statement has no effect at start-up.
    EXPECT_EQ(program.sUserDocDir, data.UserDocuments());
    EXPECT_EQ(program.oTestBank.NewDocDir(), data.UserDocuments());
    EXPECT_FALSE(program.bWebCTMode);
    const bool lost = c.box == kLostTitle;
    EXPECT_EQ(host.IsShown("frmSetupIni"), lost);
    EXPECT_EQ(host.IsShown("frmBackground"), !lost);
  }
}

TEST(TitleLoading, TheMalformedRecordBoxNamesTheFile) {
  ScriptedHost host;
  DataFolder data;
  Program program(host);
  program.SetProgramFolders(data.Documents());
  const std::string path = data.Write("CorvaneTitleLastUsed.txt", Lines({"TITLE/\\Finance"}));
  host.ExpectMsgBox(ui::vbOK);
  ReadLastTitleUsed(program);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(
      host.Boxes()[0].prompt,
      "There is apparently a malformed record in the file:\r\n  " + path +
          "\r\n\r\nHere is the fix: click on the \"Tasks\" button, select the testbank title, "
          "and Click \"Save + return\".");
}

TEST(TitleLoading, TheLostSettingsBoxNamesTheTitleCode) {
  ScriptedHost host;
  DataFolder data;
  testing::TwoTitles titles(data);
  Program program(host);
  program.SetProgramFolders(data.Documents());
  program.sTitleCode = "FIN";
  host.ExpectMsgBox(ui::vbOK);
  LoadTestBank(program);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "The last title used, FIN, apparently does not exist anymore.\r\n\r\nSelect another "
            "title.");
}

struct Started {
  CaptionRecordingHost host;
  DataFolder data;
  TwoTitles titles{data};
  RecordingPrintService printer;
  Program program{host};
  Started() {
    program.print_service = &printer;
    program.frmMain->Show();
  }
};

TEST(StartUp, LoadsTheLastTitleAndLeavesWordHiddenWithNoDocument) {
  Started s;
  EXPECT_TRUE(s.host.Boxes().empty());
  EXPECT_EQ(s.program.frmMain->Caption(), "Corvane: Finance");
  EXPECT_TRUE(s.host.IsShown("frmMain"));
  EXPECT_EQ(s.program.sTestBankDir, s.titles.finance);
  EXPECT_EQ(s.program.sTestBankWorkbook, "FINdraws.xls");
  EXPECT_EQ(s.program.oTestBank.Count(), 2);
  EXPECT_TRUE(HasEvent(s.host, "show frmSplash"));
  EXPECT_FALSE(s.host.IsShown("frmSplash"));
  EXPECT_FALSE(HasEvent(s.host, "show frmBackground"));
  EXPECT_EQ(s.host.refreshed,
            (std::vector<std::string>{"frmBackground: Corvane is checking system settings ... ",
                                      "frmBackground: Corvane... the Questerra"}));
  EXPECT_EQ(s.program.frmMain->Image1.Picture(), platform::JoinPath(s.data.Path(), "Corvane.png"));
  EXPECT_EQ(s.program.frmSplash->Image1.Picture(), s.program.frmMain->Image1.Picture());

  ASSERT_TRUE(s.program.wdApp);
  office::word::Application& word = *s.program.wdApp;
  EXPECT_FALSE(word.Visible());
  EXPECT_EQ(word.Documents().Count(), 0);
  EXPECT_FALSE(word.Options().UpdateLinksAtOpen());
  EXPECT_FALSE(word.Options().UpdateLinksAtPrint());
  EXPECT_FALSE(word.Options().UpdateFieldsAtPrint());
  // The program's print service, save prompts and clipboard are the instance's.
  EXPECT_EQ(word.ActivePrinter(), "Recorder");
  EXPECT_EQ(&word.Clipboard(), s.program.clipboard.get());
  EXPECT_EQ(word.State().prompts, &s.program.prompts);
}

// LINK fields in wdApp read a workbook open in a spreadsheet application the program started as
// it is calculated in memory; one the program did not start is not watched, so the link reads
// the file's stored value.
TEST(StartUp, LinksReadWorkbooksOfTheProgramsSpreadsheetApplications) {
  Started s;
  const std::string workbook_path = platform::JoinPath(s.data.Path(), "draws.xlsx");
  const std::string link = "LINK Excel.Sheet.8 \"" + workbook_path + "\" \"Sheet1!R1C1\" \\a \\t";
  auto link_text = [&] {
    office::word::Document doc = s.program.wdApp->Documents().Add();
    office::word::Field field =
        doc.Fields().Add(doc.Content(), office::word::field_type::kEmpty, link, false);
    doc.Fields().Update();
    const std::string text = field.Result().Text();
    doc.Close(office::word::SaveOptions::kDoNotSaveChanges);
    return text;
  };
  for (bool started_by_program : {true, false}) {
    SCOPED_TRACE(started_by_program ? "started by the program" : "started apart");
    auto excel = started_by_program ? s.program.StartExcel()
                                    : std::make_unique<office::excel::Application>();
    office::excel::Workbook book = excel->Workbooks().Add();
    excel->Range("A1").Value(office::excel::Value::Number(1));
    book.SaveAs(workbook_path);
    excel->Range("A1").Value(office::excel::Value::Number(2));  // in memory only
    EXPECT_EQ(link_text(), started_by_program ? "2" : "1");
    excel->Quit();
  }
}

TEST(StartUp, ClosingAChangedDocumentAsksThroughTheHost) {
  struct Case {
    ui::MsgBoxResult answer;
    long error;
    bool still_open;
  };
  const Case cases[] = {{ui::vbNo, 0, false},
                        {ui::vbCancel, office::err::kCommandFailed, true},
                        {ui::vbYes, office::err::kCommandFailed, true}};  // no path is asked
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Started s;
    office::word::Document doc = s.program.wdApp->Documents().Add();
    doc.Content().InsertAfter("changed");
    const std::string name = doc.Name();
    s.host.ExpectMsgBox(c.answer);
    EXPECT_EQ(ErrorNumberOf([&] { doc.Close(); }), c.error);
    ASSERT_EQ(s.host.Boxes().size(), 1u);
    EXPECT_EQ(s.host.Boxes()[0].prompt,
              "Do you want to save the changes you made to " + name + "?");
    EXPECT_EQ(ui::ButtonsOf(s.host.Boxes()[0].buttons), ui::vbYesNoCancel);
    EXPECT_EQ(s.program.wdApp->Documents().Count(), c.still_open ? 1 : 0);
  }
}

TEST(StartUp, WithoutTheLastTitleFileShowsErrorFiftyThreeAndStillStartsWord) {
  ScriptedHost host;
  DataFolder data;
  Program program(host);
  host.ExpectMsgBox(ui::vbOK, "Cannot find the file Corvane.ini");
  program.frmMain->Show();
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "Cannot find the file Corvane.ini . Please make sure this file is in the application "
            "directory.");
  EXPECT_EQ(host.Boxes()[0].title, "Corvane: warning from module1");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_TRUE(host.IsShown("frmSplash"));
  EXPECT_EQ(program.frmMain->Caption(), "Corvane: ");
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_EQ(program.oTestBank.Count(), 0);
  ASSERT_TRUE(program.wdApp);
  EXPECT_FALSE(program.wdApp->Visible());
  EXPECT_EQ(program.wdApp->Documents().Count(), 0);

  program.frmMain->cmdQuit.Click();
  EXPECT_TRUE(host.ProgramEnded());
  EXPECT_FALSE(program.wdApp);
}

TEST(Exit, ClearsTheClipboardQuitsWordWithoutSavingAndEnds) {
  Started s;
  s.program.clipboard->Set("copied");
  s.program.wdApp->Documents().Add().Content().InsertAfter("changed, never saved");
  s.program.frmMain->cmdQuit.Click();
  EXPECT_TRUE(s.program.clipboard->Empty());
  EXPECT_FALSE(s.host.IsShown("frmMain"));
  EXPECT_FALSE(s.program.wdApp);
  EXPECT_TRUE(s.host.ProgramEnded());
  EXPECT_TRUE(s.host.Boxes().empty());
}

// A failed WordSetUp leaves wdApp empty; Exit then reports nothing and still ends.
TEST(Exit, WithNoWordInstanceClearsTheClipboardAndEndsWithoutAMessage) {
  Started s;
  s.program.wdApp.reset();
  s.program.clipboard->Set("copied");
  s.program.frmMain->cmdQuit.Click();
  EXPECT_TRUE(s.program.clipboard->Empty());
  EXPECT_TRUE(s.host.ProgramEnded());
  EXPECT_TRUE(s.host.Boxes().empty());
}

}  // namespace
}  // namespace shell
