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

// Reads the docx bytes into a Word document and lays it out with default options; the caller owns
// the returned document.
std::unique_ptr<QTextDocument> LaidOut(const std::string& docx) {
  return LayOutDocument(wd::ReadDocx(docx), {});
}

// The pictures of the laid-out document: their formats, in order.
std::vector<QTextImageFormat> Pictures(const QTextDocument& document) {
  std::vector<QTextImageFormat> pictures;
  // Visits every block in document order, and every fragment within each block, so pictures are
  // found wherever they sit in the flow.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // A picture is a fragment whose character format is an image format; its width, height and
      // resource name are kept here.
      if (format.isImageFormat()) pictures.push_back(format.toImageFormat());
    }
  }
  return pictures;
}

QTextTable* FirstTable(const QTextDocument& document) {
  // Only the root frame's direct children are searched, so a table nested inside another frame is
  // not found; with no table the result is nullptr.
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  }
  return nullptr;
}

// Encodes a 4 by 2 red image in the Qt format named; if Qt cannot write that format, the bytes
// come back empty.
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
  // Runs once for the whole suite, before any of its tests.
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  // A fresh directory for each test; every PDF a test prints is written under it.
  TempDir dir_;
};

TEST_F(DocumentObjectsPrintTest, LayoutShowsListsSymbolsEquationsTextBoxesAndMergedCells) {
  const auto document = LaidOut(RichQuestionDocx());
  const std::string text = document->toPlainText().toStdString();
  // The laid-out text must show list numbers and the bullet followed by a tab, symbols, the
  // equation as linear text, the text box's text, and the footnote's reference mark "1" right
  // after "Rates vary".
  for (const char* shown : {"1.\tFirst", "2.\tSecond", "•\tPoint", "Spread ±αβ", "a/b+x^2",
                            "Box text≥", "the rates page", "Rates vary1"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  }
  QTextTable* table = FirstTable(*document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
  // The cell at row 2 belongs to the row span of 2 that starts at row 1, so Qt returns that
  // spanning cell, whose row is 1.
  EXPECT_EQ(table->cellAt(2, 0).row(), 1);  // covered by the merged cell above
  EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "Tall");
  // The grid's widths, the table's lines, the heading's shading and a cell's own line.
  EXPECT_EQ(table->format().width(), QTextLength(QTextLength::FixedLength, 400));
  EXPECT_EQ(table->format().columnWidthConstraints(),
            QList<QTextLength>({QTextLength(QTextLength::FixedLength, 100),
                                QTextLength(QTextLength::FixedLength, 100),
                                QTextLength(QTextLength::FixedLength, 200)}));
  // Row 0, column 0 is the heading cell spanning columns 0 and 1.
  const QTextTableCellFormat heading = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_EQ(heading.background().color(), QColor(0xD9, 0xD9, 0xD9));
  EXPECT_DOUBLE_EQ(heading.topBorder(), 0.5);
  EXPECT_EQ(heading.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
  // Because the heading spans two columns, the cell at row 0, column 2 is the next cell in that
  // row.
  const QTextTableCellFormat c1 = table->cellAt(0, 2).format().toTableCellFormat();
  EXPECT_EQ(c1.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
  EXPECT_EQ(c1.bottomBorderBrush().color(), QColor(0xC0, 0, 0));
  EXPECT_EQ(c1.background().style(), Qt::NoBrush);
}

TEST_F(DocumentObjectsPrintTest, ATablePrintsAsWideAsItsGridOrTheTextAtMost) {
  // Grid widths are in twentieths of a point: 2000 gives two columns of 100 points, and 6000 gives
  // two of 300 points.
  for (int column : {2000, 6000}) {  // 200 points in all; 600, wider than the text's 432
    const std::string docx = corvane::testing::MakeDocx(
        "<w:tbl><w:tblPr><w:tblBorders>" + corvane::testing::TableBorders() +
        "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"" + std::to_string(column) +
        "\"/><w:gridCol w:w=\"" + std::to_string(column) + "\"/></w:tblGrid><w:tr>" +
        corvane::testing::Cell("A") + corvane::testing::Cell("B") + "</w:tr></w:tbl><w:p/>");
    const std::string pdf = dir_.File("table.pdf");
    Print(*LaidOut(docx), {kPdfPrinterName, pdf, "table", 1, true, PageGeometry{}});
    // "B" starts a column's width to the right of "A" (a document without page set-up has a text
    // 468 points wide).
    const std::string words = testing::CommandOutput("pdftotext -bbox '" + pdf + "' -");
    // Finds the word's closing text, then the last xMin before it (the one inside that word's own
    // tag), and parses the number after the six characters of xMin=". A word that is missing
    // yields -1, so the check fails.
    const auto left = [&](const std::string& word) {
      const auto at = words.find(">" + word + "</word>");
      const auto x = words.rfind("xMin=\"", at);
      return at == std::string::npos ? -1.0 : std::stod(words.substr(x + 6));
    };
    // The gap must be the column width, capped at half of the 468-point text: 2000 gives 100, and
    // 6000 gives 300 capped to 234, within a point.
    EXPECT_NEAR(left("B") - left("A"), std::min(column / 20.0, 234.0), 1) << column << words;
  }
}

TEST_F(DocumentObjectsPrintTest, PicturesPrintAtTheirSizeWhateverTheirFormat) {
  // A 64-byte buffer, all zeros except " EMF" at offset 40; the case below expects it to be drawn
  // as the framed box, not as an image of its own.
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
    // The chart comes second at 200 by 100, and the picture first at 100 by 50, whatever the
    // picture's bytes are.
    EXPECT_DOUBLE_EQ(pictures[1].width(), 200) << c.what;
    EXPECT_DOUBLE_EQ(pictures[1].height(), 100) << c.what;
    EXPECT_DOUBLE_EQ(pictures[0].width(), 100) << c.what;
    EXPECT_DOUBLE_EQ(pictures[0].height(), 50) << c.what;
    // The image is fetched from the document's resources under the picture's name; its pixel size
    // is what will be drawn.
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    EXPECT_EQ(image.size(), c.drawn) << c.what;
  }
}

TEST_F(DocumentObjectsPrintTest, PdfDrawsPicturesAtTheirSizeCappedAtTheTextWidth) {
  struct Case {
    int width, height;  // the extents, in points
    // 96 pixels over 72 points (one inch) gives 96 ppi. 864 points is capped to the 6.5-inch text
    // width, and 96 / 6.5 ≈ 14.8 is listed as 15.
    const char* ppi;    // what pdfimages reports of a 96 by 48 pixel image drawn so
  } const cases[] = {
      {72, 36, "96"},    // one inch wide, as its extents say
      {864, 432, "15"},  // twelve inches: as wide as the text (6.5 inches) at most
  };
  for (const Case& c : cases) {
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    const std::string drawing =
        "<w:r><w:drawing xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "wordprocessingDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><wp:inline>"
        "<wp:extent cx=\"" +
        std::to_string(c.width * 12700) + "\" cy=\"" + std::to_string(c.height * 12700) +
        "\"/><wp:docPr id=\"1\" name=\"P\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
        "<a:blip r:embed=\"rIdImage\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>";
    // The PNG is added as the part word/media/image1.png, and the relationship rIdImage in the
    // document points the blip at it.
    const std::string docx = corvane::testing::WithParts(
        corvane::testing::MakeDocx(
            corvane::testing::RichParagraph(drawing), "",
            "<Relationship Id=\"rIdImage\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
            "Target=\"media/image1.png\"/>"),
        {{"word/media/image1.png", png.data().toStdString()}});
    const std::string pdf = dir_.File("picture.pdf");
    Print(*LaidOut(docx), {kPdfPrinterName, pdf, "picture", 1, true, PageGeometry{}});
    const std::string images = testing::CommandOutput("pdfimages -list '" + pdf + "'");
    // The line of the image: its x-ppi and y-ppi follow its object number and id.
    const auto line = images.find("    96    48  rgb");
    ASSERT_NE(line, std::string::npos) << images;
    const std::string row = images.substr(line, images.find('\n', line) - line);
    // The same value must appear twice, padded by spaces, because the x-ppi and y-ppi columns must
    // both equal the expected resolution.
    EXPECT_NE(row.find(std::string(" ") + c.ppi + "    " + c.ppi + " "), std::string::npos)
        << c.width << ": " << row;
  }
}

TEST_F(DocumentObjectsPrintTest, PdfHoldsThePictureAndTheFootnoteAtTheFootOfItsPage) {
  const auto document = LaidOut(RichQuestionDocx());
  const std::string pdf = dir_.File("question.pdf");
  Print(*document, {kPdfPrinterName, pdf, "question", 1, true, PageGeometry{}});
  const std::string images = testing::CommandOutput("pdfimages -list '" + pdf + "'");
  // The question's 4 by 2 picture must be embedded in the PDF at its own pixel size.
  EXPECT_NE(images.find("     4     2  rgb"), std::string::npos) << images;
  const std::string text = testing::PdfText(pdf);
  const auto note = text.find("Quoted yearly.");
  ASSERT_NE(note, std::string::npos) << text;
  // The reference's text comes before the note in the extracted text, so the note is printed after
  // the body's lines.
  EXPECT_LT(text.find("the rates page"), note);  // below the last line of the text
}

TEST_F(DocumentObjectsPrintTest, ATextBoxsTextStandsApartFromTheWordsAroundIt) {
  const auto box = [](const std::string& text) {
    // Puts the text inside a VML text box within a run of the paragraph.
    return "<w:r><w:pict xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:shape><v:textbox>"
           "<w:txbxContent><w:p><w:r><w:t>" +
           text + "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
  };
  const auto run = [](const std::string& text) {
    // xml:space="preserve" keeps the leading and trailing spaces in the run's text.
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
  };
  struct Case {
    std::string content;
    std::string text;
  } const cases[] = {
      {run("See") + box("Box") + run("below"), "See Box below"},
      {run("See ") + box("Box") + run(" below"), "See Box below"},
      {box("Box") + box("Two"), "Box Two"},
  };
  for (const Case& c : cases) {
    const auto document =
        LaidOut(corvane::testing::MakeDocx(corvane::testing::RichParagraph(c.content)));
    // The whole plain text is compared, so any extra space or line break fails the case.
    EXPECT_EQ(document->toPlainText().toStdString(), c.text);
  }
}

TEST_F(DocumentObjectsPrintTest, FootnotesPrintInTheDocumentsFont) {
  // The document defaults set Arial for ASCII and high-ANSI text, and the footnote part carries no
  // font of its own.
  const std::string docx = corvane::testing::WithParts(
      corvane::testing::MakeDocx(
          corvane::testing::FootnoteReference("Rates vary"),
          "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>"
          "</w:rPr></w:rPrDefault></w:docDefaults>",
          corvane::testing::kFootnotesRelationship),
      {{"word/footnotes.xml", corvane::testing::FootnotesXml(" Quoted yearly.")}});
  const std::string pdf = dir_.File("note.pdf");
  Print(*LaidOut(docx), {kPdfPrinterName, pdf, "note", 1, true, PageGeometry{}});
  ASSERT_NE(testing::PdfText(pdf).find("Quoted yearly."), std::string::npos);
  const std::string fonts = testing::CommandOutput("pdffonts '" + pdf + "'");
  // The note must be printed in the font used for Arial, expected to be LiberationSans. No font
  // whose name contains "Serif" may appear, so a serif fallback fails.
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Serif"), std::string::npos) << fonts;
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
    // Form feeds mark the end of each page, so the first one after the reference ends the
    // reference's page; with none, the page runs to the end of the text.
    const auto page_end = text.find('\f', text.find("Rates vary"));
    const std::string page = text.substr(0, page_end);
    // Keeps only the reference's page, starting just after the last form feed before its end.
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

TEST_F(DocumentObjectsPrintTest, RoomForAFootnoteLeavesNoPageEmpty) {
  // A note referred to near the foot of the first page, blank lines after it, and a question kept
  // whole that starts the second page; whatever the room for the note takes from the first page,
  // every page shows text.
  const std::string kept = "<w:keepNext/><w:keepLines/>";
  for (int before = 36; before <= 48; ++before) {
    std::string body;
    for (int k = 1; k <= before; ++k) {
      body +=
          corvane::testing::RichParagraph("<w:r><w:t>Line " + std::to_string(k) + "</w:t></w:r>");
    }
    // Two empty paragraphs follow the reference, giving blank lines that could be left alone on a
    // page.
    body += corvane::testing::FootnoteReference("Rates vary") + "<w:p/><w:p/>";
    for (int k = 1; k <= 6; ++k) {
      body += corvane::testing::RichParagraph(
          "<w:r><w:t>Question part " + std::to_string(k) + "</w:t></w:r>", k < 6 ? kept : "");
    }
    const std::string docx = corvane::testing::WithParts(
        corvane::testing::MakeDocx(body, "", corvane::testing::kFootnotesRelationship),
        {{"word/footnotes.xml", corvane::testing::FootnotesXml(" Quoted yearly.")}});
    const std::string pdf = dir_.File("blank" + std::to_string(before) + ".pdf");
    Print(*LaidOut(docx), {kPdfPrinterName, pdf, "notes", 1, true, PageGeometry{}});
    const std::string text = testing::PdfText(pdf);
    std::size_t start = 0;
    // Walks the text one page at a time between form feeds; each page must show some character
    // other than a space or newline.
    for (int page = 1; start < text.size(); ++page) {
      const std::size_t end = std::min(text.find('\f', start), text.size());
      const std::string shown = text.substr(start, end - start);
      // Only the trailing piece after the final form feed may be blank, and the walk stops there.
      if (end == text.size() && shown.find_first_not_of(" \n") == std::string::npos) break;
      EXPECT_NE(shown.find_first_not_of(" \n"), std::string::npos)
          << before << ": page " << page << " is empty\n"
          << text;
      start = end + 1;
    }
    // The question stays whole.
    const auto first = text.find("Question part 1"), last = text.find("Question part 6");
    ASSERT_NE(last, std::string::npos) << before;
    // No form feed may appear between part 1 and part 6, so the question prints on a single page.
    EXPECT_EQ(text.substr(first, last - first).find('\f'), std::string::npos) << before;
  }
}

}  // namespace
}  // namespace office::render
