/*
 * Tests of recalculating an assembled master into versions. Most tests build the master with the
 * fixture's Make, which runs FindAndCopy and then, when versions are asked for, RecalcNewDoc. They
 * then check the saved version files, the master, the progress captions the host recorded and the
 * message boxes raised. Numbers come from the workbook's random formulas under the seed in
 * program.excel_random_seed, so some cases rely on the draws a given seed produces. Failure and
 * no-link cases call Request and RecalcNewDoc directly, so they can check the return code and
 * confirm that Word is left with no open document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "demo_title.h"
#include "demo_workbook.h"
#include "office/excel/object_model/application.h"
#include "office/word/model/field_code.h"
#include "platform/paths.h"
#include "program/add_in_file.h"
#include "request_fixture.h"

namespace generator::testing {
namespace {

namespace fs = std::filesystem;

class RecalcNewDocTest : public RequestTest {
 protected:
  // Looks through every recorded progress step; a caption counts whatever bar value it was shown
  // with.
  bool CaptionShown(const std::string& caption) const {
    const auto captions = host.Captions();
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
  }
  // Counts recorded steps whose caption starts with the repair message for this bookmark, adding
  // each bool as 0 or 1. RefreshForm records a step only when the caption or bar value changes, so
  // an identical repaint counts once.
  long Repairs(const std::string& bookmark) const {
    long n = 0;
    for (const std::string& caption : host.Captions()) {
      n += caption.starts_with("Found recalculation error in " + bookmark + "...");
    }
    return n;
  }
  // Opens the file, reads one bookmark's text and closes the file again, so Word holds no extra
  // document between reads; the tests compare the drawn numbers of versions this way.
  std::string Text(const std::string& file, const std::string& bookmark) {
    word::Document doc = Open(file);
    std::string text = doc.Bookmarks().Item(bookmark).Range().Text();
    doc.Close();
    return text;
  }
};

TEST_F(RecalcNewDocTest, EachVersionGetsItsOwnNumbersAndOnlyVersionOneMayKeepItsWorkbookLinks) {
  EditBankDocument("DFIN_TimeValue.doc", [](word::Document& doc) {
    // One character before the bookmark's end, so the hyperlink field lies inside FV01 and travels
    // with the question into every version.
    const long at = doc.Bookmarks().Item("FV01").End() - 1;
    doc.Fields().Add(doc.Range(at, at), word::field_type::kHyperlink, "\"https://example.org\"");
  });
  // The hyperlink edit to the bank persists, so both runs assemble the same questions; only the
  // save_links choice differs.
  for (const bool save_links : {true, false}) {
    SCOPED_TRACE(save_links);
    auto request = Make(
        {.codes = {"FV01", "AN05am", "AN05bm", "BD02"}, .versions = 3, .save_links = save_links});
    EXPECT_EQ(request->ReturnCode(), "");
    EXPECT_EQ(Word().Documents().Count(), 0);
    word::Document v1 = Open("exam1_Ver1.doc");
    // Version 1 keeps LINK fields only when save_links asks for it.
    EXPECT_EQ(LinkCount(v1) > 0, save_links);
    EXPECT_EQ(HyperlinkCount(v1), 1);
    v1.Close();
    // Hyperlinks draw no numbers: every version keeps them.
    for (const char* later : {"exam1_Ver2.doc", "exam1_Ver3.doc"}) {
      word::Document doc = Open(later);
      EXPECT_EQ(LinkCount(doc), 0) << later;
      EXPECT_EQ(HyperlinkCount(doc), 1) << later;
      // The hyperlink is the only field left, so every LINK field of a later version was turned
      // into its plain result.
      EXPECT_EQ(doc.Fields().Count(), 1) << later;
      EXPECT_EQ(doc.Bookmarks().Count(), 5);
      doc.Close();
    }
    // The master stays as assembled, links and all.
    word::Document master = Open("exam1.doc");
    EXPECT_GT(LinkCount(master), 0);
    master.Close();
    const std::string one = Text("exam1_Ver1.doc", "FV01");
    const std::string two = Text("exam1_Ver2.doc", "FV01");
    const std::string three = Text("exam1_Ver3.doc", "FV01");
    // Three versions drawn from one workbook must give three pairwise different texts for FV01.
    EXPECT_NE(one, two);
    EXPECT_NE(two, three);
    EXPECT_NE(one, three);
  }
  // The host records across both runs, so these captions may come from either of them.
  EXPECT_TRUE(CaptionShown("Preparing Office to recalculate  exam1.doc... be patient..."));
  EXPECT_TRUE(CaptionShown("Checking Version 3 for errors ....."));
  EXPECT_TRUE(CaptionShown("Saving Version 2......"));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  EXPECT_TRUE(host.Boxes().empty());
}

// The constant formula makes the expected result 77 whatever the seed draws.
TEST_F(RecalcNewDocTest, OneVersionIsTheMasterRecalculatedInPlace) {
  SetDemoFormula("FV01", "n", "=77");
  auto request = Make({.codes = {"FV01", "PV01"}, .versions = 1, .save_links = true});
  EXPECT_FALSE(Exists("exam1_Ver1.doc"));
  word::Document master = Open("exam1.doc");
  // The numbers are the workbook's as this calculation left them.
  EXPECT_EQ(ResultOfLinkTo(master, DemoItem("FV01", "n")), "77");
  EXPECT_GT(LinkCount(master), 0);
}

// Each case sets one cell's formula and counts the repair captions for its question, checking
// whether a box is raised and which text finally shows.
TEST_F(RecalcNewDocTest, AQuestionShowingAnErrorIsRecalculatedUpToFourTimes) {
  struct Case {
    const char* name;
    const char* code;
    const char* label;
    const char* formula;
    long repairs;  // -1: at least one
    bool box;
    const char* shown;  // the cell's text in the version, "" not checked
  };
  // "always" divides by zero on every calculation, so it yields five repair captions and then the
  // box. "some draws" errs only on some draws, so it yields between one and four repairs and no
  // box. "#5" is text that only starts with a number sign, so it must not be taken for an error
  // and yields zero repairs.
  const Case cases[] = {
      {"always", "FV01", "ans", "=1/0", 5, true, "#DIV/0!"},
      {"some draws", "FV01", "d4", "=IF(RAND()<0.5,1/0,7)", -1, false, "$7.00"},
      {"number sign and digit", "FV01", "d4", "=\"#5\"", 0, false, "#5"},
  };
  // The draws of this seed make the cell of "some draws" err first and then show its number.
  program.excel_random_seed = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewrites the demo title, so the previous case's formula does not carry into this one.
    tools::WriteDemoTitle(program.sAppDataDir);
    // Clears the recorded steps, so Repairs counts only this case's captions.
    host.progress.clear();
    SetDemoFormula(c.code, c.label, c.formula);
    if (c.box) host.ExpectMsgBox(ui::vbOK);
    // The box count is taken before the run, so only a box raised by this run is compared.
    const std::size_t boxes = host.Boxes().size();
    auto request =
        Make({.codes = {"FV01", "FV02"}, .versions = 1, .save_links = true, .prompt = true});
    EXPECT_EQ(request->ReturnCode(), "");
    if (c.repairs >= 0) {
      EXPECT_EQ(Repairs(c.code), c.repairs);
    } else {
      EXPECT_GE(Repairs(c.code), 1);
      EXPECT_LE(Repairs(c.code), 4);
    }
    ASSERT_EQ(host.Boxes().size(), boxes + (c.box ? 1 : 0));
    if (c.box) {
      const ui::testing::BoxRecord& box = host.Boxes().back();
      EXPECT_EQ(box.title, "Unable to fix error");
      EXPECT_EQ(box.prompt,
                std::string("Recalculation error for question ") + c.code +
                    "\r on version number 1\r\rCarefully proofread this problem on the document.");
      EXPECT_EQ(box.buttons, ui::vbOKOnly);
    }
    // The cell shows among the choices, wherever the draw put it.
    word::Document master = Open("exam1.doc");
    bool shown = false;
    // The drawn order can put the cell under any of the five printed choice labels, so the test
    // passes if any one of them shows the text.
    for (int k = 1; k <= 5; ++k) {
      shown = shown ||
              ResultOfLinkTo(master, DemoItem(c.code, tools::PrintedChoiceLabel(k))) == c.shown;
    }
    EXPECT_TRUE(shown) << c.shown;
    master.Close();
  }
}

TEST_F(RecalcNewDocTest, ARepairRefreshesTheSetUpAndEveryMemberFromOneCalculation) {
  // One drawn cell shown in the set-up, in a member and in a question outside the family; a
  // cell of another member errs when the draw is odd.
  SetWorkbookFormula("Parameters", "B11", "=RANDBETWEEN(1,1000000)");
  SetWorkbookFormula("Parameters", "B12", "=IF(MOD(B11,2)=1,1/0,1)");
  EditBankDocument("DFIN_AnnuitiesBonds.doc", [&](word::Document& doc) {
    AddLink(doc, "AN05m", "Parameters!R11C2");
    AddLink(doc, "AN05am", "Parameters!R11C2");
    AddLink(doc, "AN05cm", "Parameters!R12C2");
  });
  EditBankDocument("DFIN_TimeValue.doc",
                   [&](word::Document& doc) { AddLink(doc, "FV01", "Parameters!R11C2"); });
  // The first draw of this seed makes the member's cell err.
  program.excel_random_seed = 3;
  auto request = Make({.codes = {"FV01", "AN05am", "AN05cm"}, .versions = 1, .save_links = true});
  EXPECT_EQ(request->ReturnCode(), "");
  EXPECT_GE(Repairs("AN05cm"), 1);
  word::Document master = Open("exam1.doc");
  // The set-up and the member share one result, so the repair refreshed them together. FV01,
  // outside the family, keeps the earlier draw and differs.
  const std::string set_up = ResultOfLinkTo(master, "Parameters!R11C2", "AN05m");
  EXPECT_EQ(ResultOfLinkTo(master, "Parameters!R11C2", "AN05am"), set_up);
  EXPECT_NE(ResultOfLinkTo(master, "Parameters!R11C2", "FV01"), set_up);
  // A final result of 1 means the last calculation drew an even B11.
  EXPECT_EQ(ResultOfLinkTo(master, "Parameters!R12C2", "AN05cm"), "1");
}

TEST_F(RecalcNewDocTest, ASetUpShowingAnErrorIsRepairedWithItsFamily) {
  // Half of all draws err; the set-up must be repaired until it shows 3, and no box is raised.
  SetWorkbookFormula("Parameters", "B11", "=IF(RAND()<0.5,1/0,3)");
  EditBankDocument("DFIN_AnnuitiesBonds.doc",
                   [&](word::Document& doc) { AddLink(doc, "AN05m", "Parameters!R11C2"); });
  auto request = Make({.codes = {"AN05am", "AN05bm"}, .versions = 1, .save_links = true});
  EXPECT_EQ(request->ReturnCode(), "");
  EXPECT_GE(Repairs("AN05m"), 1);
  EXPECT_TRUE(host.Boxes().empty());
  word::Document master = Open("exam1.doc");
  EXPECT_EQ(ResultOfLinkTo(master, "Parameters!R11C2", "AN05m"), "3");
}

// A master without bookmarks, or with its question bookmarks but its numbers unlinked (made
// without saving links), has nothing to draw anew: no version is made of it.
TEST_F(RecalcNewDocTest, AMasterWithoutBookmarksOrLinksHasNoLinksToUpdate) {
  // An empty code list gives a master without bookmarks. Two codes without save_links give
  // bookmarks but no LINK fields.
  for (const std::vector<std::string>& codes : {std::vector<std::string>{}, {"FV01", "PV01"}}) {
    for (const bool prompt : {true, false}) {
      SCOPED_TRACE(::testing::Message() << codes.size() << " questions, prompt " << prompt);
      // versions defaults to 0, so Make only assembles the master and RecalcNewDoc is not run
      // here.
      Make({.codes = codes});
      const std::size_t boxes = host.Boxes().size();
      if (prompt) host.ExpectMsgBox(ui::vbOK, "does not contain any links to update");
      auto request = Request({.versions = 2, .prompt = prompt});
      request->RecalcNewDoc(*request, program.oTestBank);
      EXPECT_EQ(request->ReturnCode(), "No links to update");
      EXPECT_FALSE(Exists("exam1_Ver1.doc"));
      EXPECT_EQ(Word().Documents().Count(), 0);
      EXPECT_EQ(host.Boxes().size(), boxes + (prompt ? 1 : 0));
    }
  }
  // The first box comes from the first prompted run, with no codes.
  const ui::testing::BoxRecord& box = host.Boxes()[0];
  EXPECT_EQ(box.title, "...nothing to update");
  EXPECT_EQ(box.buttons, ui::vbCritical | ui::vbOKOnly);
  EXPECT_EQ(box.prompt,
            "The document exam1.doc does not contain any links to update.\r\n\r\nConsider "
            "either of these remedies: \r\n  -- are you indeed selecting the proper existing "
            "document?\r\n  -- consider remaking a new document and select the Advanced Option "
            "that saves\r\n      the links in the first version.");
}

TEST_F(RecalcNewDocTest, TheLoaderInstallsTheProgramsAddInWhenExcelDoesNotListIt) {
  const std::string list = platform::JoinPath(program.sAppDataDir, program::kAddInSettingsFile);
  // The settings file is absent before the run, so the loader must install both add-ins itself.
  ASSERT_FALSE(fs::exists(list));
  auto request = Make({.codes = {"FV01"}, .versions = 1});
  EXPECT_EQ(request->ReturnCode(), "");
  auto excel = program.StartExcel();
  EXPECT_TRUE(excel->AddIns().Item("corvane").Installed());
  EXPECT_TRUE(excel->AddIns().Item("analysis toolpak").Installed());
}

TEST_F(RecalcNewDocTest, AMissingLoaderEndsTheProgramAfterItsMessage) {
  fs::remove(platform::JoinPath(program.sAppDataDir, "addin_loader.xls"));
  Make({.codes = {"FV01"}});
  host.ExpectMsgBox(ui::vbOK, "Cannot find required file corvane.xla");
  bool went_on = false;
  // went_on stays false when RecalcNewDoc never returns into the event, because the program ends
  // after its message.
  host.RunEvent("frmFormat", [&] {
    auto request = Request({.versions = 2});
    request->RecalcNewDoc(*request, program.oTestBank);
    went_on = true;
  });
  EXPECT_TRUE(host.ProgramEnded());
  EXPECT_FALSE(went_on);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "Quit Corvane, then start Excel and open the file " +
                                       platform::JoinPath(program.sAppDataDir, "addin_loader.xls") +
                                       " and then restart Corvane!");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly);
  EXPECT_FALSE(Exists("exam1_Ver1.doc"));
}

TEST_F(RecalcNewDocTest, AFailureReachesTheCallerAndLeavesNoDocumentOpen) {
  struct Case {
    const char* name;
    std::function<void()> break_it;
  };
  const Case cases[] = {
      {"workbook missing", [&] { fs::rename(BankFile("DFIN.xls"), BankFile("DFIN.old")); }},
      {"link into no sheet of the workbook",
       [&] {
         // The bad link is saved into the master that Make has just built, so only the
         // recalculation meets it.
         word::Document master = Open("exam1.doc");
         AddLink(master, "FV01", "NoSuchSheet!R1C1");
         master.Close(word::SaveOptions::kSaveChanges);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make({.codes = {"FV01", "PV01"}});
    c.break_it();
    // The failure's box is expected before the run; the count is taken after, so exactly one new
    // box is checked.
    host.ExpectMsgBox(ui::vbOK);
    const std::size_t boxes = host.Boxes().size();
    auto request = Request({.versions = 2});
    request->RecalcNewDoc(*request, program.oTestBank);
    EXPECT_TRUE(request->ReturnCode().starts_with("Wrong:")) << request->ReturnCode();
    ASSERT_EQ(host.Boxes().size(), boxes + 1);
    EXPECT_EQ(host.Boxes().back().title, "Corvane: warning from NewDocRecalculator");
    EXPECT_FALSE(Exists("exam1_Ver1.doc"));
    EXPECT_EQ(Word().Documents().Count(), 0);
    EXPECT_FALSE(host.IsShown("frmPercentage"));
  }
}

TEST_F(RecalcNewDocTest, ASettingsFileWithoutWorkbookUsesTheTitlesDefaultWorkbook) {
  // An empty workbook name must fall back to the title's default workbook, which still draws
  // different numbers for each version.
  program.oTestBank.ExcelFileName("");
  auto request = Make({.codes = {"FV01"}, .versions = 2});
  EXPECT_EQ(request->ReturnCode(), "");
  EXPECT_TRUE(Exists("exam1_Ver2.doc"));
  EXPECT_NE(Text("exam1_Ver1.doc", "FV01"), Text("exam1_Ver2.doc", "FV01"));
}

}  // namespace
}  // namespace generator::testing
