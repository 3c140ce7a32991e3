// Printing testbank documents through the Word instance: the print options every print sets, and
// the two copies of a version document on the PDF printer.
#include "testbank/printing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
#include "office/word/object_model/word.h"
#include "support/temp_dir.h"

namespace testbank {
namespace {

namespace word = office::word;
using corvane::testing::TempDir;
using office::render::testing::PdfText;

// A saved version document whose answer key is hidden text.
void MakeVersion(word::Application& app, const std::string& path) {
  word::Document doc = app.Documents().Add();
  doc.Range(0, 0).InsertAfter("1. What is the present value?\ra. 100     b. 110\rANSWER KEY 1-B");
  const long key = doc.Content().Text().find("ANSWER KEY");
  doc.Range(key, doc.Content().End()).Font().Hidden(true);
  doc.SaveAs(path);
}

TEST(Printing, BothWaysKeepsTheTwoCopiesSideBySideAndPrintsAgainOverThem) {
  office::render::testing::EnsureApplication();
  TempDir dir;
  office::render::DesktopPrintService printers;
  word::Application app;
  app.SetPrintService(&printers);
  app.ActivePrinter(office::render::kPdfPrinterName);
  MakeVersion(app, dir.File("exam1_Ver1.doc"));

  PrintDocumentBothWays(app);
  const std::string first = PdfText(dir.File("exam1_Ver1.pdf"));
  const std::string second = PdfText(dir.File("exam1_Ver1 (2).pdf"));
  EXPECT_NE(first.find("present value"), std::string::npos);
  EXPECT_EQ(first.find("ANSWER KEY"), std::string::npos);
  EXPECT_NE(second.find("ANSWER KEY 1-B"), std::string::npos);
  EXPECT_TRUE(app.Options().PrintHiddenText());

  PrintActiveDocument(app);
  const std::string third = PdfText(dir.File("exam1_Ver1.pdf"));
  EXPECT_NE(third.find("present value"), std::string::npos);
  EXPECT_EQ(third.find("ANSWER KEY"), std::string::npos);
  EXPECT_FALSE(app.Options().PrintHiddenText());
  EXPECT_FALSE(std::filesystem::exists(dir.File("exam1_Ver1 (3).pdf")));

  // The version made again and printed again: both copies are of the new version, under the same
  // two names, so no copy of the earlier version is left to be handed out.
  app.ActiveDocument().Close(word::SaveOptions::kDoNotSaveChanges);
  word::Document again = app.Documents().Add();
  again.Range(0, 0).InsertAfter("1. What is the future value?\rANSWER KEY 1-D");
  again.SaveAs(dir.File("exam1_Ver1.doc"));
  PrintDocumentBothWays(app);
  for (const char* copy : {"exam1_Ver1.pdf", "exam1_Ver1 (2).pdf"}) {
    const std::string text = PdfText(dir.File(copy));
    EXPECT_NE(text.find("future value"), std::string::npos) << copy;
    EXPECT_EQ(text.find("present value"), std::string::npos) << copy;
  }
  EXPECT_NE(PdfText(dir.File("exam1_Ver1 (2).pdf")).find("1-D"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("exam1_Ver1 (3).pdf")));
}

TEST(Printing, SetsTheWholeOptionBlockAndPassesOverFailures) {
  word::Application app;  // no print service: every print call fails
  app.Options()
      .UpdateFieldsAtPrint(true)
      .UpdateLinksAtPrint(true)
      .DefaultTray("Tray 2")
      .PrintBackground(false)
      .PrintProperties(true)
      .PrintFieldCodes(true)
      .PrintComments(true)
      .PrintDrawingObjects(false)
      .PrintDraft(true)
      .PrintReverse(true)
      .MapPaperSize(false);
  app.Documents().Add();
  PrintDocumentBothWays(app);
  const word::Options& o = app.Options();
  EXPECT_FALSE(o.UpdateFieldsAtPrint());
  EXPECT_FALSE(o.UpdateLinksAtPrint());
  EXPECT_EQ(o.DefaultTray(), "Use printer settings");
  EXPECT_TRUE(o.PrintBackground());
  EXPECT_FALSE(o.PrintProperties());
  EXPECT_FALSE(o.PrintFieldCodes());
  EXPECT_FALSE(o.PrintComments());
  EXPECT_TRUE(o.PrintHiddenText());
  EXPECT_TRUE(o.PrintDrawingObjects());
  EXPECT_FALSE(o.PrintDraft());
  EXPECT_FALSE(o.PrintReverse());
  EXPECT_TRUE(o.MapPaperSize());
  word::Application empty;
  PrintActiveDocument(empty);  // no document, no printer: nothing to say
  EXPECT_FALSE(empty.Options().PrintHiddenText());
}

}  // namespace
}  // namespace testbank
