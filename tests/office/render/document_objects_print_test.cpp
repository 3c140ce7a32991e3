// What a question's pictures, lists, footnotes, merged cells, equations, text boxes and symbols
// print as: the layout of a rich question, the pictures of every format at their size, and
// footnotes at the foot of the page that refers to them.
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "office/render/document_layout.h"
#include "office/render/print_job.h"
#include "office/render/printers.h"
#include "office/word/files/docx_reader.h"
#include "office/word/rich_question_docx.h"
#include "pdf_reading.h"
#include "support/temp_dir.h"

namespace office::render {
namespace {

using corvane::testing::RichQuestionDocx;
using corvane::testing::TempDir;
namespace wd = office::word;

std::unique_ptr<QTextDocument> LaidOut(const std::string& docx) {
  return LayOutDocument(wd::ReadDocx(docx), {});
}

// The pictures of the laid-out document: their formats, in order.
std::vector<QTextImageFormat> Pictures(const QTextDocument& document) {
  std::vector<QTextImageFormat> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) pictures.push_back(format.toImageFormat());
    }
  }
  return pictures;
}

QTextTable* FirstTable(const QTextDocument& document) {
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  }
  return nullptr;
}

std::string ImageBytes(const char* format) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return buffer.data().toStdString();
}

class DocumentObjectsPrintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  TempDir dir_;
};

TEST_F(DocumentObjectsPrintTest, LayoutShowsListsSymbolsEquationsTextBoxesAndMergedCells) {
  const auto document = LaidOut(RichQuestionDocx());
  const std::string text = document->toPlainText().toStdString();
  for (const char* shown : {"1.\tFirst", "2.\tSecond", "•\tPoint", "Spread ±α", "a/b+x^2",
                            "Box text≥", "the rates page", "Rates vary1"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  }
  QTextTable* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
  EXPECT_EQ(table->cellAt(2, 0).row(), 1);  // covered by the merged cell above
  EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "Tall");
}

TEST_F(DocumentObjectsPrintTest, PicturesPrintAtTheirSizeWhateverTheirFormat) {
  std::string emf(64, '\0');
  emf.replace(40, 4, " EMF");
  struct Case {
    const char* what;
    std::string bytes;
    QSize drawn;  // the image drawn: the picture's own, or a framed box at two pixels a point
  } const cases[] = {
      {"png", corvane::testing::RedPng(), QSize(4, 2)},
      {"jpeg", ImageBytes("JPG"), QSize(4, 2)},
      {"bmp", ImageBytes("BMP"), QSize(4, 2)},
      {"emf", emf, QSize(200, 100)},
      {"missing", "", QSize(200, 100)},
  };
  for (const Case& c : cases) {
    const auto document = LaidOut(RichQuestionDocx(c.bytes));
    // The picture, then the chart as a framed box of its size.
    const auto pictures = Pictures(*document);
    ASSERT_EQ(pictures.size(), 2u) << c.what;
    EXPECT_DOUBLE_EQ(pictures[1].width(), 200) << c.what;
    EXPECT_DOUBLE_EQ(pictures[1].height(), 100) << c.what;
    EXPECT_DOUBLE_EQ(pictures[0].width(), 100) << c.what;
    EXPECT_DOUBLE_EQ(pictures[0].height(), 50) << c.what;
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    EXPECT_EQ(image.size(), c.drawn) << c.what;
  }
}

TEST_F(DocumentObjectsPrintTest, PdfHoldsThePictureAndTheFootnoteAtTheFootOfItsPage) {
  const auto document = LaidOut(RichQuestionDocx());
  const std::string pdf = dir_.File("question.pdf");
  Print(*document, {kPdfPrinterName, pdf, "question", 1, true, PageGeometry{}});
  const std::string images = testing::CommandOutput("pdfimages -list '" + pdf + "'");
  EXPECT_NE(images.find("     4     2  rgb"), std::string::npos) << images;
  const std::string text = testing::PdfText(pdf);
  const auto note = text.find("Quoted yearly.");
  ASSERT_NE(note, std::string::npos) << text;
  EXPECT_LT(text.find("the rates page"), note);  // below the last line of the text
}

TEST_F(DocumentObjectsPrintTest, AFootnoteStaysOnThePageOfItsReference) {
  // The reference falls at or near the last line of the first page.
  for (int before : {40, 43, 44, 45, 46, 47}) {
    std::string body;
    for (int k = 1; k <= before; ++k) {
      body +=
          corvane::testing::RichParagraph("<w:r><w:t>Line " + std::to_string(k) + "</w:t></w:r>");
    }
    body += corvane::testing::FootnoteReference("Rates vary");
    for (int k = 1; k <= 20; ++k) {
      body +=
          corvane::testing::RichParagraph("<w:r><w:t>After " + std::to_string(k) + "</w:t></w:r>");
    }
    const std::string docx = corvane::testing::WithParts(
        corvane::testing::MakeDocx(body, "", corvane::testing::kFootnotesRelationship),
        {{"word/footnotes.xml", corvane::testing::FootnotesXml(" Quoted yearly.")}});
    const std::string pdf = dir_.File("notes" + std::to_string(before) + ".pdf");
    Print(*LaidOut(docx), {kPdfPrinterName, pdf, "notes", 1, true, PageGeometry{}});
    std::string text = testing::PdfText(pdf);
    const auto page_end = text.find('\f', text.find("Rates vary"));
    const std::string page = text.substr(0, page_end);
    const std::string on_page =
        page.substr(page.rfind('\f') == std::string::npos ? 0 : page.rfind('\f') + 1);
    const auto note = on_page.find("Quoted yearly.");
    ASSERT_NE(note, std::string::npos) << before << ":\n" << text;
    // Nothing of the text below the note, and the note not over the text.
    EXPECT_EQ(on_page.find("Line", note), std::string::npos) << before;
    EXPECT_EQ(on_page.find("After", note), std::string::npos) << before;
    EXPECT_EQ(on_page.find("Quoted yearly.", note + 1), std::string::npos) << before;
  }
}

}  // namespace
}  // namespace office::render
