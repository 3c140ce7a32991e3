// Printing laid-out text and sheets to the PDF printer, read back with pdftotext.
#include "office/render/print_job.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/range.h"
#include "office/render/printers.h"
#include "office/render/sheet_grid.h"
#include "office/render/worksheet_grid.h"
#include "pdf_reading.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace office::render {
namespace {

using corvane::testing::TempDir;

using testing::PdfText;

int PageCountOf(const std::string& text) {
  int pages = 0;
  for (char c : text) pages += c == '\f';
  return pages;
}

class PrintJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  // Three pages: each paragraph after the first starts a new page.
  static std::unique_ptr<QTextDocument> ThreePages() {
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    cursor.insertText("First page");
    for (const char* text : {"Second page", "Third page"}) {
      QTextBlockFormat block;
      block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.insertBlock(block);
      cursor.insertText(text);
    }
    return document;
  }
  TempDir dir_;
};

TEST_F(PrintJobTest, PdfPrinterWritesEveryPageAndReplacesAnOldPdf) {
  const std::string pdf = dir_.WriteFile("exam.pdf", "old");
  auto document = ThreePages();
  EXPECT_EQ(CountPages(*document, PageGeometry{}), 3);
  Print(*document, {kPdfPrinterName, pdf, "exam.doc", 1, true, PageGeometry{}});
  const std::string text = PdfText(pdf);
  EXPECT_EQ(PageCountOf(text), 3);
  EXPECT_LT(text.find("First page"), text.find("Second page"));
  EXPECT_LT(text.find("Second page"), text.find("Third page"));
}

TEST_F(PrintJobTest, APdfThatCannotBeWrittenFailsAndLeavesNothingBehind) {
  auto document = ThreePages();
  try {
    Print(*document, {kPdfPrinterName, dir_.File("missing/exam.pdf"), "x", 1, true, {}});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kPermissionDenied);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(PrintJobTest, CopiesCollatedOrNot) {
  auto document = ThreePages();
  const std::string collated = dir_.File("collated.pdf");
  const std::string grouped = dir_.File("grouped.pdf");
  Print(*document, {kPdfPrinterName, collated, "x", 2, true, PageGeometry{}});
  Print(*document, {kPdfPrinterName, grouped, "x", 2, false, PageGeometry{}});
  const std::string a = PdfText(collated);
  const std::string b = PdfText(grouped);
  EXPECT_EQ(PageCountOf(a), 6);
  EXPECT_EQ(PageCountOf(b), 6);
  // Collated: First, Second, Third, First...; grouped: First, First, Second...
  EXPECT_LT(a.find("Third page"), a.rfind("First page"));
  EXPECT_GT(b.find("Second page"), b.rfind("First page"));
}

TEST_F(PrintJobTest, PaperSizeDecidesThePageCount) {
  auto document = std::make_unique<QTextDocument>();
  QTextCursor cursor(document.get());
  for (int i = 0; i < 200; ++i) {
    cursor.insertText("Line " + QString::number(i));
    cursor.insertBlock();
  }
  PageGeometry small{300, 300, 20, 20, 20, 20};
  PageGeometry letter;
  EXPECT_GT(CountPages(*document, small), CountPages(*document, letter));
  EXPECT_GT(CountPages(*document, letter), 1);
}

TEST_F(PrintJobTest, AMissingPrinterFailsWithItsName) {
  auto document = ThreePages();
  try {
    Print(*document, {"No Such Printer", dir_.File("x.pdf"), "x", 1, true, PageGeometry{}});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(e.Description().find("No Such Printer"), std::string::npos);
  }
  EXPECT_FALSE(PrinterExists("No Such Printer"));
  EXPECT_TRUE(PrinterExists(kPdfPrinterName));
}

TEST_F(PrintJobTest, SheetGridPrintsItsCells) {
  SheetGrid grid;
  grid.column_widths = {20, 8};
  grid.rows = {{{"Student", true}, {"Score", true}}, {{"Ada Lovelace"}, {"93.5", false, true}}};
  auto document = SheetDocument(grid);
  const std::string pdf = dir_.File("sheet.pdf");
  Print(*document, {kPdfPrinterName, pdf, "roster", 1, true, PageGeometry{}});
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Student"), std::string::npos);
  EXPECT_NE(text.find("Ada Lovelace"), std::string::npos);
  EXPECT_NE(text.find("93.5"), std::string::npos);
}

TEST_F(PrintJobTest, AWorksheetPrintsItsDisplayedTextsWidthsAndBold) {
  office::excel::Application xl;
  office::excel::Workbook book = xl.Workbooks().Add();
  office::excel::Worksheet sheet = book.Worksheets()(1);
  sheet.Range("A1").Value(office::excel::Value::Text("Student"));
  sheet.Range("A1").Font().Bold(true);
  sheet.Range("A1").ColumnWidth(24);
  sheet.Range("B1").Value(office::excel::Value::Text("Balance"));
  sheet.Range("A3").Value(office::excel::Value::Text("Ada Lovelace"));
  sheet.Range("B3").Formula("=1234.5*2");
  sheet.Range("B3").NumberFormat("$#,##0.00");
  xl.Calculate();

  const SheetGrid grid = GridOf(sheet);
  ASSERT_EQ(grid.rows.size(), 3u);
  ASSERT_EQ(grid.column_widths.size(), 2u);
  EXPECT_EQ(grid.column_widths[0], 24);
  EXPECT_TRUE(grid.rows[0][0].bold);
  EXPECT_FALSE(grid.rows[0][1].bold);
  EXPECT_EQ(grid.rows[2][1].text, "$2,469.00");
  EXPECT_TRUE(grid.rows[2][1].align_right);
  EXPECT_TRUE(GridOf(xl.Workbooks().Add().Worksheets()(1)).rows.empty());

  // A hidden column (private scores) is left out of the printout.
  sheet.Range("C3").Value(office::excel::Value::Text("Private"));
  sheet.Columns("B").Hidden(true);
  const SheetGrid without_b = GridOf(sheet);
  ASSERT_EQ(without_b.column_widths.size(), 2u);
  EXPECT_EQ(without_b.rows[2][1].text, "Private");
  sheet.Columns("B").Hidden(false);

  const std::string pdf = dir_.File("roster.pdf");
  Print(*SheetDocument(grid), {kPdfPrinterName, pdf, "roster", 1, true, PageGeometry{}});
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Ada Lovelace"), std::string::npos);
  EXPECT_NE(text.find("$2,469.00"), std::string::npos) << text;
}

}  // namespace
}  // namespace office::render
