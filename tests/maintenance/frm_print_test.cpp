// The print window: which documents it prints, with hidden text, after which questions.
#include "maintenance/frm_print.h"

#include <gtest/gtest.h>

#include "demo_rich_content.h"
#include "demo_title.h"
#include "maintenance/frm_maintenance.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "support/rich_content.h"
#include "ui/testing/scripted_host.h"

namespace maintenance {
namespace {

using shell::testing::DataFolder;
using shell::testing::RecordingPrintService;
using shell::testing::TwoTitles;
using ui::testing::ScriptedHost;
using Texts = std::vector<std::string>;

// The program started on the Finance title (FIN_TQ.doc, Ch01.doc, catalog FINlist.doc), with
// the documents on disk and the print window opened from the maintenance menu.
struct PrintWindow {
  // Members are built in declaration order, so the host and data folder exist before the titles
  // are written into the folder and before the program starts against them.
  ScriptedHost host;
  DataFolder data;
  TwoTitles titles{data};
  RecordingPrintService printer;
  shell::testing::WholeProgram program{host};
  // Writes each named file as a one-paragraph document holding its own name. A test can pass fewer
  // names to leave some documents missing from disk. The catalog FINlist.doc is among the defaults
  // but never appears as a row in the window's list.
  explicit PrintWindow(const Texts& files = {"FIN_TQ.doc", "Ch01.doc", "FINlist.doc"}) {
    office::word::Application word;
    for (const std::string& file : files) {
      office::word::Document doc = word.Documents().Add();
      doc.Range(0, 0).InsertAfter(file);
      doc.SaveAs(Path(file));
      doc.Close(office::word::SaveOptions::kDoNotSaveChanges);
    }
    // Set before the window opens, so every print records its path in printer.printed and its
    // hidden-text flag in printer.hidden_text.
    program.print_service = &printer;
    program.frmMain->Show();
    program.frmMain->cmdCatalogCodes.Click();
    program.frmMaintenance->cmdPrintAll.Click();
  }
  frmPrint& window() { return *program.frmPrint; }
  // Expected print paths are built from the Finance title folder, where the documents were
  // written.
  std::string Path(const std::string& file) const {
    return platform::JoinPath(titles.finance, file);
  }
};

TEST(frmPrint, ListsTheTitlesDocumentsAndNamesTheTitle) {
  PrintWindow w;
  EXPECT_TRUE(w.host.IsShown("frmPrint"));
  EXPECT_FALSE(w.program.frmMaintenance.Loaded());
  EXPECT_EQ(w.window().Caption(), "Print options for Finance");
  ASSERT_EQ(w.window().lstTestBankFiles.ListCount(), 2);
  EXPECT_EQ(w.window().lstTestBankFiles.List(0), "FIN_TQ.doc");
  EXPECT_EQ(w.window().lstTestBankFiles.List(1), "Ch01.doc");
  // The list opens with no row selected.
  EXPECT_EQ(w.window().lstTestBankFiles.SelCount(), 0);
}

TEST(frmPrint, NothingCheckedAsksForAMarkAndPrintsNothing) {
  PrintWindow w;
  // OK is the answer to the next box, whose prompt must hold this text.
  w.host.ExpectMsgBox(ui::vbOK, "Please make a checkmark beside the document(s)");
  w.window().cmdPrint.Click();
  EXPECT_EQ(w.host.Boxes().back().title, "Choose a part first!");
  EXPECT_TRUE(w.host.IsShown("frmPrint"));
  EXPECT_TRUE(w.printer.printed.empty());
}

TEST(frmPrint, DocumentsCheckedByHandPrintWithHiddenTextAndNoCatalog) {
  PrintWindow w;
  // Row 1 is Ch01.doc. Check All was not used, so no paper question is asked and no catalog is
  // printed before the document.
  w.window().lstTestBankFiles.SetSelected(1, true);
  w.window().cmdPrint.Click();
  EXPECT_EQ(w.printer.printed, Texts{w.Path("Ch01.doc")});
  EXPECT_EQ(w.printer.hidden_text, std::vector<bool>{true});
  EXPECT_TRUE(w.host.Boxes().empty());
  EXPECT_FALSE(w.program.frmPrint.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
  EXPECT_FALSE(w.host.IsShown("frmBackground"));
  EXPECT_FALSE(w.host.IsShown("frmPercentage"));
  // The value of document i is i * 100 / (N + 1), whatever came before it.
  EXPECT_EQ(w.program.frmPercentage->Caption(), "Printing Ch01.doc");
  // With N = 2 listed documents, Ch01.doc is document 2, so the value is 2 * 100 / 3 ≈ 66.67. The
  // bar keeps this value after its window is hidden.
  EXPECT_DOUBLE_EQ(w.program.frmPercentage->PBarMakeDoc.Value(), 200.0 / 3);
}

// Check All, then Cancel at the paper question: every mark goes and nothing prints; a later Print
// asks again and prints the catalog first, then what is checked by then.
TEST(frmPrint, CheckAllAsksAboutPaperAndPrintsTheCatalogFirst) {
  PrintWindow w;
  // The state Check All sets outlives the selection itself: after Cancel clears the rows, a later
  // Print still asks about paper and prints the catalog.
  w.window().cmdCheckAll.Click();
  EXPECT_EQ(w.window().lstTestBankFiles.SelCount(), 2);
  w.host.ExpectMsgBox(ui::vbCancel, "You have selected to print the entire testbank.");
  w.window().cmdPrint.Click();
  EXPECT_EQ(w.host.Boxes().back().title, "Do you have enough paper?");
  EXPECT_EQ(w.host.Boxes().back().buttons, ui::vbOKCancel);
  EXPECT_EQ(w.window().lstTestBankFiles.SelCount(), 0);
  EXPECT_TRUE(w.printer.printed.empty());
  EXPECT_TRUE(w.host.IsShown("frmPrint"));

  w.window().lstTestBankFiles.SetSelected(0, true);
  w.host.ExpectMsgBox(ui::vbOK, "including a catalog listing of all questions");
  w.window().cmdPrint.Click();
  // The catalog comes first, then FIN_TQ.doc alone, the only row checked by then.
  EXPECT_EQ(w.printer.printed, (Texts{w.Path("FINlist.doc"), w.Path("FIN_TQ.doc")}));
  EXPECT_EQ(w.printer.hidden_text, (std::vector<bool>{true, true}));
}

TEST(frmPrint, CheckAllThenUncheckingPrintsTheCatalogAndWhatIsStillChecked) {
  PrintWindow w;
  w.window().cmdCheckAll.Click();
  // Only FIN_TQ.doc stays checked, so the catalog and that one document print.
  w.window().lstTestBankFiles.SetSelected(1, false);
  w.host.ExpectMsgBox(ui::vbOK, "Click OK if you really want to print it all");
  w.window().cmdPrint.Click();
  EXPECT_EQ(w.printer.printed, (Texts{w.Path("FINlist.doc"), w.Path("FIN_TQ.doc")}));
  // The last step shown is document 1, at 1 * 100 / (N + 1), as the catalog before it.
  EXPECT_EQ(w.program.frmPercentage->Caption(), "Printing FIN_TQ.doc");
  // Here N = 2 and i = 1, so the value is 1 * 100 / 3 ≈ 33.33.
  EXPECT_DOUBLE_EQ(w.program.frmPercentage->PBarMakeDoc.Value(), 100.0 / 3);
}

TEST(frmPrint, AMissingDocumentIsPassedOverWithoutAMessage) {
  // Only FIN_TQ.doc is written, so the catalog and Ch01.doc are absent, and unchecking row 0
  // leaves just the missing Ch01.doc.
  PrintWindow w({"FIN_TQ.doc"});
  w.window().cmdCheckAll.Click();
  w.window().lstTestBankFiles.SetSelected(0, false);
  // The single box expected is the whole-testbank question, answered OK; the missing files add no
  // box of their own.
  w.host.ExpectMsgBox(ui::vbOK);
  w.window().cmdPrint.Click();  // neither the catalog nor Ch01.doc exists
  EXPECT_TRUE(w.printer.printed.empty());
  EXPECT_EQ(w.host.Boxes().size(), 1u);
  EXPECT_TRUE(w.host.IsShown("frmMain"));
}

// The demo title's documents with rich questions (tools/demo_rich_content.h), printed to the PDF
// printer, show their tables and objects.
TEST(frmPrint, RichTestbankDocumentsPrintWithTheirTablesAndObjects) {
  // Uses the demo title with its rich content in place of the two-title fixture, and needs the
  // rendering application for the PDF printer.
  office::render::testing::EnsureApplication();
  ScriptedHost host;
  DataFolder data;
  tools::WriteDemoTitle(data.Path());
  const std::string bank = platform::JoinPath(data.Path(), tools::DemoTitleNames().folder);
  tools::AddRichDemoContent(bank);
  office::render::DesktopPrintService pdf_printer;
  shell::testing::WholeProgram program{host};
  program.print_service = &pdf_printer;
  program.frmMain->Show();
  program.frmMain->cmdCatalogCodes.Click();
  program.frmMaintenance->cmdPrintAll.Click();
  // The PDF printer is chosen on the program's Word application after the window opens. Each PDF
  // is then read from the bank folder beside its document.
  program.WordApp().ActivePrinter(office::render::kPdfPrinterName);
  frmPrint& window = *program.frmPrint;
  const Texts files = {"DFIN_TimeValue.doc", "DFIN_AnnuitiesBonds.doc"};
  // Rows are found by their names rather than by fixed indexes.
  for (int i = 0; i < window.lstTestBankFiles.ListCount(); ++i) {
    for (const std::string& file : files) {
      if (window.lstTestBankFiles.List(i) == file) window.lstTestBankFiles.SetSelected(i, true);
    }
  }
  window.cmdPrint.Click();
  corvane::testing::RichKinds shown;
  // A document may show only some kinds, so the two sets are merged and only their union must
  // cover every kind.
  for (const char* pdf : {"DFIN_TimeValue.pdf", "DFIN_AnnuitiesBonds.pdf"}) {
    shown.merge(corvane::testing::RichKindsInPdf(platform::JoinPath(bank, pdf)));
  }
  EXPECT_EQ(shown, corvane::testing::AllRichKinds());
}

TEST(frmPrint, CancelReturnsToTheMainMenu) {
  PrintWindow w;
  // Cancel unloads the window and goes straight back to the main menu.
  w.window().cmdCancel.Click();
  EXPECT_FALSE(w.program.frmPrint.Loaded());
  EXPECT_TRUE(w.host.IsShown("frmMain"));
}

}  // namespace
}  // namespace maintenance
