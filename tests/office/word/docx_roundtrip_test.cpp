// Round trips: a model with every modelled element, written as .docx and read back, is the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"
#include "office/word/docx_builder.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "office/word/same_document.h"
#include "platform/error.h"

namespace office::word {
namespace {

using corvane::testing::DescribeObject;
using corvane::testing::MakeDocx;
using corvane::testing::Spelled;

// Compares two models in stages: the text as Spelled renders it, then each position's run format,
// paragraph format at paragraph ends and object, then bookmarks, page setup, styles in order and
// the default run format.
void ExpectSameModel(const DocumentModel& a, const DocumentModel& b) {
  // ASSERT rather than EXPECT, so a text mismatch stops the test before the loop below reads
  // positions of b that a shorter story would not have.
  ASSERT_EQ(Spelled(a.story.Text()), Spelled(b.story.Text()));
  // Only a's length is used; once the texts are equal, b has the same length.
  for (long i = 0; i < a.story.Length(); ++i) {
    // Formats are compared through Key at each position, not through the format ids each story
    // stores.
    EXPECT_EQ(a.story.CharFormatAt(i).Key(), b.story.CharFormatAt(i).Key()) << "format at " << i;
    // Paragraph formats are checked only at paragraph-end characters, where the paragraph's id is
    // looked up.
    if (IsParagraphEnd(a.story.At(i))) {
      EXPECT_EQ(a.story.ParaFormats().Get(a.story.ParaIdAt(i)).Key(),
                b.story.ParaFormats().Get(b.story.ParaIdAt(i)).Key())
          << "paragraph format at " << i;
    }
    // Every position is described, including positions without an object, so an object that moves
    // or appears also fails.
    EXPECT_EQ(DescribeObject(a.story.Object(a.story.ObjectIdAt(i))),
              DescribeObject(b.story.Object(b.story.ObjectIdAt(i))))
        << "object at " << i;
  }
  // Bookmarks become sorted (name, start, end) tuples, so the order in which each story lists them
  // does not matter, but a duplicate must match a duplicate.
  auto marks = [](const Story& s) {
    std::vector<std::tuple<std::string, long, long>> v;
    for (const auto& m : s.Bookmarks()) v.emplace_back(m.name, m.start, m.end);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(marks(a.story), marks(b.story));
  EXPECT_EQ(a.page_setup, b.page_setup);
  // ASSERT keeps index k valid for b below. Styles are compared by position, so the same styles in
  // another order fail.
  ASSERT_EQ(a.styles.All().size(), b.styles.All().size());
  for (std::size_t k = 0; k < a.styles.All().size(); ++k) {
    EXPECT_EQ(a.styles.All()[k].id, b.styles.All()[k].id);
    EXPECT_EQ(a.styles.All()[k].run.Key(), b.styles.All()[k].run.Key());
    EXPECT_EQ(a.styles.All()[k].para.Key(), b.styles.All()[k].para.Key());
  }
  EXPECT_EQ(a.styles.DefaultRun().Key(), b.styles.DefaultRun().Key());
}

// Every element the model knows, in one package.
std::string EverythingDocx() {
  // The first argument is the document body and the second the styles content. It holds a heading
  // paragraph opening bookmark AB12, a paragraph with many paragraph and run properties and
  // breaks, a locked complex LINK field, a simple EMBED field, an inline drawing, an empty
  // bookmark, two tables with bookmark Cells spanning two cells, an altChunk and section
  // properties.
  return MakeDocx(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:keepNext/><w:outlineLvl w:val=\"0\"/></w:pPr>"
      "<w:bookmarkStart w:id=\"5\" w:name=\"AB12\"/><w:r><w:t>AB12 Heading</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:keepLines/><w:pageBreakBefore/><w:widowControl "
      "w:val=\"0\"/><w:suppressLineNumbers/>"
      "<w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"decimal\" w:leader=\"dot\" "
      "w:pos=\"4320\"/>"
      "<w:tab w:val=\"clear\" w:pos=\"1440\"/></w:tabs><w:suppressAutoHyphens/>"
      "<w:spacing w:before=\"120\" w:after=\"240\" w:line=\"300\" w:lineRule=\"exact\"/>"
      "<w:ind w:left=\"360\" w:right=\"180\" w:firstLine=\"720\"/><w:mirrorIndents/><w:jc "
      "w:val=\"both\"/>"
      "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr><w:rPr><w:b/></w:rPr></w:pPr>"
      "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"24\"/><w:b/><w:i/>"
      "<w:u w:val=\"single\" w:color=\"00FF00\"/><w:strike/><w:dstrike "
      "w:val=\"0\"/><w:vanish/><w:smallCaps/>"
      "<w:caps/><w:outline/><w:emboss/><w:shadow/><w:imprint/><w:color w:val=\"0000FF\"/>"
      "<w:vertAlign w:val=\"subscript\"/><w:spacing w:val=\"20\"/><w:position w:val=\"6\"/><w:kern "
      "w:val=\"28\"/>"
      "<w:w w:val=\"90\"/><w:effect w:val=\"sparkle\"/><w:lang w:val=\"fr-FR\"/></w:rPr>"
      "<w:t xml:space=\"preserve\"> {ANSWER: C} </w:t></w:r>"
      "<w:r><w:tab/><w:t>t</w:t><w:br/><w:br w:type=\"page\"/><w:br "
      "w:type=\"column\"/><w:noBreakHyphen/>"
      "<w:softHyphen/></w:r><w:bookmarkEnd w:id=\"5\"/>"
      "<w:r><w:fldChar w:fldCharType=\"begin\" w:fldLock=\"1\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> LINK Excel.Sheet.8 \"/t\\\\a.xls\" \"S!R1C1\" \\a "
      "\\t </w:instrText></w:r>"
      "<w:r><w:fldChar "
      "w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>3.5</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
      "<w:fldSimple w:instr=\" EMBED Equation.3 \"><w:r><w:t>e</w:t></w:r></w:fldSimple>"
      "<w:r><w:drawing><wp:inline xmlns:wp=\"urn:x\" distT=\"0\"/></w:drawing></w:r>"
      "<w:bookmarkStart w:id=\"6\" w:name=\"Empty\"/><w:bookmarkEnd w:id=\"6\"/></w:p>"
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
      "w:w=\"3000\"/>"
      "<w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:trPr><w:cantSplit/></w:trPr><w:tc><w:tcPr>"
      "<w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p><w:bookmarkStart w:id=\"7\" "
      "w:name=\"Cells\"/>"
      "<w:r><w:t>c1</w:t></w:r></w:p><w:p><w:r><w:t>c1b</w:t></w:r></w:p></w:tc><w:tc><w:p><w:pPr>"
      "<w:jc w:val=\"right\"/></w:pPr><w:r><w:t>c2</w:t></w:r><w:bookmarkEnd "
      "w:id=\"7\"/></w:p></w:tc></w:tr>"
      "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p><w:r><w:t>d</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tblGrid><w:gridCol "
      "w:w=\"500\"/></w:tblGrid>"
      "<w:tr><w:tc><w:p><w:r><w:t>second table</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:t>end</w:t></w:r></w:p><w:altChunk r:id=\"rIdA\"/>"
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
      "w:bottom=\"1440\" w:left=\"1800\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
      "<w:lnNumType w:countBy=\"1\"/><w:cols w:space=\"708\"/><w:vAlign "
      "w:val=\"bottom\"/><w:titlePg/>"
      "</w:sectPr>",
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\"/><w:sz "
      "w:val=\"24\"/></w:rPr>"
      "</w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/><w:qFormat/>"
      "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:pPr><w:keepNext/><w:outlineLvl "
      "w:val=\"0\"/></w:pPr><w:rPr><w:b/>"
      "<w:sz w:val=\"32\"/></w:rPr></w:style>");
}

// Two round trips: the first checks that reading survives writing, the second that what the writer
// emits reads back the same again.
TEST(DocxRoundTripTest, EverythingModelledSurvives) {
  const DocumentModel first = ReadDocx(EverythingDocx());
  // The two fields are the fldChar LINK field and the fldSimple EMBED field; the count guards
  // against the fixture losing either before the comparison.
  ASSERT_EQ(first.story.Fields().size(), 2u);
  const DocumentModel second = ReadDocx(WriteDocx(first));
  ExpectSameModel(first, second);
  const DocumentModel third = ReadDocx(WriteDocx(second));
  ExpectSameModel(second, third);
}

TEST(DocxRoundTripTest, EditsAndNewStylesSurvive) {
  DocumentModel m = ReadDocx(EverythingDocx());
  // The trailing carriage return makes the inserted text a paragraph of its own, 15 characters
  // long including its mark.
  m.story.InsertText(0, U"New first line\r", 0);
  // Positions 4 to 9 fall inside the inserted line.
  m.story.SetBookmark("Added", 4, 9);
  // After the 15 inserted characters, positions 30 to 34 lie in the fixture's own text.
  m.story.Delete(30, 34);
  CharFormat hidden;
  hidden.hidden = true;
  hidden.font_ascii = "Courier New";
  m.story.ApplyCharFormat(0, 3, hidden);
  ParaFormat centered;
  centered.alignment = Alignment::kCenter;
  // A single tab stop at 36 with centre alignment and a dash leader.
  centered.tabs = std::vector<TabStop>{{36, TabAlignment::kCenter, TabLeader::kDashes, false}};
  m.story.ApplyParaFormat(0, 1, centered);
  // The fixture's styles define Normal, so the pointer is not null here.
  StyleDefinition* normal = m.styles.FindById("Normal");
  normal->run.font_ascii = "Arial";
  normal->run.size = 12;
  normal->changed = true;
  // These page-setup fields are set to values the fixture's section properties do not give.
  m.page_setup.top_margin = 72;
  m.page_setup.odd_and_even_pages = true;
  m.page_setup.mirror_margins = true;
  const DocumentModel back = ReadDocx(WriteDocx(m));
  ExpectSameModel(m, back);
}

// Properties are made and read once per distinct format: runs and paragraphs that repeat a few
// formats in every combination must each keep their own.
TEST(DocxRoundTripTest, RepeatedFormatsEachKeepTheirOwnProperties) {
  // Built from an empty story rather than a read package, so every format comes from Intern below.
  DocumentModel m;
  Story& s = m.story;
  s.Reset();
  CharFormat plain, bold, hidden;
  bold.bold = true;
  hidden.hidden = true;
  hidden.font_ascii = "Arial";
  // The three interned run format ids, indexed by r and k below.
  const std::uint32_t runs[] = {s.CharFormats().Intern(plain), s.CharFormats().Intern(bold),
                                s.CharFormats().Intern(hidden)};
  ParaFormat centred, heading;
  centred.alignment = Alignment::kCenter;
  heading.style = "Heading1";
  const std::uint32_t paragraphs[] = {s.ParaFormats().Intern(ParaFormat{}),
                                      s.ParaFormats().Intern(centred),
                                      s.ParaFormats().Intern(heading)};
  // Each of 27 paragraphs gets three "ab" runs whose formats rotate with k + r, so every paragraph
  // holds all three. Its paragraph format is k % 3 and its mark's run format is (k / 3) % 3, so
  // all nine pairs occur three times each. For example, k = 5 gives heading with a bold mark.
  for (int k = 0; k < 27; ++k) {
    for (int r = 0; r < 3; ++r) {
      for (char32_t c : std::u32string(U"ab")) s.Append(c, runs[(k + r) % 3]);
    }
    // Every paragraph format with every mark format.
    s.Append(ch::kParagraph, runs[(k / 3) % 3], paragraphs[k % 3]);
  }
  // Finish comes after the last Append and before the story is written.
  s.Finish();
  const std::string bytes = WriteDocx(m);
  const DocumentModel back = ReadDocx(bytes);
  ExpectSameModel(m, back);
  // Writing the read-back model gives the same bytes, so the output depends only on the model's
  // content.
  EXPECT_EQ(WriteDocx(back), bytes);
}

// The document part is written as text, not printed from elements: it must be the text that
// printing its elements gives, whatever its characters, marks and bookmark names.
TEST(DocxRoundTripTest, TheDocumentPartIsWhatPrintingItsElementsGives) {
  DocumentModel edited = ReadDocx(EverythingDocx());
  // The text holds every XML-special character, a tab, a character outside the Basic Multilingual
  // Plane and two paragraph marks.
  edited.story.InsertText(0, U"a < b & c > \"d\" 'e'\t\u00BD\U0001F600\rfield-free line\r", 0);
  // A name made of XML-special characters, with an empty range at position 2.
  edited.story.SetBookmark("Q&<\"'>", 2, 2);
  edited.story.SetBookmark("Spanning", 0, 20);
  DocumentModel empty;
  // A default-constructed model is checked as well, covering a document part written for an empty
  // story.
  for (const DocumentModel* m : {&edited, &empty}) {
    const ZipParts parts = WriteDocxParts(*m);
    const auto main = std::find_if(parts.begin(), parts.end(),
                                   [](const auto& p) { return p.first == "word/document.xml"; });
    ASSERT_NE(main, parts.end());
    pugi::xml_document doc;
    // Parsing and reprinting must give back the written text byte for byte, so any escaping or
    // spacing the text writer does differently from PartXml fails here.
    ASSERT_TRUE(ooxml::ParseXml(doc, main->second));
    EXPECT_EQ(ooxml::PartXml(doc), main->second);
  }
}

// A model that was never read from a package must still get every part a package needs.
TEST(DocxRoundTripTest, NewDocumentPackageIsComplete) {
  DocumentModel m;
  m.story.InsertText(0, U"Hello", 0);
  const std::string bytes = WriteDocx(m);
  const auto parts = ReadZip(bytes, err::kFileCorrupt);
  std::vector<std::string> names;
  for (const auto& [n, b] : parts) names.push_back(n);
  // The content-types part must come first among the zip entries.
  EXPECT_EQ(names.front(), "[Content_Types].xml");
  for (const char* needed : {"_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/settings.xml", "word/_rels/document.xml.rels"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
  }
  const DocumentModel back = ReadDocx(bytes);
  ExpectSameModel(m, back);
}

// Every part of the fixture except document.xml, which is written anew from the model, must come
// out byte-identical. Found checks that no part is dropped; parts that appear only in the output
// are not checked.
TEST(DocxRoundTripTest, UnchangedPartsAreKeptAsLoaded) {
  const DocumentModel m = ReadDocx(EverythingDocx());
  const auto before = ReadZip(EverythingDocx(), err::kFileCorrupt);
  const auto after = ReadZip(WriteDocx(m), err::kFileCorrupt);
  for (const auto& [name, bytes] : before) {
    if (name == "word/document.xml") continue;
    bool found = false;
    for (const auto& [n, b] : after) {
      if (n == name) {
        found = true;
        EXPECT_EQ(b, bytes) << name;
      }
    }
    EXPECT_TRUE(found) << name;
  }
}

}  // namespace
}  // namespace office::word
