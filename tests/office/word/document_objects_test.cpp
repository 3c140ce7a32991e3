// What a question's pictures, lists, notes, tables with merged cells, equations, text boxes, links
// and symbols become in the web-page and RTF writers, and the pieces they share: the Symbol font's
// characters, list numbers, equations as linear text and MathML, image formats.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "office/word/files/docx_reader.h"
#include "office/word/files/embedded_content.h"
#include "office/word/files/html_writer.h"
#include "office/word/files/list_numbering.h"
#include "office/word/files/omml.h"
#include "office/word/files/rtf_writer.h"
#include "office/word/files/symbol_font.h"
#include "office/word/object_model/application.h"
#include "office/word/rich_question_docx.h"
#include "platform/file_io.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::RichQuestionDocx;
using corvane::testing::TempDir;

bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

std::string Utf8(char32_t c) {
  std::string out;
  platform::AppendUtf8(out, c);
  return out;
}

TEST(DocumentObjectsTest, SymbolFontCharactersAreTheUnicodeOnesTheyStandFor) {
  struct Case {
    char32_t code;
    char32_t shown;
  } const cases[] = {{0xF0B1, U'±'}, {0xF061, U'α'}, {0xF053, U'Σ'}, {0xF0B7, U'•'}, {0xF0A3, U'≤'},
                     {0xF0D6, U'√'}, {0x61, U'α'},   {0xF080, 0},    {0xF01F, 0},    {0x1F, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(SymbolFontCharacter(c.code), c.shown) << std::hex << static_cast<unsigned>(c.code);
  }
}

TEST(DocumentObjectsTest, TextShowsTheSymbolFontsCharactersWhereItsFontIsTheSymbolFont) {
  // An ASCII character is drawn in the run's ascii font, others in its high-ANSI font (the ascii
  // font when it names none); a private-use character in either.
  struct Case {
    char32_t c;
    const char* ascii;
    const char* hansi;
    char32_t shown;
  } const cases[] = {
      {U'b', "Symbol", "", U'β'},
      {U'b', "symbol", "Times New Roman", U'β'},
      {U'b', "Times New Roman", "Symbol", U'b'},
      {0xB3, "Symbol", "", U'≥'},
      {0xB3, "Symbol", "Times New Roman", 0xB3},
      {0xB3, "Arial", "Symbol", U'≥'},
      {0xF0B1, "symbol", "", U'±'},
      {0xF062, "Arial", "Symbol", U'β'},
      {0xF0B1, "Wingdings", "", 0xF0B1},
      {0x80, "Symbol", "", 0x80},
      {U'β', "Symbol", "Symbol", U'β'},
      {U'\t', "Symbol", "", U'\t'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownCharacter(c.c, c.ascii, c.hansi), c.shown)
        << std::hex << static_cast<unsigned>(c.c) << " " << c.ascii << "/" << c.hansi;
  }
}

TEST(DocumentObjectsTest, SymbolFontLettersOfAStyleShowAsTheirCharactersInWebPagesAndRtf) {
  // "b" in a character style set in the Symbol font, as older testbanks write beta.
  const DocumentModel model = ReadDocx(corvane::testing::MakeDocx(
      "<w:p><w:r><w:t xml:space=\"preserve\">Beta </w:t></w:r><w:r><w:rPr><w:rStyle "
      "w:val=\"Greek\"/></w:rPr><w:t>b</w:t></w:r></w:p>",
      "<w:style w:type=\"character\" w:styleId=\"Greek\"><w:name w:val=\"Greek\"/><w:rPr>"
      "<w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:style>"));
  const std::string html = WriteHtml(model, "q");
  EXPECT_TRUE(Has(html, "Beta " + Utf8(U'β') + "</span>")) << html;
  EXPECT_FALSE(Has(html, "'Symbol'"));
  const std::string rtf = WriteRtf(model);
  EXPECT_TRUE(Has(rtf, " \\u946?}")) << rtf;
  EXPECT_FALSE(Has(rtf, "Symbol;"));
}

TEST(DocumentObjectsTest, ListNumbersInEachFormat) {
  struct Case {
    long long number;
    const char* format;
    const char* text;
  } const cases[] = {{3, "decimal", "3"},
                     {27, "lowerLetter", "aa"},
                     {2, "upperLetter", "B"},
                     {14, "lowerRoman", "xiv"},
                     {1994, "upperRoman", "MCMXCIV"},
                     {7, "decimalZero", "07"},
                     {4, "bullet", ""},
                     {4, "none", ""},
                     // Letters and Roman numerals would grow with the number: digits instead.
                     {32767, "upperRoman", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMDCCLXVII"},
                     {32768, "lowerLetter", "32768"},
                     {2147483648, "upperRoman", "2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(FormatListNumber(c.number, c.format), c.text) << c.format;
}

// A list that starts at the largest start a level may hold, and repeats its counter in its text.
TEST(DocumentObjectsTest, ListCountersGoOnPastTheLargestStartAndLabelsAreBounded) {
  std::string repeated;  // the counter a thousand times
  for (int i = 0; i < 1000; ++i) repeated += "%1";
  struct Case {
    std::string format;
    std::string level_text;
    std::vector<std::string> labels;  // of the three paragraphs; none: the label is cut
  } const cases[] = {
      {"decimal", "%1.", {"2147483647.", "2147483648.", "2147483649."}},
      {"lowerLetter", "(%1)", {"(2147483647)", "(2147483648)", "(2147483649)"}},
      {"decimal", repeated, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level_text.substr(0, 10));
    const std::string numbering =
        std::string("<w:numbering ") + corvane::testing::kWordNs +
        "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start "
        "w:val=\"2147483647\"/><w:numFmt w:val=\"" +
        c.format + "\"/><w:lvlText w:val=\"" + c.level_text +
        "\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>"
        "</w:num></w:numbering>";
    std::string body;
    for (int i = 0; i < 3; ++i) {
      body +=
          "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"
          "</w:pPr><w:r><w:t>Item</w:t></w:r></w:p>";
    }
    const DocumentModel model = ReadDocx(corvane::testing::MakeDocxWith(
        std::string("<w:document ") + corvane::testing::kWordNs + "><w:body>" + body +
            "</w:body></w:document>",
        {{"word/numbering.xml",
          "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml", numbering,
          "numbering", "rId9"}}));
    ListNumbering lists(model);
    std::vector<std::string> labels;
    const std::u32string_view text = model.story.Text();
    for (long mark = 0; mark < static_cast<long>(text.size()); ++mark) {
      if (text[static_cast<std::size_t>(mark)] == U'\r') labels.push_back(lists.Next(mark).text);
    }
    ASSERT_EQ(labels.size(), 3u);
    if (!c.labels.empty()) {
      EXPECT_EQ(labels, c.labels);
      continue;
    }
    // The counter repeated: as many whole numbers as the bound holds, and their start.
    EXPECT_EQ(labels[0].size(), kMaxListLabel);
    EXPECT_EQ(labels[0].substr(0, 20), "21474836472147483647");
    EXPECT_EQ(labels[2].substr(0, 20), "21474836492147483649");
    EXPECT_LT(WriteHtml(model, "q").size(), 10'000u) << "the web copy stays small";
  }
}

TEST(DocumentObjectsTest, EquationsAsLinearTextAndMathMl) {
  const std::string m = "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";
  auto run = [](const std::string& t) { return "<m:r><m:t>" + t + "</m:t></m:r>"; };
  struct Case {
    std::string content;
    std::string linear;
    std::string mathml;
  } const cases[] = {
      {"<m:f><m:num>" + run("a+b") + "</m:num><m:den>" + run("2") + "</m:den></m:f>", "(a+b)/2",
       "<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mrow><mn>2</mn></mrow></mfrac>"},
      {"<m:sSub><m:e>" + run("x") + "</m:e><m:sub>" + run("12") + "</m:sub></m:sSub>", "x_(12)",
       "<msub><mrow><mi>x</mi></mrow><mrow><mn>12</mn></mrow></msub>"},
      {"<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>" + run("n") +
           "</m:e></m:rad>",
       "√(n)", "<msqrt><mrow><mi>n</mi></mrow></msqrt>"},
      {"<m:d><m:dPr><m:begChr m:val=\"[\"/><m:endChr m:val=\"]\"/></m:dPr><m:e>" + run("1") +
           "</m:e><m:e>" + run("2") + "</m:e></m:d>",
       "[1|2]", "<mo>[</mo><mrow><mn>1</mn></mrow><mo>|</mo><mrow><mn>2</mn></mrow><mo>]</mo>"},
      {"<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>" + run("t=1") + "</m:sub><m:sup>" +
           run("n") + "</m:sup><m:e>" + run("C") + "</m:e></m:nary>",
       "∑_(t=1)^n C", "<munderover><mo>∑</mo>"},
      // A run of letters names one quantity, set in italics as the equation sets letters; a
      // plain-text run is upright.
      {run("PVA=C") + "<m:sSub><m:e>" + run("r") + "</m:e><m:sub>" + run("t1") +
           "</m:sub></m:sSub>",
       "PVA=Cr_(t1)",
       "<mi mathvariant=\"italic\">PVA</mi><mo>=</mo><mi>C</mi><msub><mrow><mi>r</mi></mrow>"
       "<mrow><mi>t</mi><mn>1</mn></mrow></msub>"},
      {"<m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr><m:t>ln αβ</m:t></m:r>", "ln αβ",
       "<mi mathvariant=\"normal\">ln</mi><mi mathvariant=\"normal\">αβ</mi>"},
      // What MathML is not written for here shows its linear text.
      {"<m:acc><m:e>" + run("v") + "</m:e></m:acc>", "v", "<mtext>v</mtext>"},
  };
  for (const Case& c : cases) {
    const std::string omml = "<m:oMath " + m + ">" + c.content + "</m:oMath>";
    EXPECT_EQ(EquationLinearText(omml), c.linear) << c.content;
    const std::string mathml = EquationMathMl(omml);
    EXPECT_TRUE(mathml.starts_with("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">"))
        << mathml;
    EXPECT_TRUE(Has(mathml, c.mathml)) << mathml;
  }
  EXPECT_EQ(EquationLinearText("<m:oMath"), "");
  EXPECT_EQ(EquationMathMl("<m:oMath"), "");
}

TEST(DocumentObjectsTest, ImageFormatsAreToldByTheirBytes) {
  std::string emf(44, '\0');
  emf.replace(40, 4, " EMF");
  const std::pair<std::string, std::string> cases[] = {{corvane::testing::RedPng(), "image/png"},
                                                       {"\xFF\xD8\xFF\xE0", "image/jpeg"},
                                                       {"GIF89a", "image/gif"},
                                                       {"BM....", "image/bmp"},
                                                       {emf, "image/x-emf"},
                                                       {"\xD7\xCD\xC6\x9A", "image/x-wmf"},
                                                       {"<svg", ""}};
  for (const auto& [bytes, type] : cases) EXPECT_EQ(ImageContentType(bytes), type) << type;
}

TEST(DocumentObjectsTest, WebPageShowsEveryKindOfContent) {
  const DocumentModel model = ReadDocx(RichQuestionDocx());
  std::vector<std::string> omitted;
  const std::string html = WriteHtml(model, "q", omitted);
  // The picture is in the page, at its size.
  EXPECT_TRUE(Has(html, "<img src=\"data:image/png;base64,iVBORw0KGgo")) << html;
  EXPECT_TRUE(Has(html, "alt=\"Cash flows\" style=\"width:100pt;height:50pt;\""));
  // List numbers and the Symbol-font bullet.
  const auto first = html.find(">1. </span>"), second = html.find(">2. </span>");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, html.find("First"));
  EXPECT_LT(html.find("First"), second);
  EXPECT_LT(second, html.find("Second"));
  EXPECT_TRUE(Has(html, ">" + Utf8(U'•') + " </span>"));
  // Merged cells span, with the table's borders, the heading's shading and a cell's own line.
  const std::string single = "0.5pt solid #000;";
  EXPECT_TRUE(Has(html, "<td colspan=\"2\" style=\"border-top:" + single + "border-left:" + single +
                            "border-bottom:" + single + "border-right:" + single +
                            "background-color:#D9D9D9;width:200pt;\">"))
      << html;
  EXPECT_TRUE(
      Has(html, "border-bottom:2.25pt double #C00000;border-right:" + single + "width:200pt"));
  EXPECT_TRUE(Has(html, "<td rowspan=\"2\" style=\"border-top:" + single));
  // The footnote: a numbered reference linked to the note at the end, and back.
  EXPECT_TRUE(Has(html, "<sup><a href=\"#footnote-1\" id=\"footnote-1-ref\">1</a></sup>"));
  EXPECT_TRUE(
      Has(html, "<li id=\"footnote-1\" value=\"1\"> Quoted yearly. <a href=\"#footnote-1-ref\">"));
  // The equation as MathML, the text box's text, the link, the symbols.
  EXPECT_TRUE(Has(html, "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow><mfrac>"));
  EXPECT_TRUE(Has(html, "Box text" + Utf8(U'≥')));
  EXPECT_TRUE(Has(html, "<a href=\"https://example.org/rates\"><span"));
  EXPECT_TRUE(Has(html, "the rates page</span></a>"));
  // Symbols show as the Unicode characters, in a font that has them.
  EXPECT_TRUE(Has(html, "Spread " + Utf8(U'±') + Utf8(U'α') + Utf8(U'β')));
  EXPECT_FALSE(Has(html, "font-family:'Symbol'"));
  // The chart is the one thing the page cannot show, and it says so; a frame keeps its place.
  EXPECT_EQ(omitted, std::vector<std::string>{"a chart"});
  EXPECT_TRUE(Has(html, "<span class=\"frame\" style=\"width:200pt;height:100pt;\">chart</span>"));
}

TEST(DocumentObjectsTest, WebPageLinksLeadToPagesFilesAndPlacesButNeverToScripts) {
  struct Case {
    std::string code;
    std::string link;  // empty: the text shows without a link
  } const cases[] = {
      {" HYPERLINK \"https://example.org/a?b=1&amp;c=2\" ",
       "<a href=\"https://example.org/a?b=1&amp;c=2\">"},
      {" HYPERLINK \"rates.htm\" \\l \"q3\" ", "<a href=\"rates.htm#q3\">"},
      {" HYPERLINK \\l \"q3\" ", "<a href=\"#q3\">"},
      {" HYPERLINK \"mailto:teacher@example.org\" ", "<a href=\"mailto:teacher@example.org\">"},
      {" HYPERLINK \"javascript:alert(1)\" ", ""},
      {" HYPERLINK \" Java&#9;Script:alert(1)\" ", ""},
      {" HYPERLINK \"data:text/html,x\" ", ""},
  };
  for (const Case& c : cases) {
    const std::string body = "<w:p><w:fldSimple w:instr='" + c.code +
                             "'><w:r><w:t>see here</w:t></w:r></w:fldSimple></w:p>";
    const std::string html = WriteHtml(ReadDocx(corvane::testing::MakeDocx(body)), "q");
    EXPECT_TRUE(Has(html, "see here")) << c.code;
    if (c.link.empty()) {
      EXPECT_FALSE(Has(html, "<a ")) << c.code << html;
    } else {
      EXPECT_TRUE(Has(html, c.link)) << c.code << html;
      EXPECT_TRUE(Has(html, "see here</span></a>")) << c.code;
    }
  }
}

TEST(DocumentObjectsTest, RtfHoldsEveryKindOfContent) {
  const DocumentModel model = ReadDocx(RichQuestionDocx());
  std::vector<std::string> omitted;
  const std::string rtf = WriteRtf(model, omitted);
  // The picture at 100 x 50 points, its bytes in hexadecimal.
  EXPECT_TRUE(Has(rtf, "{\\pict\\pngblip\\picw133\\pich67\\picwgoal2000\\pichgoal1000\n89504e47"))
      << rtf;
  // The rows follow the grid: the wide cell ends where two columns do; the tall one spans rows.
  // Each cell draws the table's borders and its own line, the heading cell its shading.
  const std::string single = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10";
  EXPECT_TRUE(Has(rtf, "\\trowd\\trgaph108" + single +
                           "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\clcbpat"));
  EXPECT_TRUE(Has(rtf, "\\cellx4000" + single + "\\clbrdrb\\brdrdb\\brdrw10\\brdrcf"));
  EXPECT_TRUE(Has(rtf, "\\cellx8000\n"));
  EXPECT_TRUE(Has(rtf, "\\trowd\\trgaph108\\clvmgf" + single));
  EXPECT_TRUE(Has(rtf, "\\trowd\\trgaph108\\clvmrg" + single));
  // The footnote with its text; list numbers and bullet as text; symbols as Unicode.
  EXPECT_TRUE(Has(rtf, "{\\footnote\\pard\\plain{\\super\\chftn}  Quoted yearly.}"));
  EXPECT_TRUE(Has(rtf, " 1.\\tab }"));
  EXPECT_TRUE(Has(rtf, " \\u8226?\\tab }"));
  EXPECT_TRUE(Has(rtf, "\\u177?"));
  EXPECT_TRUE(Has(rtf, "\\u945?"));
  EXPECT_TRUE(Has(rtf, "\\u946?"));  // the ASCII "b" of a Symbol-font run
  // The equation's linear text and the text box's text.
  EXPECT_TRUE(Has(rtf, "a/b+x^2"));
  EXPECT_TRUE(Has(rtf, "Box text\\u8805?"));
  EXPECT_EQ(omitted, std::vector<std::string>{"a chart"});
}

TEST(DocumentObjectsTest, LibreOfficeReadsThePictureTableAndFootnoteOfTheRtf) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  std::vector<std::string> omitted;
  platform::WriteFileAtomically(dir.File("q.rtf"), WriteRtf(ReadDocx(RichQuestionDocx()), omitted));
  const std::string convert = "cd '" + dir.Path() + "' && " +
                              corvane::testing::Soffice(dir.File("lo")) +
                              " --convert-to docx q.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  const office::ZipParts parts = office::ReadZip(platform::ReadWholeFile(dir.File("q.docx")), 1);
  auto part = [&](const std::string& name) {
    for (const auto& [n, bytes] : parts) {
      if (n == name) return bytes;
    }
    return std::string();
  };
  EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                          [](const auto& p) { return p.first.starts_with("word/media/"); }));
  EXPECT_TRUE(Has(part("word/footnotes.xml"), "Quoted yearly."));
  const std::string document = part("word/document.xml");
  EXPECT_TRUE(Has(document, "w:gridSpan w:val=\"2\""));
  EXPECT_TRUE(Has(document, "w:vMerge w:val=\"restart\""));
  Application app;
  const std::string text = app.Documents().Open(dir.File("q.docx")).Content().Text();
  for (const std::string shown : {"Spread ±αβ", "a/b+x^2", "Box text", "1.\tFirst"}) {
    EXPECT_TRUE(Has(text, shown)) << shown << " in " << text;
  }
}

TEST(DocumentObjectsTest, WhatCannotBeWrittenIsNamedByTheSave) {
  TempDir dir;
  const std::string docx = dir.File("q.docx");
  platform::WriteFileAtomically(docx,
                                RichQuestionDocx(std::string("GIF89a") + std::string(20, '\0')));
  Application app;
  Document doc = app.Documents().Open(docx);
  doc.SaveAs(dir.File("q.rtf"), save_format::kRtf);
  // RTF holds no GIF picture.
  EXPECT_EQ(doc.LastSaveOmissions(),
            (std::vector<std::string>{"a picture (image/gif)", "a chart"}));
  doc.SaveAs(dir.File("q.htm"), save_format::kHtml);
  EXPECT_EQ(doc.LastSaveOmissions(), std::vector<std::string>{"a chart"});
  doc.SaveAs(dir.File("q2.docx"));
  EXPECT_TRUE(doc.LastSaveOmissions().empty());
  doc.Close(SaveOptions::kDoNotSaveChanges);
}

TEST(DocumentObjectsTest, AMissingImageShowsAsAFrameAndIsNamed) {
  // The package lacks the image part the drawing names.
  office::ZipParts parts = office::ReadZip(RichQuestionDocx(), 1);
  std::erase_if(parts, [](const auto& part) { return part.first == "word/media/image1.png"; });
  const DocumentModel model = ReadDocx(office::WriteZip(parts, 1));
  std::vector<std::string> omitted;
  const std::string html = WriteHtml(model, "q", omitted);
  EXPECT_TRUE(Has(html, "<span class=\"frame\" style=\"width:100pt;height:50pt;\">Cash flows"));
  EXPECT_EQ(omitted.front(),
            "a picture whose image is missing from the document, shown as an empty frame");
}

}  // namespace
}  // namespace office::word
