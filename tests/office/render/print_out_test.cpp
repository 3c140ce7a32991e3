// Printing Word documents: PrintOut through the desktop print service to the PDF printer, and the
// layout of hidden text, field codes, page breaks and tables.
#include <QApplication>
#include <QTextDocument>
#include <QTextTable>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "office/render/desktop_print_service.h"
#include "office/render/document_layout.h"
#include "office/render/printers.h"
#include "office/word/object_model/word.h"
#include "pdf_reading.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace office::render {
namespace {

using corvane::testing::TempDir;
namespace wd = office::word;
namespace fs = std::filesystem;

using testing::PdfInfo;
using testing::PdfText;

// Fills a story character by character: text in the given format, with \r ending paragraphs.
class StoryBuilder {
 public:
  explicit StoryBuilder(wd::Story& story) : story_(story) { story_.Reset(); }
  StoryBuilder& Text(const std::u32string& text, const wd::CharFormat& format = {}) {
    const auto id = story_.CharFormats().Intern(format);
    for (char32_t c : text) story_.Append(c, id);
    return *this;
  }
  StoryBuilder& Hidden(const std::u32string& text) {
    wd::CharFormat hidden;
    hidden.hidden = true;
    return Text(text, hidden);
  }
  // A field with its code and its result.
  StoryBuilder& Field(const std::u32string& code, const std::u32string& result) {
    const auto object = story_.AddObject(wd::FieldData{});
    story_.Append(wd::ch::kFieldBegin, 0, 0, object);
    Text(code);
    story_.Append(wd::ch::kFieldSeparator, 0);
    Text(result);
    story_.Append(wd::ch::kFieldEnd, 0);
    return *this;
  }
  void Finish() { story_.Finish(); }

 private:
  wd::Story& story_;
};

class PrintOutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override { word_.SetPrintService(&service_); }

  // A two-page version document: a question, its hidden answer block, a page break, another one.
  wd::Document MakeVersion(const std::string& name) {
    wd::Document document = word_.Documents().Add();
    StoryBuilder(document.Data()->model.story)
        .Text(U"1. What is the present value?\r")
        .Hidden(U"{ANSWER: C}\r")
        .Text(U"a. 100     b. 110     c. 121\r")
        .Text(U"\f2. What is the rate?\r")
        .Hidden(U"ANSWER KEY 1-C 2-A\r")
        .Finish();
    document.SaveAs(dir_.File(name));
    return document;
  }

  TempDir dir_;
  DesktopPrintService service_;
  wd::Application word_;
};

TEST_F(PrintOutTest, PdfPrinterPrintsHiddenTextOnlyWhenAsked) {
  MakeVersion("exam1_Ver1.doc");
  word_.ActivePrinter(kPdfPrinterName);
  const std::string pdf = dir_.File("exam1_Ver1.pdf");

  word_.Options().PrintHiddenText(false);
  word_.PrintOut();
  const std::string without = PdfText(pdf);
  EXPECT_NE(without.find("present value"), std::string::npos);
  EXPECT_EQ(without.find("ANSWER"), std::string::npos);

  word_.Options().PrintHiddenText(true);
  word_.PrintOut();
  const std::string with = PdfText(pdf);
  EXPECT_NE(with.find("{ANSWER: C}"), std::string::npos);
  EXPECT_NE(with.find("ANSWER KEY 1-C 2-A"), std::string::npos);
}

// A print writes the name it is given, or the document's own name, replacing what stands there:
// a document printed again after it changed leaves only the PDF of its last print, never an
// earlier print under its name beside a numbered copy.
TEST_F(PrintOutTest, APrintReplacesThePdfOfItsName) {
  struct Case {
    const char* what;
    std::string output;  // the name the print asks for
    std::string pdf;     // where it lands
  };
  const Case cases[] = {
      {"the document's name", "", dir_.File("stack.pdf")},
      {"a name given", dir_.File("public copy.pdf"), dir_.File("public copy.pdf")},
  };
  word_.ActivePrinter(kPdfPrinterName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wd::Document document = MakeVersion("stack.doc");
    wd::PrintOutOptions options;
    options.OutputFileName = c.output;
    word_.PrintOut(options);
    ASSERT_NE(PdfText(c.pdf).find("present value"), std::string::npos);
    document.Range().Text("A later run's exam\r");
    document.Save();
    document.Close();
    options.FileName = dir_.File("stack.doc");
    word_.PrintOut(options);
    const std::string text = PdfText(c.pdf);
    EXPECT_NE(text.find("later run"), std::string::npos) << text;
    EXPECT_EQ(text.find("present value"), std::string::npos) << text;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("(2)"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(PrintOutTest, PageSizeAndCountFollowThePageSetupAndBreaks) {
  wd::Document document = MakeVersion("exam2.doc");
  document.PageSetup().PageWidth(595).PageHeight(842);  // A4
  document.Save();
  word_.ActivePrinter(kPdfPrinterName);
  word_.PrintOut();
  const std::string info = PdfInfo(dir_.File("exam2.pdf"));
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_EQ(service_.PageCount(document.Data()->model, false), 2);
  // The selection's page count comes from the same layout once a print service is installed.
  EXPECT_EQ(document.ActiveWindow().Selection().Information(wd::kNumberOfPagesInDocument), 2);
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
}

TEST_F(PrintOutTest, FileNamePrintsADocumentFromDiskWithoutOpeningIt) {
  MakeVersion("stack.doc").Close(wd::SaveOptions::kDoNotSaveChanges);
  word_.Documents().Add();
  word_.ActivePrinter(kPdfPrinterName);
  wd::PrintOutOptions options;
  options.FileName = dir_.File("stack.doc");
  word_.PrintOut(options);
  EXPECT_NE(PdfText(dir_.File("stack.pdf")).find("What is the rate?"), std::string::npos);
  EXPECT_EQ(word_.Documents().Count(), 1);
}

TEST_F(PrintOutTest, AMissingPrinterFailsWithItsMessage) {
  MakeVersion("x.doc");
  const std::string before = word_.ActivePrinter();
  try {
    word_.ActivePrinter("Room 101 LaserJet");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kInvalidCall);
    EXPECT_NE(e.Description().find("Room 101 LaserJet"), std::string::npos);
  }
  EXPECT_EQ(word_.ActivePrinter(), before);
  wd::Application no_printers;
  no_printers.Documents().Add();
  EXPECT_THROW(no_printers.PrintOut(), Error);
}

TEST(DocumentLayout, FieldsShowResultsOrCodesAndHiddenTextAsAsked) {
  wd::DocumentModel model;
  StoryBuilder(model.story)
      .Text(U"Rate: ")
      .Field(U" LINK Excel.Sheet.8 \"tb.xls\" \"Sheet1!R1C1\" \\a ", U"5.00%")
      .Hidden(U" hidden")
      .Text(U"\r")
      .Finish();
  struct Case {
    DocumentLayoutOptions options;
    const char* text;
  };
  const Case cases[] = {
      {{false, false}, "Rate: 5.00%"},
      {{true, false}, "Rate: 5.00% hidden"},
      {{false, true}, "Rate:  LINK Excel.Sheet.8 \"tb.xls\" \"Sheet1!R1C1\" \\a "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayOutDocument(model, c.options)->toPlainText().toStdString(), c.text);
  }
}

TEST_F(PrintOutTest, ATableMadeFromTextAndReadBackPrintsItsGrid) {
  wd::Document document = word_.Documents().Add();
  document.Range(0, 0).InsertAfter("1 A\r2 B\r3 C");
  word_.Selection().WholeStory();
  wd::Table table = word_.Selection().ConvertToTable(wd::TableSeparator::kParagraphs, 1, 3, false);
  table.Style("Table Grid");
  table.AllowAutoFit(false);
  word_.Selection().Cells().VerticalAlignment(3);
  // The style the table was given, kept with the document before a save and read from the file
  // after one.
  auto check = [](const wd::DocumentModel& model) {
    const auto laid = LayOutDocument(model, {});
    QTextTable* grid = nullptr;
    for (QTextFrame* frame : laid->rootFrame()->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(frame)) grid = t;
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->columns(), 3);
    // The table style's lines, drawn by the cells.
    const QTextTableCellFormat cell = grid->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(cell.topBorder(), 0.5);
    EXPECT_EQ(cell.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(grid->cellAt(0, 2).firstCursorPosition().block().text().toStdString(), "3 C");
  };
  check(document.Data()->model);
  document.SaveAs(dir_.File("key.docx"));
  document.Close();
  wd::Document again = word_.Documents().Open(dir_.File("key.docx"));
  check(again.Data()->model);
}

}  // namespace
}  // namespace office::render
