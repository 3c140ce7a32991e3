// The .docx reader: small literal packages and what the model must hold after reading them.
#include "office/word/files/docx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "office/common/zip_package.h"
#include "office/word/docx_builder.h"
#include "platform/error.h"
#include "support/package_bytes.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::Repeated;
using corvane::testing::Spelled;
using corvane::testing::WithParts;

TEST(DocxReaderTest, RunsAndTheirProperties) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p><w:r><w:t xml:space=\"preserve\">Plain </w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b/><w:i/><w:sz w:val=\"28\"/>"
      "<w:u w:val=\"double\"/><w:strike/><w:smallCaps/><w:caps w:val=\"0\"/><w:color "
      "w:val=\"FF0000\"/>"
      "<w:vertAlign w:val=\"superscript\"/><w:lang w:val=\"en-US\"/></w:rPr><w:t>Rich</w:t></w:r>"
      "<w:r><w:tab/><w:t>x</w:t><w:br/><w:t>y</w:t><w:br w:type=\"page\"/></w:r></w:p>"));
  EXPECT_EQ(Spelled(m.story.Text()), "Plain Rich→x↵y▼¶");
  const CharFormat& rich = m.story.CharFormatAt(6);
  EXPECT_EQ(rich.font_ascii, "Arial");
  EXPECT_EQ(rich.bold, true);
  EXPECT_EQ(rich.italic, true);
  EXPECT_EQ(rich.size, 14.0);
  EXPECT_EQ(rich.underline, Underline::kDouble);
  EXPECT_EQ(rich.strike, true);
  EXPECT_EQ(rich.small_caps, true);
  EXPECT_EQ(rich.all_caps, false);
  EXPECT_EQ(rich.color, 255);  // red, as Word numbers colours
  EXPECT_EQ(rich.vertical_align, VerticalAlign::kSuperscript);
  EXPECT_NE(rich.preserved.find("w:lang"), std::string::npos);
  EXPECT_EQ(m.story.CharFormatAt(0), CharFormat{});
}

TEST(DocxReaderTest, RunsAndParagraphsTakeTheirFirstPropertiesWhereverTheyStand) {
  const std::string cases[] = {
      "<w:p><w:r><w:t>a</w:t><w:rPr><w:b/></w:rPr></w:r></w:p>",
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:rPr><w:i/></w:rPr><w:t>a</w:t></w:r></w:p>",
      "<w:p><w:r><w:tab/><w:rPr><w:b/></w:rPr><w:t>a</w:t><w:rPr><w:i/></w:rPr></w:r></w:p>",
      "<w:p><w:r><w:t>a</w:t></w:r><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
      "<w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t></w:r></w:p>",
  };
  for (const std::string& body : cases) {
    const auto m = ReadDocx(MakeDocx(body));
    const CharFormat& last = m.story.CharFormatAt(m.story.Length() - 2);
    EXPECT_EQ(last.bold, true) << body;
    EXPECT_FALSE(last.italic) << body;
    const long mark = m.story.Length() - 1;
    const ParaFormat& para = m.story.ParaFormats().Get(m.story.ParaIdAt(mark));
    EXPECT_EQ(para.alignment, body.find("center") != std::string::npos
                                  ? std::optional<Alignment>(Alignment::kCenter)
                                  : std::nullopt)
        << body;
  }
}

TEST(DocxReaderTest, ParagraphProperties) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/><w:keepNext/><w:keepLines/><w:pageBreakBefore/>"
      "<w:widowControl w:val=\"0\"/><w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" "
      "w:pos=\"2880\"/></w:tabs>"
      "<w:spacing w:before=\"240\" w:after=\"120\" w:line=\"360\" w:lineRule=\"auto\"/>"
      "<w:ind w:left=\"720\" w:right=\"360\" w:hanging=\"360\"/><w:jc w:val=\"center\"/>"
      "<w:outlineLvl "
      "w:val=\"1\"/><w:rPr><w:vanish/></w:rPr></w:pPr><w:r><w:t>P</w:t></w:r></w:p>"));
  const ParaFormat& f = m.story.ParaFormats().Get(m.story.ParaIdAt(1));
  EXPECT_EQ(f.style, "Heading2");
  EXPECT_EQ(f.keep_with_next, true);
  EXPECT_EQ(f.keep_together, true);
  EXPECT_EQ(f.page_break_before, true);
  EXPECT_EQ(f.widow_control, false);
  ASSERT_TRUE(f.tabs);
  ASSERT_EQ(f.tabs->size(), 1u);
  EXPECT_EQ((*f.tabs)[0].position, 144.0);
  EXPECT_EQ((*f.tabs)[0].alignment, TabAlignment::kRight);
  EXPECT_EQ((*f.tabs)[0].leader, TabLeader::kDots);
  EXPECT_EQ(f.space_before, 12.0);
  EXPECT_EQ(f.space_after, 6.0);
  EXPECT_EQ(f.line_spacing_rule, LineSpacingRule::kOnePtFive);
  EXPECT_EQ(f.left_indent, 36.0);
  EXPECT_EQ(f.right_indent, 18.0);
  EXPECT_EQ(f.first_line_indent, -18.0);
  EXPECT_EQ(f.alignment, Alignment::kCenter);
  EXPECT_EQ(f.outline_level, 2);
  EXPECT_EQ(m.story.CharFormatAt(1).hidden, true);  // the paragraph mark's own format
}

TEST(DocxReaderTest, BookmarksAcrossRunsAndParagraphs) {
  const auto m = ReadDocx(
      MakeDocx("<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"AB12\"/>"
               "<w:r><w:t>cd</w:t></w:r><w:bookmarkStart w:id=\"1\" "
               "w:name=\"Inner\"/><w:r><w:t>ef</w:t></w:r>"
               "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:r><w:t>gh</w:t></w:r></w:p><w:bookmarkEnd "
               "w:id=\"0\"/>"
               "<w:p><w:r><w:t>ij</w:t></w:r></w:p>"));
  EXPECT_EQ(Spelled(m.story.Text()), "abcdef¶gh¶ij¶");
  const int ab = m.story.FindBookmark("ab12");
  ASSERT_GE(ab, 0);
  EXPECT_EQ(m.story.Bookmarks()[ab].start, 2);
  EXPECT_EQ(m.story.Bookmarks()[ab].end, 10);  // the second paragraph's mark included
  const int inner = m.story.FindBookmark("Inner");
  ASSERT_GE(inner, 0);
  EXPECT_EQ(m.story.Bookmarks()[inner].start, 4);
  EXPECT_EQ(m.story.Bookmarks()[inner].end, 6);
}

// The bookmarks come in the order their ends are read. Of several of one name, whatever its case,
// the first to end is kept; a start never ended, or an end never started, makes none; a start that
// reuses an open id takes its place.
TEST(DocxReaderTest, BookmarksInTheOrderTheyEndTheFirstOfANameKept) {
  const auto m = ReadDocx(
      MakeDocx("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Outer\"/><w:r><w:t>ab</w:t></w:r>"
               "<w:bookmarkStart w:id=\"2\" w:name=\"QQ\"/><w:r><w:t>cd</w:t></w:r>"
               "<w:bookmarkStart w:id=\"3\" w:name=\"qq\"/><w:bookmarkEnd w:id=\"3\"/>"
               "<w:bookmarkEnd w:id=\"2\"/><w:bookmarkStart w:id=\"4\" w:name=\"Open\"/>"
               "<w:bookmarkEnd w:id=\"9\"/><w:bookmarkStart w:id=\"5\" w:name=\"Lost\"/>"
               "<w:r><w:t>ef</w:t></w:r><w:bookmarkStart w:id=\"5\" w:name=\"Taken\"/>"
               "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:r><w:t>g</w:t></w:r>"
               "<w:bookmarkEnd w:id=\"5\"/></w:p>"));
  EXPECT_EQ(Spelled(m.story.Text()), "abcdef¶g¶");
  std::vector<std::tuple<std::string, long, long>> got;
  for (const BookmarkMark& b : m.story.Bookmarks()) got.emplace_back(b.name, b.start, b.end);
  const std::vector<std::tuple<std::string, long, long>> expected = {
      {"qq", 4, 4}, {"Outer", 0, 6}, {"Taken", 6, 8}};
  EXPECT_EQ(got, expected);
}

// A bookmark spanning paragraphs, as some LibreOffice versions export it: an empty or unclosed
// stub at its start and a second piece of the name ending at its true end, restarted in that
// paragraph. The pieces read as the one bookmark; pieces that are no such pair stay apart.
TEST(DocxReaderTest, BookmarkSplitIntoPiecesOfOneNameReadsWhole) {
  const auto bs = [](int id, const char* name) {
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>";
  };
  const auto be = [](int id) { return "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>"; };
  const auto p = [](const std::string& inside) { return "<w:p>" + inside + "</w:p>"; };
  const auto r = [](const char* text) { return std::string("<w:r><w:t>") + text + "</w:t></w:r>"; };
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::tuple<std::string, long, long>> expected;
  };
  // Paragraphs "Q1 h", "stem", "Q2 h", "end": starts at 0, 5, 10 and 15.
  const std::vector<Case> cases = {
      {"two questions, each from its heading to the next heading",
       p(bs(0, "Q1") + be(0) + r("Q1 h")) + p(r("stem")) +
           p(bs(1, "Q1") + bs(2, "Q2") + be(1) + be(2) + r("Q2 h")) +
           p(bs(3, "Q2") + be(3) + r("end")),
       {{"Q1", 0, 10}, {"Q2", 10, 15}}},
      {"an unclosed stub and a piece ending in the last paragraph's text",
       p(bs(0, "Q1") + r("Q1 h")) + p(r("stem")) + p(bs(1, "q1") + r("Q2") + be(1) + r(" h")) +
           p(r("end")),
       {{"Q1", 0, 12}}},
      {"a stub mid-paragraph and a piece at the same offset further on",
       p(r("Q1 ") + bs(0, "Q1") + be(0) + r("h")) + p(r("stem")) +
           p(r("Q2 ") + bs(1, "Q1") + be(1) + r("h")) + p(r("end")),
       {{"Q1", 3, 13}}},
      {"a whole bookmark and a later one of its name: the first kept",
       p(bs(0, "Q1") + r("Q1 h") + be(0)) + p(r("stem")) + p(bs(1, "Q1") + r("Q2 h") + be(1)) +
           p(r("end")),
       {{"Q1", 0, 4}}},
      {"an empty bookmark and an empty one of its name at the same place",
       p(bs(0, "Q1") + be(0) + bs(1, "Q1") + be(1) + r("Q1 h")) + p(r("end")),
       {{"Q1", 0, 0}}},
  };
  for (const Case& c : cases) {
    const auto m = ReadDocx(MakeDocx(c.body));
    std::vector<std::tuple<std::string, long, long>> got;
    for (const BookmarkMark& b : m.story.Bookmarks()) got.emplace_back(b.name, b.start, b.end);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(DocxReaderTest, ComplexSimpleAndNestedFields) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> LINK Excel.Sheet.8 \"C:\\\\t\\\\a.xls\" "
      "\"S!R1C1\" \\a \\t </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>42</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
      "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>7</w:t></w:r></w:fldSimple>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> IF </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> REF x </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:instrText> = 1 \"y\" "
      "</w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>y</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"));
  EXPECT_EQ(Spelled(m.story.Text()),
            "{ LINK Excel.Sheet.8 \"C:\\\\t\\\\a.xls\" \"S!R1C1\" \\a \\t |42}{ PAGE |7}{ IF { REF "
            "x |1} = 1 \"y\" |y}¶");
  ASSERT_EQ(m.story.Fields().size(), 4u);
  EXPECT_EQ(m.story.Fields()[2].begin,
            m.story.Fields()[3].begin - 5);  // the REF nests in the IF code
}

TEST(DocxReaderTest, HyperlinksBecomeHyperlinkFields) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p><w:hyperlink r:id=\"rIdH\"><w:r><w:t>site</w:t></w:r></w:hyperlink>"
      "<w:hyperlink w:anchor=\"AB12\"><w:r><w:t>here</w:t></w:r></w:hyperlink></w:p>",
      "",
      "<Relationship Id=\"rIdH\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
      "Target=\"http://example.org/a\" TargetMode=\"External\"/>"));
  EXPECT_EQ(Spelled(m.story.Text()),
            "{ HYPERLINK \"http://example.org/a\" |site}{ HYPERLINK \\l \"AB12\" |here}¶");
}

TEST(DocxReaderTest, HiddenTextByRunAndByStyle) {
  const auto m = ReadDocx(
      MakeDocx("<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:rStyle "
               "w:val=\"Secret\"/></w:rPr>"
               "<w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></w:p>"
               "<w:p><w:pPr><w:pStyle w:val=\"Answer\"/></w:pPr><w:r><w:t>d</w:t></w:r></w:p>",
               "<w:docDefaults><w:rPrDefault><w:rPr><w:sz "
               "w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
               "w:val=\"Normal\"/></w:style>"
               "<w:style w:type=\"character\" w:styleId=\"Secret\"><w:name "
               "w:val=\"Secret\"/><w:rPr><w:vanish/></w:rPr></w:style>"
               "<w:style w:type=\"paragraph\" w:styleId=\"Answer\"><w:name "
               "w:val=\"Answer\"/><w:basedOn w:val=\"Normal\"/>"
               "<w:rPr><w:vanish/></w:rPr></w:style>"));
  EXPECT_EQ(m.EffectiveRunAt(0).hidden, true);
  EXPECT_EQ(m.EffectiveRunAt(1).hidden, true);
  EXPECT_EQ(m.EffectiveRunAt(2).hidden, false);
  EXPECT_EQ(m.EffectiveRunAt(4).hidden, true);
  EXPECT_EQ(m.EffectiveRunAt(2).size, 11.0);
}

TEST(DocxReaderTest, TablesAsCellAndRowMarks) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p><w:r><w:t>before</w:t></w:r></w:p>"
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
      "w:w=\"2000\"/>"
      "<w:gridCol w:w=\"2000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" "
      "w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>a1</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>a2</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></"
      "w:tr>"
      "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p><w:r><w:t>d</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:t>after</w:t></w:r></w:p>"));
  EXPECT_EQ(Spelled(m.story.Text()), "before¶a1¶a2¤b¤¤¤d¤¤after¶");
  EXPECT_TRUE(m.story.IsCellMark(12));
  EXPECT_TRUE(m.story.IsRowMark(15));
  EXPECT_TRUE(m.story.ParaFormats().Get(m.story.ParaIdAt(9)).in_table);
  EXPECT_FALSE(m.story.ParaFormats().Get(m.story.ParaIdAt(6)).in_table);
  EXPECT_EQ(m.story.ParagraphCount(), 9);
  const auto& row = std::get<RowData>(m.story.Object(m.story.ObjectIdAt(15)));
  EXPECT_TRUE(row.starts_table);
  EXPECT_NE(row.grid_preserved.find("gridCol"), std::string::npos);
}

TEST(DocxReaderTest, SectionPageSetup) {
  const auto m = ReadDocx(MakeDocx(
      "<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\"/><w:type "
      "w:val=\"oddPage\"/>"
      "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"
      "<w:pgMar w:top=\"1000\" w:right=\"1100\" w:bottom=\"1200\" w:left=\"1300\" w:header=\"600\" "
      "w:footer=\"700\" w:gutter=\"100\"/><w:lnNumType w:countBy=\"5\" w:restart=\"continuous\"/>"
      "<w:vAlign w:val=\"center\"/><w:titlePg/></w:sectPr>"));
  const PageSetupData& p = m.page_setup;
  EXPECT_EQ(p.page_width, 792.0);
  EXPECT_EQ(p.page_height, 612.0);
  EXPECT_EQ(p.orientation, Orientation::kLandscape);
  EXPECT_EQ(p.top_margin, 50.0);
  EXPECT_EQ(p.right_margin, 55.0);
  EXPECT_EQ(p.bottom_margin, 60.0);
  EXPECT_EQ(p.left_margin, 65.0);
  EXPECT_EQ(p.header_distance, 30.0);
  EXPECT_EQ(p.footer_distance, 35.0);
  EXPECT_EQ(p.gutter, 5.0);
  EXPECT_EQ(p.section_start, SectionStart::kOddPage);
  EXPECT_EQ(p.vertical_alignment, VerticalAlignment::kCenter);
  EXPECT_TRUE(p.different_first_page);
  EXPECT_TRUE(p.line_numbering.active);
  EXPECT_EQ(p.line_numbering.count_by, 5);
  EXPECT_EQ(p.line_numbering.restart, LineNumberRestart::kContinuous);
  EXPECT_NE(p.preserved.find("headerReference"), std::string::npos);
}

TEST(DocxReaderTest, UnknownContentIsKeptAsObjects) {
  const auto m =
      ReadDocx(MakeDocx("<w:p><w:r><w:t>a</w:t></w:r><w:r><w:drawing><wp:inline "
                        "xmlns:wp=\"urn:x\"/></w:drawing></w:r>"
                        "<w:proofErr w:type=\"spellStart\"/><w:del w:id=\"1\" "
                        "w:author=\"x\"><w:r><w:delText>gone</w:delText></w:r></w:del>"
                        "</w:p><w:sdt><w:sdtContent><w:p><w:r><w:t>in "
                        "control</w:t></w:r></w:p></w:sdtContent></w:sdt>"
                        "<w:altChunk r:id=\"rIdA\"/>"));
  EXPECT_EQ(Spelled(m.story.Text()), "a##¶in control¶#¶");
  const auto& run = std::get<OpaqueObject>(m.story.Object(m.story.ObjectIdAt(1)));
  EXPECT_EQ(run.level, OpaqueObject::Level::kRun);
  EXPECT_NE(run.preserved.find("w:drawing"), std::string::npos);
  const auto& para = std::get<OpaqueObject>(m.story.Object(m.story.ObjectIdAt(2)));
  EXPECT_EQ(para.level, OpaqueObject::Level::kParagraph);
  const auto& block = std::get<OpaqueObject>(m.story.Object(m.story.ObjectIdAt(15)));
  EXPECT_EQ(block.level, OpaqueObject::Level::kBlock);
}

TEST(DocxReaderTest, ControlCharactersInTextAreNoMarks) {
  // Tabs stay tabs and other control characters become blanks, before and after characters
  // beyond ASCII; a malformed byte reads as U+FFFD. The longer texts have them anywhere in and
  // after blocks of 16 bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"a&#x7;b&#x13;c", "a b c¶"},
      {"\xC3\xA9\tx&#x7;y&#x15;", "\xC3\xA9→x y ¶"},
      {"a\tb\xE2\x82\xAC&#x14;\tc", "a→b\xE2\x82\xAC →c¶"},
      {"ab\xFF&#x13;", "ab\xEF\xBF\xBD ¶"},
      {"0123456789abcde&#x13;0123456789a&#x7;\tcde&#x7F;z", "0123456789abcde 0123456789a →cde z¶"},
      {"0123456789abcdef0123\xC3\xA9&#x15;x\t", "0123456789abcdef0123\xC3\xA9 x→¶"},
      {"0123456789abcdef0123456789abcde\xFF&#x14;",
       "0123456789abcdef0123456789abcde\xEF\xBF\xBD ¶"},
  };
  for (const auto& [text, spelled] : cases) {
    const auto m = ReadDocx(MakeDocx("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"));
    EXPECT_EQ(Spelled(m.story.Text()), spelled) << text;
    EXPECT_TRUE(m.story.Fields().empty()) << text;
  }
}

long FailureNumber(const std::string& bytes) {
  try {
    ReadDocx(bytes);
  } catch (const Error& e) {
    EXPECT_FALSE(e.Description().empty());
    return e.Number();
  }
  return 0;
}

TEST(DocxReaderTest, DamagedPackagesFailClearly) {
  EXPECT_EQ(FailureNumber("not a zip at all"), err::kFileCorrupt);
  const std::string good = MakeDocx("<w:p><w:r><w:t>text</w:t></w:r></w:p>");
  EXPECT_EQ(FailureNumber(good.substr(0, good.size() / 2)), err::kFileCorrupt);
  std::string flipped = good;
  flipped[flipped.size() / 3] = static_cast<char>(flipped[flipped.size() / 3] ^ 0x5A);
  const long n = FailureNumber(flipped);
  EXPECT_TRUE(n == 0 || n == err::kFileCorrupt);
  EXPECT_EQ(FailureNumber(WriteZip({{"a.txt", "x"}}, err::kFileCorrupt)), err::kFileCorrupt);
  EXPECT_EQ(
      FailureNumber(WriteZip({{"word/document.xml", "<w:document><w:body>"}}, err::kFileCorrupt)),
      err::kFileCorrupt);
  EXPECT_EQ(FailureNumber(WriteZip({{"word/document.xml", "<html/>"}}, err::kFileCorrupt)),
            err::kFileCorrupt);
}

TEST(DocxReaderTest, PackagesThatWouldCrashCostTooMuchOrLoseDataAreRefused) {
  const std::string settings_rel =
      "<Relationship Id=\"rIdT\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
      "Target=\"settings.xml\"/>";
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"100,000 nested content controls",
       MakeDocx(Repeated("<w:sdt><w:sdtContent>", 100'000) + "<w:p/>" +
                Repeated("</w:sdtContent></w:sdt>", 100'000)),
       "its document part nests elements more than 1000 levels deep"},
      {"a paragraph holding unknown elements nested 300,000 deep",
       MakeDocx("<w:p>" + Repeated("<x>", 300'000) + Repeated("</x>", 300'000) + "</w:p>"),
       "levels deep"},
      {"four million empty elements", MakeDocx(Repeated("<x/>", 4'000'000)),
       "word/document.xml holds more than 4000000 XML tags: it is too large"},
      {"a settings part that is no well-formed XML",
       WithParts(MakeDocx("<w:p/>", "", settings_rel),
                 {{"word/settings.xml", "<w:settings><w:mirrorMargins/>"}}),
       "settings part"},
      {"a content types part that is no well-formed XML",
       WithParts(MakeDocx("<w:p/>"), {{"[Content_Types].xml", "<Types><Default"}}),
       "its part [Content_Types].xml is no readable XML"},
      {"a relationships part of the document that is no well-formed XML",
       WithParts(MakeDocx("<w:p/>"), {{"word/_rels/document.xml.rels", "<Relationships>"}}),
       "its part word/_rels/document.xml.rels is no readable XML"},
      {"the document part twice",
       corvane::testing::RenameZipEntry(
           WithParts(MakeDocx("<w:p/>"), {{"word/documenX.xml", "<w:document/>"}}),
           "word/documenX.xml", "word/document.xml"),
       "word/document.xml twice"},
  };
  for (const Case& c : cases) {
    try {
      ReadDocx(c.bytes);
      ADD_FAILURE() << c.name << ": read without an error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), err::kFileCorrupt) << c.name;
      EXPECT_NE(e.Description().find(c.why), std::string::npos)
          << c.name << ": " << e.Description();
    }
  }
}

}  // namespace
}  // namespace office::word
