// The selection: Word's movement and word rules, typing and its format, GoTo, page estimates.
#include "office/word/object_model/selection.h"

#include <functional>

#include <gtest/gtest.h>

#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/page_setup.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/selection_fixture.h"
#include "platform/error.h"
#include "platform/utf8.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::Marked;
using corvane::testing::MarkedDocument;
using corvane::testing::TempDir;

// One table-driven movement case: the document before and after as marked text in the fixture's
// notation, and the action taken on the application's selection in between.
struct MoveCase {
  const char* name;
  const char* before;
  std::function<void(Selection)> act;
  const char* after;
};

// Passed as the last argument of a move, this makes the move shift one end of the selection and
// keep the other in place, rather than moving a collapsed point.
constexpr auto kExtend = Movement::kExtend;

TEST(SelectionMoveTest, WordsParagraphsAndTheStoryMoveAsInWord) {
  const MoveCase cases[] = {
      {"answer after the marker", "{ANSWER:| C}\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 2, kExtend); }, "{ANSWER:[ C]}\r"},
      {"answer after several blanks", "{ANSWER:|   B}x\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 2, kExtend); }, "{ANSWER:[   B]}x\r"},
      {"choice letter and its full stop", "|c. 14 apples\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 2, kExtend); }, "[c. ]14 apples\r"},
      {"word takes its trailing blanks", "|hello  world\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 1); }, "hello  |world\r"},
      {"punctuation is a word of its own", "|hello, world\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 2); }, "hello, |world\r"},
      {"digits and letters beyond ASCII are word characters", "|Größe 12ab.\r",
       [](Selection s) { s.MoveRight(Unit::kWord, 2, kExtend); }, "[Größe 12ab].\r"},
      {"the collapse of a found text is the first word moved", "[xlAddress]: FA!B3\r",
       [](Selection s) {
         // The found text "[xlAddress]" is selected, so the first of the two units is spent
         // collapsing to its end and the second takes ": ", leaving the point before "FA".
         s.MoveRight(Unit::kWord, 2);
         // Extending one word takes "FA" only, because "!" is punctuation and counts as a word of
         // its own.
         s.MoveRight(Unit::kWord, 1, kExtend);
       },
       "xlAddress: [FA]!B3\r"},
      {"a field is one character, and with its blanks one word", "",
       [](Selection s) {
         Document d = s.Document();
         d.Range(0, 0).InsertAfter("a  b");
         // The field goes in at position 1, between "a" and the two blanks, so the story reads
         // "a", the field, two blanks, "b".
         d.Fields().Add(d.Range(1, 1), field_type::kEmpty, "QUOTE 7", false);
         s.HomeKey(Unit::kStory);
         // Starting just after "a", one word to the right takes the field together with its
         // trailing blanks, and the count of 1 confirms it was a single unit.
         s.MoveRight(Unit::kCharacter, 1);
         EXPECT_EQ(s.MoveRight(Unit::kWord, 1, kExtend), 1);
         EXPECT_EQ(s.Fields().Count(), 1);
         EXPECT_EQ(s.Text(), "  ");
         s.Collapse(CollapseDirection::kEnd);
         s.MoveLeft(Unit::kCharacter, 1, kExtend);
         // Unlinking removes the field's character, so the expected marked text shows just the
         // plain characters, with the second blank selected.
         d.Fields().Unlink();
       },
       "a [ ]b\r"},
      {"a paragraph mark is a word", "|ab\rcd\r", [](Selection s) { s.MoveRight(Unit::kWord, 2); },
       "ab\r|cd\r"},
      {"left by words", "hello, world|\r", [](Selection s) { s.MoveLeft(Unit::kWord, 2); },
       "hello|, world\r"},
      {"left over blanks at a paragraph start", "a\r  |b\r",
       [](Selection s) { s.MoveLeft(Unit::kWord, 1); }, "a\r|  b\r"},
      {"right collapses a selection to its end", "a[bc]def\r",
       [](Selection s) { s.MoveRight(Unit::kCharacter, 1); }, "abc|def\r"},
      {"the collapse counts as one unit", "a[bc]def\r",
       [](Selection s) { s.MoveRight(Unit::kCharacter, 2); }, "abcd|ef\r"},
      {"left collapses a selection to its start", "a[bc]def\r",
       [](Selection s) { s.MoveLeft(Unit::kCharacter, 1); }, "a|bcdef\r"},
      {"extending left past the anchor", "ab|cd\r",
       [](Selection s) {
         // Extending right first moves the free end to 3, so the selection is [2, 3) with its
         // anchor at 2.
         s.MoveRight(Unit::kCharacter, 1, kExtend);
         // Two steps left carry the free end back past the anchor to 1, so the selection turns
         // into [1, 2).
         s.MoveLeft(Unit::kCharacter, 2, kExtend);
       },
       "a[b]cd\r"},
      {"no move past the final paragraph mark", "ab|\r",
       [](Selection s) { EXPECT_EQ(s.MoveRight(Unit::kCharacter, 1), 0); }, "ab|\r"},
      {"down to the next paragraph", "a|bc\rdef\r",
       [](Selection s) { s.MoveDown(Unit::kParagraph, 1); }, "abc\r|def\r"},
      {"down in the last paragraph goes to its end", "abc\rd|ef\r",
       [](Selection s) { s.MoveDown(Unit::kParagraph, 1); }, "abc\rdef|\r"},
      {"down extending from a found marker", "x [/\\]a b\rnext\r",
       [](Selection s) { s.MoveDown(Unit::kParagraph, 1, kExtend); }, "x [/\\a b\r]next\r"},
      {"up to the start of the paragraph, then the one before", "abc\rde|f\r",
       [](Selection s) { s.MoveUp(Unit::kParagraph, 2); }, "|abc\rdef\r"},
      {"up extending shrinks a bookmark by its last paragraph", "a\r[b\rc\r]d\r",
       [](Selection s) { s.MoveUp(Unit::kParagraph, 1, kExtend); }, "a\r[b\r]c\rd\r"},
      {"up extending from an insertion point takes the paragraph before", "1.\r|Q1 text\r",
       [](Selection s) { s.MoveUp(Unit::kParagraph, 1, kExtend); }, "[1.\r]Q1 text\r"},
      {"a line is a paragraph", "ab\rc|d\r", [](Selection s) { s.HomeKey(Unit::kLine); },
       "ab\r|cd\r"},
      {"end of line stops before the mark", "a|b\rcd\r",
       [](Selection s) { s.EndKey(Unit::kLine, kExtend); }, "a[b]\rcd\r"},
      {"end of story, extending, takes the final mark", "ab\rc[d]e\r",
       [](Selection s) { s.EndKey(Unit::kStory, kExtend); }, "ab\rc[de\r]"},
      {"home of story", "ab\rcd|\r", [](Selection s) { s.HomeKey(Unit::kStory); }, "|ab\rcd\r"},
      {"end of paragraph, extending, holds its mark", "|Part 1\rQ\r",
       [](Selection s) { s.EndOf(Unit::kParagraph, kExtend); }, "[Part 1\r]Q\r"},
      {"move end by the story", "a|bc\r", [](Selection s) { s.MoveEnd(Unit::kStory, 1); },
       "a[bc\r]"},
      {"collapse at the end of the whole story stays before the final mark", "abc\r",
       [](Selection s) {
         // WholeStory takes in the final paragraph mark, but collapsing to its end still puts the
         // point before that mark.
         s.WholeStory();
         s.Collapse(CollapseDirection::kEnd);
       },
       "abc|\r"},
  };
  for (const MoveCase& c : cases) {
    // Every case gets a fresh Application and document, so nothing one case does to the selection
    // or the view reaches the next.
    Application app;
    MarkedDocument(app, c.before);
    c.act(app.Selection());
    EXPECT_EQ(Marked(app), c.after) << c.name;
  }
}

// The program reads an answer key the way a person would: find each marker, take two words after
// it, and rewrite the key block at the end in place of an earlier one.
std::string WriteKey(Application& app) {
  // Finds every answer marker in the active document, then writes a hidden key block at the end
  // and returns the answers joined together, for example "CA".
  Selection sel = app.Selection();
  // The key block below is typed hidden, and with hidden text shown a second call can find that
  // block's heading, as the one-block check in the scenario test requires.
  app.ActiveWindow().View().ShowHiddenText(true);
  sel.HomeKey(Unit::kStory);
  sel.Find().ClearFormatting();
  std::vector<std::string> answers;
  FindExecuteArgs marker;
  marker.find_text = "{ANSWER:";
  marker.forward = true;
  // Stopping at the end of the story, with no wrap back to the start, is what lets the while loop
  // end.
  marker.wrap = FindWrap::kStop;
  while (sel.Find().Execute(marker)) {
    sel.Collapse(CollapseDirection::kEnd);
    // Following the move cases, two words after the marker cover the blanks after the colon and
    // the answer letter, for example " C" or "   A".
    sel.MoveRight(Unit::kWord, 2, kExtend);
    std::string answer = sel.Text();
    // Removing the blanks turns "   A" into "A".
    std::erase(answer, ' ');
    answers.push_back(answer);
    // Collapsing past the answer makes the next Find search from there, so each marker is read
    // only once.
    sel.Collapse(CollapseDirection::kEnd);
  }
  sel.HomeKey(Unit::kStory);
  FindExecuteArgs key;
  key.find_text = "ANSWER KEY FOR ";
  // When the heading is found, the selection holds it, which marks where the earlier block starts.
  const bool earlier = sel.Find().Execute(key);
  if (earlier) {
    sel.EndKey(Unit::kStory, kExtend);
    // Typing replaces the selection, so the old block, from its heading to the end of the story,
    // becomes a single empty paragraph, while the page break before it stays.
    sel.TypeParagraph();
  }
  // EndKey puts the point before the final paragraph mark, and everything typed after this goes
  // there.
  sel.EndKey(Unit::kStory);
  // On an insertion point these font settings only set the format for what is typed next.
  sel.Font().Size(14).Name("Arial").Bold(true).Hidden(true);
  // A page break goes in only on the first write, because a rewrite reuses the break left in front
  // of the old block.
  if (!earlier) sel.InsertBreak(BreakType::kPageBreak);
  sel.TypeText("ANSWER KEY FOR \"exam1\"");
  sel.TypeParagraph();
  // Only the heading is bold. The empty paragraph and the answer lines keep hidden, 14-point
  // Arial.
  sel.Font().Bold(false);
  sel.TypeParagraph();
  for (std::size_t k = 0; k < answers.size(); ++k) {
    sel.Font().Hidden(true);
    sel.TypeText(std::to_string(k + 1) + ".  " + answers[k]);
    sel.TypeParagraph();
  }
  // Hidden is turned off again, so later typing at this point does not come out hidden.
  sel.Font().Hidden(false);
  std::string joined;
  for (const std::string& a : answers) joined += a;
  return joined;
}

TEST(SelectionScenarioTest, AnswerKeyIsRewrittenInPlace) {
  Application app;
  // The two markers are followed by " C" and by "   A" respectively.
  Document doc = MarkedDocument(app, "|1.\rQ one {ANSWER: C}\r2.\rQ two {ANSWER:   A}\r");
  EXPECT_EQ(WriteKey(app), "CA");
  const std::string once = doc.Content().Text();
  // The first run writes a page break, then the heading, an empty paragraph, and one numbered line
  // per answer, with two blanks after each number.
  EXPECT_NE(once.find("\f"
                      "ANSWER KEY FOR \"exam1\"\r\r1.  C\r2.  A\r"),
            std::string::npos);
  // The key lines such as "1.  C" hold no "{ANSWER:" marker, so the second run reads the same two
  // answers again.
  EXPECT_EQ(WriteKey(app), "CA");
  const std::string twice = doc.Content().Text();
  // The first and the last occurrence being the same means the heading appears exactly once.
  EXPECT_EQ(twice.find("ANSWER KEY"), twice.rfind("ANSWER KEY")) << "one key block";
  EXPECT_NE(twice.find("\f\rANSWER KEY FOR"), std::string::npos)
      << "the page break stays; the new key follows the empty paragraph left for the old one";
  // Range positions count characters, so the byte offset of the heading is turned into a count of
  // decoded characters.
  const long key =
      static_cast<long>(platform::DecodeUtf8(twice.substr(0, twice.find("ANSWER KEY"))).size());
  EXPECT_EQ(doc.Range(key, key + 5).Font().Hidden(), true);
  EXPECT_EQ(doc.Range(key, key + 5).Font().Bold(), true);
}

TEST(SelectionScenarioTest, HidingTheChoicesAfterEachMarkerEnds) {
  Application app;
  Document doc = MarkedDocument(app, "|Q1\r/\\ a. 1     b. 2\rQ2\r/\\ a. 3\r");
  Selection sel = app.Selection();
  FindExecuteArgs args;
  args.find_text = "/\\";
  args.forward = true;
  int found = 0;
  // The cap of 10 ends the loop even if Find kept succeeding without moving forward.
  while (sel.Find().Execute(args) && found < 10) {
    ++found;
    // Extending down from the found marker takes the rest of its paragraph, including the
    // paragraph mark.
    sel.MoveDown(Unit::kParagraph, 1, kExtend);
    sel.Font().Hidden(true);
    // Collapsing to the end makes the next search start in the next paragraph, so only paragraphs
    // 2 and 4 end up hidden.
    sel.Collapse(CollapseDirection::kEnd);
  }
  EXPECT_EQ(found, 2);
  EXPECT_EQ(doc.Paragraphs().Item(1).Range().Font().Hidden(), false);
  EXPECT_EQ(doc.Paragraphs().Item(2).Range().Font().Hidden(), true);
  EXPECT_EQ(doc.Paragraphs().Item(3).Range().Font().Hidden(), false);
  EXPECT_EQ(doc.Paragraphs().Item(4).Range().Font().Hidden(), true);
}

TEST(SelectionScenarioTest, MarkingAQuestionByParagraphMoves) {
  Application app;
  Document doc = MarkedDocument(app, "|1.\rQ1 heading\rstem text\r/\\ a. 1\r\r");
  doc.Bookmarks().Add("Q1", doc.Range(3, 32));
  Selection sel = app.Selection();
  sel.GoTo(GoToItem::kBookmark, GoToDirection::kNext, 1, "Q1");
  // Going to the bookmark selects it, and one step left collapses that selection to its start at
  // 3.
  sel.MoveLeft(Unit::kCharacter, 1);
  // Extending up from the point takes the whole "1.\r" paragraph, so the selection becomes [0, 3).
  sel.MoveUp(Unit::kParagraph, 1, kExtend);
  sel.Delete(Unit::kCharacter, 1);  // the number paragraph
  // After the deletion the heading sits at 0, and one paragraph down puts the point at the start
  // of "stem text".
  sel.MoveDown(Unit::kParagraph, 1);
  sel.TypeText("/\\Title: Q1");
  sel.TypeParagraph();
  sel.TypeText("/\\1. ");
  // The first step up only goes back to the start of the paragraph that now begins with "/\1. ".
  // The next two steps reach "/\Title" and then the heading line.
  sel.MoveUp(Unit::kParagraph, 3);
  sel.HomeKey(Unit::kLine);
  sel.MoveDown(Unit::kParagraph, 1, kExtend);
  sel.Delete(Unit::kCharacter, 1);  // the heading line
  EXPECT_EQ(doc.Content().Text(), "/\\Title: Q1\r/\\1. stem text\r/\\ a. 1\r\r");
  // The text typed inside the bookmark widens it, and deleting the heading at its start shrinks
  // it, so it ends up covering exactly the three question paragraphs.
  EXPECT_EQ(doc.Bookmarks().Item("Q1").Range().Text(), "/\\Title: Q1\r/\\1. stem text\r/\\ a. 1\r");
}

TEST(SelectionMoveTest, ParagraphsThroughATableVisitEveryCell) {
  TempDir dir;
  Application app;
  // Builds one table cell holding a single paragraph with a single run of text.
  auto cell = [](const char* t) {
    return std::string("<w:tc><w:p><w:r><w:t>") + t + "</w:t></w:r></w:p></w:tc>";
  };
  app.Documents().Open(dir.WriteFile(
      "t.docx", MakeDocx("<w:p><w:r><w:t>before</w:t></w:r></w:p><w:tbl><w:tr>" + cell("a") +
                         cell("b") + "</w:tr><w:tr>" + cell("c") + cell("d") +
                         "</w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>")));
  Selection sel = app.Selection();
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    sel.MoveDown(Unit::kParagraph, 1);
    // Inside a cell, the paragraph extended to its end reads as its text followed by "\r\a".
    sel.EndOf(Unit::kParagraph, kExtend);
    seen.push_back(sel.Text());
    // Collapsing to the start means each MoveDown counts from the start of the paragraph just
    // read.
    sel.Collapse(CollapseDirection::kStart);
  }
  // Moving on from cell d goes straight to "after": the end-of-row mark is never a stop.
  EXPECT_EQ(seen, (std::vector<std::string>{"a\r\a", "b\r\a", "c\r\a", "d\r\a", "after\r", "\r"}));
  sel.HomeKey(Unit::kStory);
  EXPECT_EQ(sel.MoveDown(Unit::kParagraph, 3), 3);
  // Three moves from the story start go before → a → b → c, so one step up lands at the start of
  // cell b.
  sel.MoveUp(Unit::kParagraph, 1);  // back from cell b to cell a
  sel.EndOf(Unit::kParagraph, kExtend);
  EXPECT_EQ(sel.Text(), "b\r\a");
}

TEST(SelectionTypingTest, TypingReplacesTheSelectionAndKeepsItsFormat) {
  Application app;
  Document doc = MarkedDocument(app, "ab[cd]ef\r");
  Selection sel = app.Selection();
  // The paragraph mark replaces the selected "cd".
  sel.TypeParagraph();
  EXPECT_EQ(Marked(app), "ab\r|ef\r");
  sel.TypeText("x\ty");
  EXPECT_EQ(Marked(app), "ab\rx\ty|ef\r");
  // Backspace on an insertion point deletes the "y" before it. The next backspace, on the extended
  // selection "x\t", deletes that whole selection.
  sel.TypeBackspace();
  sel.MoveLeft(Unit::kCharacter, 2, kExtend);
  sel.TypeBackspace();
  EXPECT_EQ(Marked(app), "ab\r|ef\r");
  // With the point before "ef", deleting one word removes "ef" and returns 1.
  EXPECT_EQ(sel.Delete(Unit::kWord, 1), 1);
  EXPECT_EQ(Marked(app), "ab\r|\r");
  sel.InsertBreak(BreakType::kPageBreak);
  EXPECT_EQ(doc.Content().Text(), "ab\r\f\r");
  // The value 2, cast into BreakType, is rejected with office::Error.
  EXPECT_THROW(sel.InsertBreak(static_cast<BreakType>(2)), office::Error);
  // After InsertAfter, the selection covers the text it inserted.
  sel.InsertAfter("tail");
  EXPECT_EQ(sel.Text(), "tail");
}

TEST(SelectionTypingTest, FontOnAnInsertionPointFormatsWhatIsTypedNext) {
  Application app;
  Document doc = MarkedDocument(app, "plain|\r");
  Selection sel = app.Selection();
  // The point is at 5, after "plain", so these settings only change the typing format and no text
  // yet.
  sel.Font().Bold(true).Hidden(true).Size(14).Name("Arial");
  EXPECT_EQ(doc.Content().Font().Bold(), false) << "nothing typed yet, nothing changed";
  EXPECT_EQ(sel.Font().Bold(), true);
  sel.TypeText(" KEY");
  sel.TypeParagraph();
  sel.Font().Bold(false);
  sel.TypeText("line");
  EXPECT_EQ(doc.Range(0, 5).Font().Hidden(), false);
  // " KEY" fills [5, 9), the paragraph mark is at 9, and "line" fills [10, 14).
  EXPECT_EQ(doc.Range(5, 9).Font().Bold(), true);
  EXPECT_EQ(doc.Range(5, 9).Font().Hidden(), true);
  EXPECT_EQ(doc.Range(5, 9).Font().Size(), 14);
  EXPECT_EQ(doc.Range(10, 14).Font().Bold(), false);
  EXPECT_EQ(doc.Range(10, 14).Font().Hidden(), true) << "only bold was turned off";
  // Moving away drops the typing format: typed text takes its neighbour's format again.
  sel.HomeKey(Unit::kStory);
  // Moving the point drops the typing format, so "Z" typed at 2 takes the format of the "plain"
  // around it.
  sel.MoveRight(Unit::kCharacter, 2);
  sel.TypeText("Z");
  EXPECT_EQ(doc.Range(2, 3).Font().Hidden(), false);
  // On a selection, Font formats the selected text.
  sel.SetRange(0, 2);
  sel.Font().Italic(true);
  EXPECT_EQ(doc.Range(0, 2).Font().Italic(), true);
  EXPECT_EQ(doc.Range(2, 3).Font().Italic(), false);
}

TEST(SelectionTypingTest, HeaderTabStopsApplyToTheParagraph) {
  Application app;
  Document doc = MarkedDocument(app, "|\r");
  Selection sel = app.Selection();
  sel.ParagraphFormat().TabStops().ClearAll();
  sel.ParagraphFormat().TabStops().Add(465, TabAlignment::kRight);
  sel.TypeText("Exam\tName");
  // Typing text does not change the paragraph's tab stops, so only the one added right-aligned
  // stop is counted.
  EXPECT_EQ(doc.Content().ParagraphFormat().TabStops().Count(), 1);
  sel.ParagraphFormat().TabStops().ClearAll();
  EXPECT_EQ(doc.Content().ParagraphFormat().TabStops().Count(), 0);
}

// The app member is shared by MakeHeadings and the test body, so each test's selection acts on the
// headings document.
class SelectionGoToTest : public ::testing::Test {
 protected:
  // Paragraphs "Part A" (heading 1), "Q1 text", "Q2" (heading 2), "end" (heading 1).
  Document MakeHeadings() {
    // The paragraphs start at 0, 7, 15 and 18. Item numbers are 1-based, so headings sit at 0, 15
    // and 18.
    Document doc = MarkedDocument(app, "Part A\rQ1 text\rQ2\rend\r");
    doc.Paragraphs().Item(1).Format().Style("Heading1");
    doc.Paragraphs().Item(3).Format().Style("Heading2");
    doc.Paragraphs().Item(4).Format().Style("Heading1");
    return doc;
  }
  Application app;
};

TEST_F(SelectionGoToTest, HeadingsFirstNextAndStayingAtTheLast) {
  MakeHeadings();
  Selection sel = app.Selection();
  sel.GoTo(GoToItem::kHeading, GoToDirection::kFirst, 1);
  EXPECT_EQ(Marked(app), "|Part A\rQ1 text\rQ2\rend\r");
  sel.GoTo(GoToItem::kHeading, GoToDirection::kNext, 1);
  sel.EndOf(Unit::kParagraph, kExtend);
  EXPECT_EQ(sel.Text(), "Q2\r");
  sel.GoTo(GoToItem::kHeading, GoToDirection::kNext, 1);
  EXPECT_EQ(sel.Start(), 18);
  // There is no heading after 18, so the point stays where it is.
  sel.GoTo(GoToItem::kHeading, GoToDirection::kNext, 1);  // the last heading: no move
  EXPECT_EQ(sel.Start(), 18);
  sel.GoTo(GoToItem::kHeading, GoToDirection::kPrevious, 1);
  EXPECT_EQ(sel.Start(), 15);
}

TEST_F(SelectionGoToTest, HeadingsByDirectionAndCountFromAnyPoint) {
  // Headings start at 0, 15 and 18; "Q1 text" at 7 is none.
  MakeHeadings();
  struct Case {
    GoToDirection which;
    long count;
    long from;
    long to;
  };
  // Previous counts headings that start strictly before the point and Next those strictly after
  // it, and a count beyond what exists leaves the point unmoved, for example Next 3 from 0 or
  // Previous 4 from 20. First with count 9 instead stops at the last heading, 18.
  const Case cases[] = {
      {GoToDirection::kFirst, 2, 10, 15},   {GoToDirection::kFirst, 9, 10, 18},
      {GoToDirection::kLast, 1, 0, 18},     {GoToDirection::kNext, 2, 0, 18},
      {GoToDirection::kNext, 3, 0, 0},      {GoToDirection::kNext, 1, 10, 15},
      {GoToDirection::kNext, 1, 16, 18},    {GoToDirection::kPrevious, 1, 16, 15},
      {GoToDirection::kPrevious, 2, 18, 0}, {GoToDirection::kPrevious, 1, 0, 0},
      {GoToDirection::kPrevious, 3, 20, 0}, {GoToDirection::kPrevious, 4, 20, 20},
  };
  Selection sel = app.Selection();
  for (const Case& c : cases) {
    // Each case starts from a collapsed point at its own from, so the cases do not depend on one
    // another.
    sel.SetRange(c.from, c.from);
    sel.GoTo(GoToItem::kHeading, c.which, c.count);
    EXPECT_EQ(sel.Start(), c.to) << static_cast<int>(c.which) << " " << c.count << " from "
                                 << c.from;
  }
}

TEST_F(SelectionGoToTest, ABookmarkGoneToExtendsAtItsStartOtherSelectionsAtTheirEnd) {
  Document doc = MarkedDocument(app, "|2.\rset-up\rQ heading\rstem\r");
  // [3, 10) is exactly "set-up\r".
  doc.Bookmarks().Add("S", doc.Range(3, 10));
  Selection sel = app.Selection();
  sel.GoTo(GoToItem::kBookmark, GoToDirection::kNext, 1, "S");
  // After GoTo, extending up moves the bookmark selection's start to 0 and keeps its end.
  sel.MoveUp(Unit::kParagraph, 1, kExtend);
  EXPECT_EQ(sel.Text(), "2.\rset-up\r");
  sel.SetRange(3, 10);
  // The same span set with SetRange instead extends at its end, taking in "Q heading\r".
  sel.MoveDown(Unit::kParagraph, 1, kExtend);
  EXPECT_EQ(sel.Text(), "set-up\rQ heading\r");
}

TEST_F(SelectionGoToTest, BookmarksAndFieldsByName) {
  Document doc = MakeHeadings();
  doc.Bookmarks().Add("Q1", doc.Range(7, 15));
  doc.Fields().Add(doc.Range(3, 3), field_type::kEmpty, "PAGE", false);
  doc.Fields().Add(doc.Range(13, 13), field_type::kEmpty, "LINK Excel.Sheet.8 \"a.xls\" \"S!R1C1\"",
                   false);
  Selection sel = app.Selection();
  // The name is matched regardless of case: "q1" finds "Q1".
  sel.GoTo(GoToItem::kBookmark, GoToDirection::kNext, 1, "q1");
  EXPECT_EQ(sel.Text().substr(0, 7), "Q1 text");
  EXPECT_THROW(
      try {
        // The catch checks the error number and then rethrows, so EXPECT_THROW still sees the
        // office::Error.
        sel.GoTo(GoToItem::kBookmark, GoToDirection::kNext, 1, "nope");
      } catch (const office::Error& e) {
        EXPECT_EQ(e.Number(), office::err::kBookmarkMissing);
        throw;
      },
      office::Error);
  // With field codes shown, the field's text reads as its code between the begin mark \x13 and the
  // end mark \x15.
  app.ActiveWindow().View().ShowFieldCodes(true);
  sel.WholeStory();
  sel.Collapse(CollapseDirection::kStart);
  sel.GoTo(GoToItem::kField, GoToDirection::kNext, 1, "LINK");
  sel.MoveRight(Unit::kCharacter, 1, kExtend);  // a field is one character
  EXPECT_EQ(sel.Text(), "\x13 LINK Excel.Sheet.8 \"a.xls\" \"S!R1C1\" \x15");
  EXPECT_EQ(sel.Fields().Count(), 1);
  const long at = sel.Start();
  sel.Collapse(CollapseDirection::kEnd);
  // After collapsing, the point is already past the field at at, so the check only requires that
  // GoTo does not go back to that field.
  sel.GoTo(GoToItem::kField, GoToDirection::kNext, 1, "LINK");  // no further LINK
  EXPECT_GT(sel.Start(), at);
}

TEST(SelectionInformationTest, PageCountGrowsWithTextAndBreaks) {
  Application app;
  Document doc = MarkedDocument(app, "|\r");
  Selection sel = app.Selection();
  EXPECT_EQ(sel.Information(kNumberOfPagesInDocument), 1);
  sel.TypeText("one");
  sel.InsertBreak(BreakType::kPageBreak);
  sel.TypeText("two");
  EXPECT_EQ(sel.Information(kNumberOfPagesInDocument), 2);
  for (int i = 0; i < 120; ++i) {
    sel.TypeText("A line of text that fills part of the page.");
    sel.TypeParagraph();
  }
  // The page count is an estimate from the amount of text, so only a range of pages is checked.
  const long pages = sel.Information(kNumberOfPagesInDocument);
  EXPECT_GE(pages, 4);
  EXPECT_LE(pages, 6);
  sel.WholeStory();
  sel.Font().Hidden(true);
  // With hidden text not shown, text that is all hidden takes no pages beyond the first. Showing
  // it again gives back the earlier count.
  EXPECT_EQ(sel.Information(kNumberOfPagesInDocument), 1) << "hidden text takes no room";
  app.ActiveWindow().View().ShowHiddenText(true);
  EXPECT_EQ(sel.Information(kNumberOfPagesInDocument), pages);
}

}  // namespace
}  // namespace office::word
