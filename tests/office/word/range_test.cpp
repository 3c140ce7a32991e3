// Ranges: Word's text, edits through ranges, fonts and paragraph formats read as Word reads them.
#include "office/word/object_model/range.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::TempDir;

// Open writes the body into a new .docx in the temp dir and opens it; the counter gives each call
// in a test its own file, r0.docx, r1.docx and so on.
class RangeTest : public ::testing::Test {
 protected:
  Document Open(const std::string& body) {
    return app.Documents().Open(dir.WriteFile("r" + std::to_string(n++) + ".docx", MakeDocx(body)));
  }
  TempDir dir;
  Application app;
  int n = 0;
};

TEST_F(RangeTest, TextShowsCellsAsWordDoes) {
  Document doc = Open(
      "<w:p><w:r><w:t>x</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></"
      "w:tc>"
      "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
  // A cell mark counts as one position though it reads as \r\a: "x", mark, "a", cell mark, "b",
  // cell mark, row end and the last paragraph mark end at 8, while the text has 11 characters.
  EXPECT_EQ(doc.Content().Text(), "x\ra\r\ab\r\a\r\a\r");
  EXPECT_EQ(doc.Content().End(), 8);
  // Five paragraphs: x, a, b, the row end and the empty paragraph after the table.
  EXPECT_EQ(doc.Paragraphs().Count(), 5);
  EXPECT_EQ(doc.Paragraphs().Item(2).Range().Text(), "a\r\a");
}

TEST_F(RangeTest, InsertAfterAndBeforeGrowTheRange) {
  Document doc = app.Documents().Add();
  Range r = doc.Range(0, 0);
  // r starts as an insertion point at 0; inserting at either end grows it over the new text, to
  // 0..6 after "middle" and 0..8 after both brackets.
  r.InsertAfter("middle");
  EXPECT_EQ(r.Text(), "middle");
  r.InsertBefore("<");
  r.InsertAfter(">");
  EXPECT_EQ(r.Text(), "<middle>");
  EXPECT_EQ(doc.Content().Text(), "<middle>\r");
  Range tail = doc.Range(8, 8);
  r.InsertBefore("12");  // text before another range moves it
  // tail sat at 8, just before the final mark, and moves by the two inserted characters.
  EXPECT_EQ(tail.Start(), 10);
  // Setting Text replaces all of r, by now "12<middle>", and the \r in the new text starts a
  // second paragraph.
  r.Text("new\rtext");
  EXPECT_EQ(doc.Content().Text(), "new\rtext\r");
  EXPECT_EQ(doc.Paragraphs().Count(), 2);
  // In "new\rtext\r" positions 1 to 6 hold "ew", the mark and "te", so deleting them also joins
  // the two paragraphs.
  doc.Range(1, 6).Delete();
  EXPECT_EQ(doc.Content().Text(), "nxt\r");
}

TEST_F(RangeTest, FontReadsMixedOverDifferentRuns) {
  Document doc = Open(
      "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"20\"/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:rPr><w:sz w:val=\"20\"/></w:rPr><w:t>plain</w:t></w:r></w:p>");
  // The runs cover 0 to 4 and 4 to 9; Bold differs, so it reads nullopt, while both sizes are
  // stored as 20 half-points and read 10.
  Font all = doc.Range(0, 9).Font();
  EXPECT_EQ(all.Bold(), std::nullopt);
  EXPECT_EQ(all.Size(), 10);
  EXPECT_EQ(doc.Range(0, 4).Font().Bold(), true);
  EXPECT_EQ(doc.Range(4, 9).Font().Bold(), false);
  doc.Range(4, 9).Font().Size(14).Name("Arial");
  // all was made before the edit and reads the document as it is now: sizes 10 and 14 differ, so
  // Size reads kUndefined and a mixed Name reads empty.
  EXPECT_EQ(all.Size(), kUndefined);
  EXPECT_EQ(all.Name(), "");
  // Setting a member over a mixed range sets it on every character, so it then reads one value.
  all.Bold(true);
  EXPECT_EQ(all.Bold(), true);
  // An insertion point reads the format of the text before it.
  EXPECT_EQ(doc.Range(6, 6).Font().Name(), "Arial");
}

TEST_F(RangeTest, TypedTextTakesTheFormatBeforeIt) {
  Document doc =
      Open("<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>it</w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>");
  // Text inserted at 2, right after the italic "it", takes that italic rather than the plain
  // format of "x" after it.
  doc.Range(2, 2).InsertAfter("AL");
  EXPECT_EQ(doc.Range(2, 4).Font().Italic(), true);
}

TEST_F(RangeTest, ParagraphFormatOverTheParagraphsTouched) {
  Document doc = Open(
      "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
      "<w:r><w:t>two</w:t></w:r></w:p><w:p><w:r><w:t>three</w:t></w:r></w:p>");
  // "one" and its mark fill 0 to 4, so 0 to 5 reaches into centered "two" and reads kUndefined; an
  // insertion point at 4 lies in "two" and reads 1, the centered value.
  EXPECT_EQ(doc.Range(0, 5).ParagraphFormat().Alignment(), kUndefined);
  EXPECT_EQ(doc.Range(4, 4).ParagraphFormat().Alignment(), 1);
  doc.Range(1, 5).ParagraphFormat().KeepWithNext(true).KeepTogether(
      true);  // paragraphs one and two
  EXPECT_EQ(doc.Paragraphs().Item(1).Format().KeepWithNext(), true);
  EXPECT_EQ(doc.Paragraphs().Item(2).Format().KeepTogether(), true);
  EXPECT_EQ(doc.Paragraphs().Item(3).Format().KeepWithNext(), false);
  EXPECT_EQ(doc.Range(0, 4).ParagraphFormat().KeepWithNext(), true);  // ends where two starts
  // A range that ends exactly where a paragraph starts does not touch that paragraph.
  EXPECT_EQ(doc.Range(0, 4).Paragraphs().Count(), 1);
}

TEST_F(RangeTest, HeadingsByStyleAndByOutlineLevel) {
  Document doc = Open(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>AB12 q</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>body</w:t></w:r></w:p><w:p><w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr></w:p>");
  // A Heading1 style reads level 1, a plain paragraph 10, and a stored outlineLvl of 2 reads 3,
  // one more than stored.
  EXPECT_EQ(doc.Paragraphs().Item(1).OutlineLevel(), 1);
  EXPECT_EQ(doc.Paragraphs().Item(2).OutlineLevel(), 10);
  EXPECT_EQ(doc.Paragraphs().Item(3).OutlineLevel(), 3);
}

// One member of a Font or a ParagraphFormat: how to set a value unlike a new document's, what it
// then reads, and how to read it as text ("mixed" for Word's mixed answer).
template <class Format>
struct Member {
  const char* name;
  // set takes the format object by value as Range returns it, and CheckMembers shows the change
  // landing on the range it came from.
  std::function<void(Format)> set;
  // Built with the same Shown overload that read uses, so both sides print numbers alike.
  std::string expected;
  std::function<std::string(const Format&)> read;
};

std::string Shown(std::optional<bool> v) {
  // nullopt is the mixed answer for an on-off member.
  return v ? (*v ? "true" : "false") : "mixed";
}
std::string Shown(double v) {
  // kUndefined is the mixed answer for a numeric member; other values print through
  // std::to_string, so 15.5 reads "15.500000".
  return v == kUndefined ? "mixed" : std::to_string(v);
}

const std::vector<Member<Font>>& FontMembers() {
  // Built once on first use; each value must differ from what a new document reads, which
  // CheckMembers asserts before setting it.
  static const std::vector<Member<Font>> members = {
      {"Size", [](Font f) { f.Size(15.5); }, Shown(15.5),
       [](const Font& f) { return Shown(f.Size()); }},
      {"Bold", [](Font f) { f.Bold(true); }, "true", [](const Font& f) { return Shown(f.Bold()); }},
      {"Italic", [](Font f) { f.Italic(true); }, "true",
       [](const Font& f) { return Shown(f.Italic()); }},
      {"StrikeThrough", [](Font f) { f.StrikeThrough(true); }, "true",
       [](const Font& f) { return Shown(f.StrikeThrough()); }},
      {"DoubleStrikeThrough", [](Font f) { f.DoubleStrikeThrough(true); }, "true",
       [](const Font& f) { return Shown(f.DoubleStrikeThrough()); }},
      {"Outline", [](Font f) { f.Outline(true); }, "true",
       [](const Font& f) { return Shown(f.Outline()); }},
      {"Emboss", [](Font f) { f.Emboss(true); }, "true",
       [](const Font& f) { return Shown(f.Emboss()); }},
      {"Shadow", [](Font f) { f.Shadow(true); }, "true",
       [](const Font& f) { return Shown(f.Shadow()); }},
      {"Hidden", [](Font f) { f.Hidden(true); }, "true",
       [](const Font& f) { return Shown(f.Hidden()); }},
      {"SmallCaps", [](Font f) { f.SmallCaps(true); }, "true",
       [](const Font& f) { return Shown(f.SmallCaps()); }},
      {"AllCaps", [](Font f) { f.AllCaps(true); }, "true",
       [](const Font& f) { return Shown(f.AllCaps()); }},
      {"Engrave", [](Font f) { f.Engrave(true); }, "true",
       [](const Font& f) { return Shown(f.Engrave()); }},
      {"Spacing", [](Font f) { f.Spacing(1.5); }, Shown(1.5),
       [](const Font& f) { return Shown(f.Spacing()); }},
      {"Position", [](Font f) { f.Position(-3); }, Shown(-3),
       [](const Font& f) { return Shown(f.Position()); }},
      {"Kerning", [](Font f) { f.Kerning(9); }, Shown(9),
       [](const Font& f) { return Shown(f.Kerning()); }},
  };
  return members;
}

using PF = ParagraphFormat;
const std::vector<Member<PF>>& ParagraphMembers() {
  // WidowControl is set to false, not true, because CheckMembers needs a value the new paragraph
  // does not already read.
  static const std::vector<Member<PF>> members = {
      {"LeftIndent", [](PF p) { p.LeftIndent(12.5); }, Shown(12.5),
       [](const PF& p) { return Shown(p.LeftIndent()); }},
      {"RightIndent", [](PF p) { p.RightIndent(7); }, Shown(7),
       [](const PF& p) { return Shown(p.RightIndent()); }},
      {"FirstLineIndent", [](PF p) { p.FirstLineIndent(-9); }, Shown(-9),
       [](const PF& p) { return Shown(p.FirstLineIndent()); }},
      {"CharacterUnitLeftIndent", [](PF p) { p.CharacterUnitLeftIndent(1.5); }, Shown(1.5),
       [](const PF& p) { return Shown(p.CharacterUnitLeftIndent()); }},
      {"CharacterUnitRightIndent", [](PF p) { p.CharacterUnitRightIndent(2.25); }, Shown(2.25),
       [](const PF& p) { return Shown(p.CharacterUnitRightIndent()); }},
      {"CharacterUnitFirstLineIndent", [](PF p) { p.CharacterUnitFirstLineIndent(0.5); },
       Shown(0.5), [](const PF& p) { return Shown(p.CharacterUnitFirstLineIndent()); }},
      {"SpaceBefore", [](PF p) { p.SpaceBefore(6); }, Shown(6),
       [](const PF& p) { return Shown(p.SpaceBefore()); }},
      {"SpaceAfter", [](PF p) { p.SpaceAfter(4); }, Shown(4),
       [](const PF& p) { return Shown(p.SpaceAfter()); }},
      {"LineUnitBefore", [](PF p) { p.LineUnitBefore(0.5); }, Shown(0.5),
       [](const PF& p) { return Shown(p.LineUnitBefore()); }},
      {"LineUnitAfter", [](PF p) { p.LineUnitAfter(1.25); }, Shown(1.25),
       [](const PF& p) { return Shown(p.LineUnitAfter()); }},
      {"LineSpacing", [](PF p) { p.LineSpacing(30); }, Shown(30),
       [](const PF& p) { return Shown(p.LineSpacing()); }},
      {"OutlineLevel", [](PF p) { p.OutlineLevel(3); }, Shown(3),
       [](const PF& p) { return Shown(p.OutlineLevel()); }},
      {"TextboxTightWrap", [](PF p) { p.TextboxTightWrap(2); }, Shown(2),
       [](const PF& p) { return Shown(p.TextboxTightWrap()); }},
      {"SpaceBeforeAuto", [](PF p) { p.SpaceBeforeAuto(true); }, "true",
       [](const PF& p) { return Shown(p.SpaceBeforeAuto()); }},
      {"SpaceAfterAuto", [](PF p) { p.SpaceAfterAuto(true); }, "true",
       [](const PF& p) { return Shown(p.SpaceAfterAuto()); }},
      {"KeepTogether", [](PF p) { p.KeepTogether(true); }, "true",
       [](const PF& p) { return Shown(p.KeepTogether()); }},
      {"KeepWithNext", [](PF p) { p.KeepWithNext(true); }, "true",
       [](const PF& p) { return Shown(p.KeepWithNext()); }},
      {"PageBreakBefore", [](PF p) { p.PageBreakBefore(true); }, "true",
       [](const PF& p) { return Shown(p.PageBreakBefore()); }},
      {"WidowControl", [](PF p) { p.WidowControl(false); }, "false",
       [](const PF& p) { return Shown(p.WidowControl()); }},
      {"NoLineNumber", [](PF p) { p.NoLineNumber(true); }, "true",
       [](const PF& p) { return Shown(p.NoLineNumber()); }},
      {"MirrorIndents", [](PF p) { p.MirrorIndents(true); }, "true",
       [](const PF& p) { return Shown(p.MirrorIndents()); }},
  };
  return members;
}

// Sets each member in turn on the first of two paragraphs of a new document: the member reads
// back what was set, every other member still reads as in the untouched paragraph, and over both
// paragraphs the member reads mixed.
template <class Format>
void CheckMembers(Application& app, const std::vector<Member<Format>>& members,
                  Format (Range::*format)() const) {
  for (const Member<Format>& m : members) {
    // A fresh document per member keeps one member's setting out of the next member's checks.
    Document doc = app.Documents().Add();
    // Inserting before the final mark gives "ab\rcd\r": 0 to 3 is the first paragraph with its
    // mark, 3 to 6 the second, 0 to 6 both.
    doc.Content().InsertBefore("ab\rcd");
    const Range first = doc.Range(0, 3), second = doc.Range(3, 6), both = doc.Range(0, 6);
    // Without this, a set that did nothing would still pass, since the value would already be
    // there.
    ASSERT_NE(m.read((second.*format)()), m.expected) << m.name << ": a new document has it";
    // (first.*format)() calls the given Range member on first, yielding its Font or
    // ParagraphFormat.
    m.set((first.*format)());
    EXPECT_EQ(m.read((first.*format)()), m.expected) << m.name;
    EXPECT_EQ(m.read((both.*format)()), "mixed") << m.name;
    for (const Member<Format>& other : members) {
      // Members are compared by address, so only the one just set is skipped.
      if (&other == &m) continue;
      EXPECT_EQ(other.read((first.*format)()), other.read((second.*format)()))
          << "setting " << m.name << " changed " << other.name;
    }
    doc.Close(SaveOptions::kDoNotSaveChanges);
  }
}

TEST_F(RangeTest, EachFontMemberSetsItselfOnlyAndReadsMixedOverDifferentText) {
  // &Range::Font is the member CheckMembers calls on each range to get the format it reads and
  // sets.
  CheckMembers(app, FontMembers(), &Range::Font);
}

TEST_F(RangeTest, EachParagraphFormatMemberSetsItselfOnlyAndReadsMixedOverDifferentParagraphs) {
  CheckMembers(app, ParagraphMembers(), &Range::ParagraphFormat);
}

TEST_F(RangeTest, RangesFollowEditsElsewhere) {
  Document doc = app.Documents().Add();
  doc.Content().InsertBefore("0123456789");
  Range r = doc.Range(4, 6);
  doc.Range(0, 2).Delete();
  // Deleting 0 to 2 moves r from 4..6 to 2..4, still over "45".
  EXPECT_EQ(r.Start(), 2);
  EXPECT_EQ(r.Text(), "45");
  doc.Range(3, 3).InsertAfter("x");  // inside: the range grows
  EXPECT_EQ(r.Text(), "4x5");
}

// A LINK field showing "42,500" with a bookmark X around its result, its start and end placed by
// the pieces given (each empty or a bookmark element) before and after the separator and the end.
std::string LinkWithBookmark(const std::string& in_code, const std::string& before_separator,
                             const std::string& after_separator, const std::string& before_end,
                             const std::string& after_end) {
  // The code is the LINK instruction, then in_code, then "\a "; the separator follows, the result
  // "42,500" lies between it and the end, with "x=" before the field and ";" after.
  return "<w:p><w:r><w:t>x=</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
         "<w:instrText xml:space=\"preserve\"> LINK Excel.Sheet.8 \"/b.xls\" \"S!R1C1\" "
         "</w:instrText>"
         "</w:r>" +
         in_code + "<w:r><w:instrText xml:space=\"preserve\">\\a </w:instrText></w:r>" +
         before_separator + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + after_separator +
         "<w:r><w:t>42,500</w:t></w:r>" + before_end +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + after_end +
         "<w:r><w:t>;</w:t></w:r></w:p>";
}

struct InsideFieldCase {
  const char* spans;  // what of the field the bookmark holds
  // Each piece is empty, kStart or kEnd, and LinkWithBookmark places it where its name says.
  std::string in_code, before_separator, after_separator, before_end, after_end;
  // What the bookmark's range must read.
  std::string text;
};

// GoogleTest prints a parameter through PrintTo, so a failing case is named by what the bookmark
// spans.
void PrintTo(const InsideFieldCase& c, std::ostream* out) {
  *out << "bookmark over " << c.spans;
}

class RangeInsideFieldTest : public RangeTest,
                             public ::testing::WithParamInterface<InsideFieldCase> {};

// A range that starts inside a field shows neither the field's separator nor its end mark.
TEST_P(RangeInsideFieldTest, TextShowsNoSeparatorOrEndMark) {
  const InsideFieldCase& c = GetParam();
  Document doc = Open(LinkWithBookmark(c.in_code, c.before_separator, c.after_separator,
                                       c.before_end, c.after_end));
  // A bookmark starting at the separator or later reads just the result; one starting in the code
  // also reads the code text "\a " after its start, yet never the separator or end mark.
  EXPECT_EQ(doc.Bookmarks().Item("X").Range().Text(), c.text);
  // The whole content shows only the result, never the code, whatever the bookmark spans.
  EXPECT_EQ(doc.Content().Text(), "x=42,500;\r");
}

// The shared id pairs the start with the end element, and the name is X.
const std::string kStart = "<w:bookmarkStart w:id=\"7\" w:name=\"X\"/>";
const std::string kEnd = "<w:bookmarkEnd w:id=\"7\"/>";

INSTANTIATE_TEST_SUITE_P(
    Bookmarks, RangeInsideFieldTest,
    ::testing::Values(
        InsideFieldCase{"the result and the end mark", "", "", kStart, "", kEnd, "42,500"},
        InsideFieldCase{"the result", "", "", kStart, kEnd, "", "42,500"},
        InsideFieldCase{"the separator and the result", "", kStart, "", kEnd, "", "42,500"},
        InsideFieldCase{"the separator, the result and the end mark", "", kStart, "", "", kEnd,
                        "42,500"},
        InsideFieldCase{"the field from inside its code", kStart, "", "", "", kEnd, "\\a 42,500"}));

}  // namespace
}  // namespace office::word
