// The catalog window: the update run from the maintenance menu, its boxes and windows, and its
// failures.
#include "maintenance/frm_update_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "maintenance/frm_maintenance.h"
#include "office/word/model/styles.h"
#include "office/word/object_model/word.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "testbank/point_files.h"
#include "ui/testing/scripted_host.h"

namespace maintenance {
namespace {

using shell::testing::DataFolder;
using shell::testing::RecordingPrintService;
using shell::testing::TwoTitles;
using ui::testing::ScriptedHost;
using Texts = std::vector<std::string>;

// Writes a testbank document whose paragraphs are headings of the given levels.
void WriteHeadings(const std::string& path, const std::vector<std::pair<std::string, int>>& lines) {
  // Joins the texts with carriage returns, Word's paragraph mark, so paragraph i + 1 holds line i.
  // The style is counted down from Heading 1 by the level: level 1 gives kHeading1, level 2 gives
  // kHeading1 - 1.
  office::word::Application word;
  office::word::Document doc = word.Documents().Add();
  std::string body;
  // No separator goes before the first text, so no empty paragraph leads the document.
  for (const auto& [text, level] : lines) body += (body.empty() ? "" : "\r") + text;
  doc.Range(0, 0).InsertAfter(body);
  office::word::Paragraphs paragraphs = doc.Paragraphs();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    paragraphs.Item(static_cast<long>(i) + 1)
        .Range()
        .ParagraphFormat()
        .Style(
            doc.Styles().Item(office::word::builtin_style::kHeading1 - (lines[i].second - 1)).Id());
  }
  doc.SaveAs(path);
  // SaveAs has already written the file, so the close discards nothing of it.
  doc.Close(office::word::SaveOptions::kDoNotSaveChanges);
}

// The program started on the Finance title (FIN_TQ.doc, Ch01.doc, catalog FINlist.doc), with the
// catalog window opened from the maintenance menu.
struct CatalogWindow {
  ScriptedHost host;
  DataFolder data;
  TwoTitles titles{data};
  RecordingPrintService printer;
  shell::testing::WholeProgram program{host};
  CatalogWindow() {
    // Each document is a title line, a Part heading, one level-2 question code and a closing END
    // OF DOCUMENT heading. FIN_TQ.doc carries part TQ and Ch01.doc part AB, so each point file can
    // be checked apart.
    WriteHeadings(Path("FIN_TQ.doc"), {{"Finance - user questions", 1},
                                       {"Part TQ Mine", 1},
                                       {"TQ01 One", 2},
                                       {"END OF DOCUMENT", 1}});
    WriteHeadings(Path("Ch01.doc"), {{"Finance - chapter one", 1},
                                     {"Part AB Bonds", 1},
                                     {"AB01 Price", 2},
                                     {"END OF DOCUMENT", 1}});
    program.print_service = &printer;
    program.frmMain->Show();
    program.frmMain->cmdCatalogCodes.Click();
    program.frmMaintenance->cmdCatalog.Click();
  }
  frmUpdateCatalog& window() { return *program.frmUpdateCatalog; }
  std::string Path(const std::string& file) const {
    return platform::JoinPath(titles.finance, file);
  }
  // Searches the host's full event log, so a window shown and later hidden still counts as having
  // happened.
  bool Happened(const std::string& event) const {
    const auto& events = host.Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

TEST(frmUpdateCatalog, OpensWithUpdateAllFilesSelected) {
  CatalogWindow w;
  EXPECT_TRUE(w.host.IsShown("frmUpdateCatalog"));
  EXPECT_FALSE(w.program.frmMaintenance.Loaded());
  EXPECT_EQ(w.window().Caption(), "Update question lists in catalog file");
  // Update all files is the selected option when the window opens.
  EXPECT_TRUE(w.window().optCatALL.Value());
  EXPECT_FALSE(w.window().optCatUC.Value());
  w.window().cmdCancel.Click();
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_FALSE(w.program.frmUpdateCatalog.Loaded());
  // Cancel ends the run before any point file is written.
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINPPoint.txt")));
}

TEST(frmUpdateCatalog, UpdateAllFilesOffersToPrintTheCatalogAndReturnsToTheMenu) {
  CatalogWindow w;
  // Yes to the print question sends the catalog FINlist.doc to the printer without hidden text,
  // unlike prints from the print window.
  w.host.ExpectMsgBox(ui::vbYes,
                      "The new catalog of Questions from the testbank's document collection has");
  w.window().cmdCatalog.Click();
  EXPECT_EQ(w.host.Boxes().back().title, "Want to print master catalog?");
  EXPECT_EQ(w.host.Boxes().back().buttons, ui::vbYesNo);
  EXPECT_EQ(w.printer.printed, Texts{w.Path("FINlist.doc")});
  EXPECT_EQ(w.printer.hidden_text, std::vector<bool>{false});
  // During the run the window is hidden and the background and progress windows are shown. All of
  // them are gone by the end.
  EXPECT_TRUE(w.Happened("hide frmUpdateCatalog"));
  EXPECT_TRUE(w.Happened("show frmBackground"));
  EXPECT_TRUE(w.Happened("refresh frmPercentage"));
  EXPECT_FALSE(w.host.IsShown("frmBackground"));
  EXPECT_FALSE(w.program.frmPercentage.Loaded());
  EXPECT_FALSE(w.program.frmUpdateCatalog.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_TRUE(std::filesystem::exists(w.Path("FINTQcatalog.doc")));
  // Index 2 of the point files holds the part heading read from Ch01.doc, and its user counterpart
  // the one read from FIN_TQ.doc.
  const testbank::PFile points(w.titles.finance, "FIN");
  EXPECT_EQ(points.gPart(2), "Part AB Bonds\r--2");
  EXPECT_EQ(points.gUPart(2), "Part TQ Mine\r--2");
}

TEST(frmUpdateCatalog, OnlyUserQuestionsOffersNoPrint) {
  CatalogWindow w;
  // With only user questions, no print box appears and neither the catalog nor the general point
  // file is written. The user point file counts the one TQ question.
  w.window().optCatUC.SetValue(true);
  w.window().cmdCatalog.Click();
  EXPECT_TRUE(w.host.Boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINlist.doc")));
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINPPoint.txt")));
  EXPECT_EQ(testbank::PFile(w.titles.finance, "FIN").nTQues(), 1);
}

TEST(frmUpdateCatalog, AMissingDocumentIsNamedAndThePointFilesStayAsTheyWere) {
  CatalogWindow w;
  // A removed document stops the run with a critical box naming it. No point file is written, and
  // the window closes back to the main menu.
  std::filesystem::remove(w.Path("Ch01.doc"));
  w.host.ExpectMsgBox(ui::vbOK);
  w.window().cmdCatalog.Click();
  const auto& box = w.host.Boxes().back();
  EXPECT_EQ(box.prompt,
            "Cannot find Ch01.doc\r\nPlease make sure this file is in the application directory.");
  EXPECT_EQ(box.title, "Corvane: warning from CatalogUpdater");
  EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINTQPoint.txt")));
  EXPECT_FALSE(w.host.IsShown("frmBackground"));
  EXPECT_FALSE(w.program.frmUpdateCatalog.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
}

// A catalog named as one of the title's documents would take its place: the name is refused in a
// box naming it, nothing is written, and the main menu returns.
TEST(frmUpdateCatalog, ACatalogNamedAsADocumentIsRefusedAndNothingIsWritten) {
  CatalogWindow w;
  // The catalog name is set to a listed document, and the clash is caught before any file is
  // written.
  w.program.sCatalogFile = "Ch01.doc";
  const std::string document = platform::ReadWholeFile(w.Path("Ch01.doc"));
  w.host.ExpectMsgBox(ui::vbOK,
                      "The catalog Ch01.doc would replace the testbank document Ch01.doc.");
  w.window().cmdCatalog.Click();
  EXPECT_EQ(w.host.Boxes().back().title, "Corvane: warning from CatalogUpdater");
  EXPECT_EQ(w.host.Boxes().back().buttons, ui::vbOKOnly | ui::vbCritical);
  // Comparing bytes shows the document is left exactly as it was.
  EXPECT_EQ(platform::ReadWholeFile(w.Path("Ch01.doc")), document);
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINTQPoint.txt")));
  EXPECT_FALSE(std::filesystem::exists(w.Path("FINTQcatalog.doc")));
  EXPECT_FALSE(w.Happened("show frmBackground"));
  EXPECT_FALSE(w.program.frmUpdateCatalog.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
}

TEST(frmUpdateCatalog, AMissingTestbankFolderIsReportedByTheProgramAndNothingIsWritten) {
  CatalogWindow w;
  // With the whole title folder gone, the click runs through RunEvent, and the box's title names
  // frmUpdateCatalog rather than the CatalogUpdater of the other failures.
  std::filesystem::remove_all(w.titles.finance);
  w.host.ExpectMsgBox(ui::vbOK);
  w.host.RunEvent("frmUpdateCatalog", [&] { w.window().cmdCatalog.Click(); });
  EXPECT_EQ(w.host.Boxes().back().title, "Corvane: warning from frmUpdateCatalog");
  EXPECT_FALSE(std::filesystem::exists(w.titles.finance));
  EXPECT_FALSE(w.Happened("show frmBackground"));
}

}  // namespace
}  // namespace maintenance
