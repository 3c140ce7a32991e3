// Fields through the object model: unlinking one by one and all at once, LINK updates through a
// fake link source, INCLUDETEXT, and Fields.Add.
#include "office/word/object_model/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>

#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/find.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/selection.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::Spelled;
using corvane::testing::TempDir;

class FakeLinkSource : public office::LinkSource {
 public:
  std::map<std::string, std::string> cells;  // "file|item" -> text
  std::vector<LinkRequest> asked;
  LinkAnswer Resolve(const LinkRequest& request) override {
    asked.push_back(request);
    auto it = cells.find(request.file + "|" + request.item);
    if (it == cells.end()) return {std::nullopt, "no such workbook"};
    return {it->second, ""};
  }
};

std::string Field(const std::string& code, const std::string& result) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
         "xml:space=\"preserve\">" +
         code +
         "</w:instrText></w:r><w:r><w:fldChar "
         "w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:b/></w:rPr>"
         "<w:t>" +
         result + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::string Link(const std::string& path, const std::string& item, const std::string& result) {
  return Field(" LINK Excel.Sheet.8 \"" + path + "\" \"" + item + "\" \\a \\t ", result);
}

class FieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Options().UpdateLinksAtOpen(false);
    app.SetLinkSource(&source);
  }
  Document Open(const std::string& body) {
    return app.Documents().Open(
        dir.WriteFile("doc" + std::to_string(n++) + ".docx", MakeDocx(body)));
  }
  TempDir dir;
  Application app;
  FakeLinkSource source;
  int n = 0;
};

TEST_F(FieldsTest, UnlinkOneByOneWhileIteratingSkipsNone) {
  Document doc = Open("<w:p><w:r><w:t>a</w:t></w:r>" + Link("/x.xls", "S!R1C1", "1") +
                      Link("/x.xls", "S!R1C2", "2") + Field(" HYPERLINK \"http://x\" ", "site") +
                      Link("/x.xls", "S!R1C3", "3") + "</w:p>");
  ASSERT_EQ(doc.Fields().Count(), 4);
  int visited = 0;
  for (office::word::Field f : doc.Fields()) {
    ++visited;
    if (platform::AsciiLower(f.Code().Text()).find("hyperlink") == std::string::npos) f.Unlink();
  }
  EXPECT_EQ(visited, 4);
  EXPECT_EQ(doc.Fields().Count(), 1);
  EXPECT_EQ(doc.Fields().Item(1).Type(), field_type::kHyperlink);
  EXPECT_EQ(doc.Content().Text(), "a12site3\r");
  // The unlinked results keep their format.
  EXPECT_EQ(doc.Range(1, 2).Font().Bold(), true);
}

TEST_F(FieldsTest, UnlinkingItemOneAsOftenAsThereAreFieldsRemovesThemAll) {
  Document doc =
      Open("<w:p>" + Link("/x.xls", "S!R1C1", "1") + Link("/x.xls", "S!R1C2", "2") + "</w:p>");
  const long count = doc.Fields().Count();
  // Word's own index moves down as fields go: unlinking item 1 twice removes both.
  for (long k = 1; k <= count; ++k) doc.Fields().Item(1).Unlink();
  EXPECT_EQ(doc.Fields().Count(), 0);
  EXPECT_EQ(doc.Content().Text(), "12\r");
}

TEST_F(FieldsTest, UnlinkAllAtOnceTakesNestedAndHyperlinks) {
  Document doc = Open(
      "<w:p>" + Link("/x.xls", "S!R1C1", "1") + Field(" HYPERLINK \"http://x\" ", "site") +
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> IF </w:instrText></w:r>" +
      Field(" REF a ", "r") + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
      Link("/x.xls", "S!R2C2", "in") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
  ASSERT_EQ(doc.Fields().Count(), 5);
  doc.Fields().Unlink();
  EXPECT_EQ(doc.Fields().Count(), 0);
  EXPECT_EQ(doc.Content().Text(), "1sitein\r");
}

TEST_F(FieldsTest, LinkUpdateAsksTheSourceWithALocalPath) {
  source.cells["/home/t/tb/FIN/FIN.xls|FIN!R1C1"] = "12.50";
  Document doc = Open("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Q1\"/><w:r><w:t>x=</w:t></w:r>" +
                      Link("/home/t/tb\\\\FIN\\\\FIN.xls", "FIN!R1C1", "3") +
                      "<w:r><w:t>;</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>");
  EXPECT_EQ(doc.Fields().Update(), 0);
  ASSERT_EQ(source.asked.size(), 1u);
  EXPECT_EQ(source.asked[0].file, "/home/t/tb/FIN/FIN.xls");
  EXPECT_EQ(source.asked[0].program, "Excel.Sheet.8");
  EXPECT_EQ(doc.Fields().Item(1).Result().Text(), "12.50");
  EXPECT_EQ(doc.Content().Text(), "x=12.50;\r");
  EXPECT_EQ(doc.Bookmarks().Item("Q1").Range().Text(), "x=12.50;");
  EXPECT_EQ(doc.Fields().Item(1).Result().Font().Bold(), true);  // the result keeps its format
  EXPECT_FALSE(doc.Saved());
}

TEST_F(FieldsTest, UnresolvableLinkKeepsItsResultAndIsReported) {
  source.cells["/x.xls|S!R1C1"] = "10";
  Document doc = Open("<w:p>" + Link("/x.xls", "S!R1C1", "1") + Link("/gone.xls", "S!R1C1", "2") +
                      Link("/x.xls", "S!R9C9", "3") + "</w:p>");
  office::word::Fields fields = doc.Fields();
  EXPECT_TRUE(fields.LastUpdateFailures().empty());
  EXPECT_EQ(fields.Update(), 2);  // the index of the first field that failed
  EXPECT_EQ(doc.Content().Text(), "1023\r");
  // Each failed field with the source's own reason.
  ASSERT_EQ(fields.LastUpdateFailures().size(), 2u);
  EXPECT_EQ(fields.LastUpdateFailures()[0].index, 2);
  EXPECT_EQ(fields.LastUpdateFailures()[0].reason, "no such workbook");
  EXPECT_EQ(fields.LastUpdateFailures()[1].index, 3);
  // The failures belong to the document: a handle taken afterwards sees them too.
  EXPECT_EQ(doc.Fields().LastUpdateFailures().size(), 2u);
  EXPECT_FALSE(doc.Fields().Item(3).Update());
  EXPECT_TRUE(doc.Fields().Item(1).Update());
  // An update where all succeed leaves no failures from the one before.
  source.cells["/gone.xls|S!R1C1"] = "20";
  source.cells["/x.xls|S!R9C9"] = "30";
  EXPECT_EQ(fields.Update(), 0);
  EXPECT_TRUE(fields.LastUpdateFailures().empty());
  EXPECT_EQ(doc.Content().Text(), "102030\r");
}

// LINK fields nested thousands deep, each in the code of the one around it: those whose codes are
// as short as real links' are updated at open, the others are passed over there and reported by
// an update, without their codes being read.
TEST_F(FieldsTest, LinksNestedThousandsDeepAreUpdatedWhereTheirCodesAreThoseOfLinks) {
  source.cells["/x.xls|S!R1C1"] = "10";
  const int depth = 5000;
  std::string body = "<w:p>";
  for (int k = 0; k < depth; ++k) {
    body +=
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
        " LINK Excel.Sheet.8 \"/x.xls\" \"S!R1C1\" \\a </w:instrText></w:r>";
  }
  for (int k = 0; k < depth; ++k) {
    body +=
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>old</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  }
  app.Options().UpdateLinksAtOpen(true);
  Document doc = Open(body + "</w:p>");
  ASSERT_EQ(doc.Fields().Count(), depth);
  const std::size_t updated = source.asked.size();
  EXPECT_GT(updated, 0u);
  EXPECT_LT(updated, static_cast<std::size_t>(depth) / 10);
  EXPECT_EQ(doc.Fields().Item(depth).Result().Text(), "10");  // the innermost
  EXPECT_EQ(doc.Fields().Item(1).Result().Text(), "old");
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 1);
  const std::vector<FieldUpdateFailure>& failures = fields.LastUpdateFailures();
  EXPECT_GT(failures.size(), static_cast<std::size_t>(depth - depth / 10));
  EXPECT_TRUE(std::all_of(failures.begin(), failures.end(), [](const FieldUpdateFailure& f) {
    return f.reason == "The LINK field's code is too long.";
  }));
}

// An answer larger than a link's answer may be, from whatever source, leaves the result as it was.
TEST_F(FieldsTest, AnAnswerTooLargeForALinkKeepsTheResultAndIsReported) {
  source.cells["/x.xls|S!C1"] = std::string(kMaxLinkAnswerBytes + 1, '7');
  Document doc = Open("<w:p>" + Link("/x.xls", "S!C1", "1") + "</w:p>");
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 1);
  EXPECT_EQ(doc.Content().Text(), "1\r");
  ASSERT_EQ(fields.LastUpdateFailures().size(), 1u);
  EXPECT_EQ(fields.LastUpdateFailures()[0].reason, LinkItemTooLarge(source.asked.at(0)));
}

TEST_F(FieldsTest, WithoutLinkSourceEveryLinkFails) {
  app.SetLinkSource(nullptr);
  Document doc = Open("<w:p>" + Link("/x.xls", "S!R1C1", "1") + "</w:p>");
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 1);
  EXPECT_EQ(doc.Content().Text(), "1\r");
  ASSERT_EQ(fields.LastUpdateFailures().size(), 1u);
  EXPECT_NE(fields.LastUpdateFailures()[0].reason.find("link source"), std::string::npos);
}

TEST_F(FieldsTest, RangeFieldsAreThoseItTouches) {
  source.cells["/x.xls|S!R1C1"] = "A";
  source.cells["/x.xls|S!R1C2"] = "B";
  Document doc =
      Open("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Q\"/>" + Link("/x.xls", "S!R1C1", "1") +
           "<w:bookmarkEnd w:id=\"1\"/>" + Link("/x.xls", "S!R1C2", "2") + "</w:p>");
  office::word::Fields in_q = doc.Bookmarks().Item("Q").Range().Fields();
  EXPECT_EQ(in_q.Count(), 1);
  EXPECT_EQ(in_q.Update(), 0);
  EXPECT_EQ(doc.Content().Text(), "A2\r");
}

TEST_F(FieldsTest, ViewShowsCodesOrResults) {
  Document doc = Open("<w:p><w:r><w:t>a</w:t></w:r>" + Link("/x.xls", "S!R1C1", "7") + "</w:p>");
  EXPECT_EQ(doc.Content().Text(), "a7\r");
  doc.ActiveWindow().View().ShowFieldCodes(true);
  EXPECT_EQ(doc.Content().Text(), "a\x13 LINK Excel.Sheet.8 \"/x.xls\" \"S!R1C1\" \\a \\t \x15\r");
}

TEST_F(FieldsTest, IncludeTextInsertsTheBookmarkOfAFile) {
  const std::string bank = dir.WriteFile(
      "bank.docx",
      MakeDocx(
          "<w:p><w:r><w:t>skip</w:t></w:r></w:p><w:p><w:bookmarkStart w:id=\"1\" w:name=\"AB12\"/>"
          "<w:r><w:rPr><w:i/></w:rPr><w:t>What is 2+2?</w:t></w:r></w:p>"
          "<w:p><w:r><w:t>A) 4</w:t></w:r></w:p><w:bookmarkEnd w:id=\"1\"/>"
          "<w:p><w:r><w:t>tail</w:t></w:r></w:p>"));
  Document doc = app.Documents().Add();
  std::string path;
  for (char c : bank)
    path += c == '/' ? std::string("\\\\") : std::string(1, c);  // a Windows-style code
  office::word::Field f =
      doc.Fields().Add(doc.Range(), field_type::kIncludeText, "\"" + path + "\" AB12 \\!");
  EXPECT_EQ(f.Type(), field_type::kIncludeText);
  EXPECT_EQ(f.Code().Text(), " INCLUDETEXT \"" + path + "\" AB12 \\! \\* MERGEFORMAT ");
  EXPECT_EQ(doc.Content().Text(), "What is 2+2?\rA) 4\r\r");
  const long result = f.Result().Start();
  EXPECT_EQ(doc.Range(result, result + 4).Font().Italic(), true);
  EXPECT_EQ(doc.Bookmarks().Count(), 0);

  office::word::Field missing =
      doc.Fields().Add(doc.Range(0, 0), field_type::kIncludeText, "\"" + bank + "\" NOPE");
  EXPECT_EQ(missing.Result().Text(), "Error! Bookmark not defined.");
  office::word::Field no_file =
      doc.Fields().Add(doc.Range(0, 0), field_type::kIncludeText, "\"/no/such.doc\" X");
  EXPECT_EQ(no_file.Result().Text(), "Error! Not a valid filename.");
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 1);
  // The reasons say more than the results: which file is missing, which bookmark.
  ASSERT_EQ(fields.LastUpdateFailures().size(), 2u);
  EXPECT_EQ(fields.LastUpdateFailures()[0].index, 1);
  EXPECT_NE(fields.LastUpdateFailures()[0].reason.find("/no/such.doc"), std::string::npos);
  EXPECT_EQ(fields.LastUpdateFailures()[1].index, 2);
  EXPECT_NE(fields.LastUpdateFailures()[1].reason.find("NOPE"), std::string::npos);
}

// The story spelled out (see Spelled) with each bookmark shown where it starts ("<X") and ends
// ("X>"; an empty one "<X>"), the live range "[" "]" and the selection "«" "»". At one position
// ends come before starts.
std::string Marked(const Document& doc, const office::word::Range& live) {
  const Story& s = doc.Content().Data()->model.story;
  const std::u32string text(s.Text());
  const Selection sel = doc.ActiveWindow().Selection();
  std::string out;
  for (long p = 0; p <= s.Length(); ++p) {
    std::vector<std::string> ends, starts;
    for (const BookmarkMark& b : s.Bookmarks()) {
      if (b.start == b.end) {
        if (b.start == p) starts.push_back("<" + b.name + ">");
        continue;
      }
      if (b.end == p) ends.push_back(b.name + ">");
      if (b.start == p) starts.push_back("<" + b.name);
    }
    std::sort(ends.begin(), ends.end());
    std::sort(starts.begin(), starts.end());
    for (const std::string& e : ends) out += e;
    if (live.End() == p) out += "]";
    if (sel.End() == p) out += "»";
    if (sel.Start() == p) out += "«";
    if (live.Start() == p) out += "[";
    for (const std::string& b : starts) out += b;
    if (p < s.Length()) out += Spelled(text.substr(static_cast<std::size_t>(p), 1));
  }
  return out;
}

// A paragraph "a" LINK "b" LINK "c" IF "d": the LINK results are bold; the IF field holds a REF
// field in its code and a LINK field as its result.
std::string FieldsWithNeighbours() {
  return "<w:p><w:r><w:t>a</w:t></w:r>" + Field(" LINK E x i1 ", "12") + "<w:r><w:t>b</w:t></w:r>" +
         Field(" LINK E x i2 ", "345") +
         "<w:r><w:t>c</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
         "<w:r><w:instrText xml:space=\"preserve\"> IF </w:instrText></w:r>" +
         Field(" REF r ", "r") + "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
         Field(" LINK E x i3 ", "in") +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>d</w:t></w:r></w:p>";
}

struct MarksCase {
  const char* what;
  std::function<void(Document&)> edit;
  const char* marked;  // the story and its marks afterwards
  const char* text;    // Range.Text of the whole story afterwards
  const char* bold;    // the characters in bold, in story order
};

void PrintTo(const MarksCase& c, std::ostream* out) {
  *out << c.what;
}

class FieldMarksTest : public FieldsTest, public ::testing::WithParamInterface<MarksCase> {};

// Updating and unlinking, whether field by field or all at once, move the bookmarks, live ranges
// and the selection around and inside the fields, and keep the results' formats.
TEST_P(FieldMarksTest, MarksMoveWithTheFields) {
  source.cells["x|i1"] = "9876";
  source.cells["x|i2"] = "0";
  source.cells["x|i3"] = "new";
  Document doc = Open(FieldsWithNeighbours());
  const auto fields = doc.Content().Data()->model.story.Fields();
  ASSERT_EQ(fields.size(), 5u);
  const FieldSpan f1 = fields[0], f2 = fields[1], outer = fields[2], ref = fields[3],
                  inner = fields[4];
  const struct {
    const char* name;
    long start, end;
  } marks[] = {
      {"A", f1.begin, f1.begin},          // before a field
      {"B", f1.begin + 2, f1.begin + 2},  // in its code
      {"C", f1.separator, f1.separator},  // at its separator
      {"D", f1.ResultStart(), f1.ResultStart()},
      {"E", f1.ResultStart() + 1, f1.ResultStart() + 1},  // inside its result
      {"F", f1.end, f1.end},                              // at its end mark
      {"G", f1.end + 1, f1.end + 1},                      // after it
      {"H", f1.ResultStart(), f1.ResultEnd()},            // its result
      {"I", f1.begin, f1.end + 1},                        // the whole field
      {"J", f1.ResultStart() + 1, f2.ResultStart() + 2},  // from one result into the next
      {"K", f1.separator, f1.separator + 1},              // its separator only
      {"L", f1.begin + 2, f1.ResultStart() + 1},          // from its code into its result
      {"M", f2.ResultEnd(), f2.end + 2},                  // its end mark and the text after it
      {"N", ref.ResultStart(), ref.ResultEnd()},          // a result inside a code
      {"O", outer.separator + 1, inner.ResultEnd()},  // a field in a result, to its result's end
      {"P", inner.ResultStart(), inner.ResultStart() + 1},
      {"Q", outer.ResultEnd(), outer.ResultEnd()},
  };
  for (const auto& m : marks) doc.Bookmarks().Add(m.name, doc.Range(m.start, m.end));
  const office::word::Range live = doc.Range(f1.ResultStart() + 1, inner.ResultStart() + 1);
  doc.Range(f2.ResultStart() + 1, f2.ResultEnd()).Select();

  GetParam().edit(doc);

  EXPECT_EQ(Marked(doc, live), GetParam().marked);
  EXPECT_EQ(doc.Content().Text(), GetParam().text);
  // Every character keeps its format: the results bold, the text and codes around them not.
  std::string bold;
  for (long p = 0; p + 1 < doc.Content().End(); ++p) {
    const office::word::Range c = doc.Range(p, p + 1);
    if (c.Font().Bold() == true) bold += c.Text();
  }
  EXPECT_EQ(bold, GetParam().bold);
}

// What the updates show: a mark at a result's start stays there, one inside stays at its offset
// (or at the new result's end when that is shorter), one at the result's end follows the new end.
constexpr char kUpdated[] =
    "a<A><I{ <B><LLINK E x i1 <C><K|K><D><H9L>[<E><J876H><F>}I><G>b{ LINK E x i2 |0J>»«<M}cM>"
    "{ IF { REF r |<NrN>}|<O{ LINK E x i3 |<PnP>]ewO>}<Q>}d¶";
// What the unlinks show: marks inside a removed code or on a separator go; the others close up
// on the result that stays.
constexpr char kUnlinked[] = "a<A><D><H<I<L1L>[<E><J2H>I><F><G>b3«4J>5»<McM><O<PiP>]nO><Q>d¶";

INSTANTIATE_TEST_SUITE_P(
    Edits, FieldMarksTest,
    ::testing::Values(MarksCase{"Fields.Update",
                                [](Document& d) { EXPECT_EQ(d.Fields().Update(), 0); }, kUpdated,
                                "a9876b0cnewd\r", "98760rnew"},
                      MarksCase{"Field.Update one by one",
                                [](Document& d) {
                                  for (office::word::Field f : d.Fields()) f.Update();
                                },
                                kUpdated, "a9876b0cnewd\r", "98760rnew"},
                      MarksCase{"Range.Fields.Update",
                                [](Document& d) { EXPECT_EQ(d.Content().Fields().Update(), 0); },
                                kUpdated, "a9876b0cnewd\r", "98760rnew"},
                      MarksCase{"Fields.Unlink", [](Document& d) { d.Fields().Unlink(); },
                                kUnlinked, "a12b345cind\r", "12345in"},
                      MarksCase{"Field.Unlink while iterating",
                                [](Document& d) {
                                  for (office::word::Field f : d.Fields()) f.Unlink();
                                },
                                kUnlinked, "a12b345cind\r", "12345in"},
                      MarksCase{"Fields.Item(1).Unlink until none is left",
                                [](Document& d) {
                                  while (d.Fields().Count() > 0) d.Fields().Item(1).Unlink();
                                },
                                kUnlinked, "a12b345cind\r", "12345in"},
                      MarksCase{"Range.Fields.Unlink, then the rest",
                                [](Document& d) {
                                  d.Bookmarks().Item("M").Range().Fields().Unlink();
                                  d.Content().Fields().Unlink();
                                },
                                kUnlinked, "a12b345cind\r", "12345in"}));

TEST_F(FieldsTest, HyperlinkAndEmbedStayAsTheyAre) {
  Document doc = Open("<w:p>" + Field(" HYPERLINK \"http://x\" ", "site") +
                      Field(" EMBED Equation.3 ", "e") + "</w:p>");
  EXPECT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), "sitee\r");
  EXPECT_EQ(doc.Fields().Item(2).Type(), field_type::kEmbed);
}

TEST_F(FieldsTest, ItemOutOfRangeIs5941) {
  Document doc = app.Documents().Add();
  try {
    doc.Fields().Item(1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), office::err::kBookmarkMissing);
  }
}

// A Find run on a field's code range (with codes shown) replaces inside that code only: not in
// the text around it, not in its result, not in the next field's code; the field stays whole when
// the code grows or shrinks, and updates from the path it now names.
TEST_F(FieldsTest, ReplacingInsideACodeRangeStaysInThatCodeAndKeepsTheField) {
  source.cells["/new/longer folder/x.xls|S!R1C1"] = "10";
  source.cells["/n/x.xls|S!R1C2"] = "20";
  Document doc =
      Open("<w:p><w:r><w:t>/old/x.xls </w:t></w:r>" + Link("/old/x.xls", "S!R1C1", "/old/") +
           Link("/old/x.xls", "S!R1C2", "2") + "<w:r><w:t> /old/</w:t></w:r></w:p>");
  app.ActiveWindow().View().ShowFieldCodes(true);
  struct Edit {
    long field;
    std::string to;
  };
  for (const Edit& edit : {Edit{1, "/new/longer folder/"}, Edit{2, "/n/"}}) {
    Find find = doc.Fields().Item(edit.field).Code().Find();
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    find.Text("/OLD/");
    find.Replacement().Text(edit.to);
    find.Forward(true);
    find.MatchCase(false);
    FindExecuteArgs all;
    all.replace = ReplaceMode::kAll;
    EXPECT_TRUE(find.Execute(all));
  }
  ASSERT_EQ(doc.Fields().Count(), 2);
  EXPECT_EQ(doc.Fields().Item(1).Code().Text(),
            " LINK Excel.Sheet.8 \"/new/longer folder/x.xls\" \"S!R1C1\" \\a \\t ");
  EXPECT_EQ(doc.Fields().Item(2).Code().Text(),
            " LINK Excel.Sheet.8 \"/n/x.xls\" \"S!R1C2\" \\a \\t ");
  app.ActiveWindow().View().ShowFieldCodes(false);
  EXPECT_EQ(doc.Content().Text(), "/old/x.xls /old/2 /old/\r");
  EXPECT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), "/old/x.xls 1020 /old/\r");
}

}  // namespace
}  // namespace office::word
