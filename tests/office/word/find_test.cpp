// Find and Replace: persistent settings, special codes, counts, case folding, field codes, misses.
#include "office/word/object_model/find.h"

#include <gtest/gtest.h>

#include <functional>

#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/selection.h"
#include "office/word/selection_fixture.h"
#include "platform/error.h"

namespace office::word {
namespace {

using corvane::testing::Marked;
using corvane::testing::MarkedDocument;

// Builds execute arguments that replace every match; all other argument fields keep their
// defaults, so the find text and replacement come from the Find's own settings unless a test sets
// them here.
FindExecuteArgs ReplaceAll() {
  FindExecuteArgs a;
  a.replace = ReplaceMode::kAll;
  return a;
}

// The caret mark "|" in the marked text puts the selection at the start. A match becomes the new
// selection; after a miss, the selection stays where it was.
TEST(FindTest, AMatchSelectsAndAMissLeavesTheSelection) {
  Application app;
  MarkedDocument(app, "|a /\\ b\rc /\\ d\r");
  Find find = app.Selection().Find();
  find.ClearFormatting();
  FindExecuteArgs args;
  args.find_text = "/\\";
  args.forward = true;
  ASSERT_TRUE(find.Execute(args));
  EXPECT_EQ(Marked(app), "a [/\\] b\rc /\\ d\r");
  app.Selection().Collapse(CollapseDirection::kEnd);
  ASSERT_TRUE(app.Selection().Find().Execute());  // the text persists for the window's Find
  EXPECT_EQ(Marked(app), "a /\\ b\rc [/\\] d\r");
  app.Selection().Collapse(CollapseDirection::kEnd);
  // The selection now covers the space after the second match. Nothing later matches and the wrap
  // setting is left at its default, so Execute returns false and keeps this selection.
  app.Selection().MoveRight(Unit::kCharacter, 1, Movement::kExtend);
  EXPECT_FALSE(app.Selection().Find().Execute()) << "stops at the end: no wrapping";
  EXPECT_EQ(Marked(app), "a /\\ b\rc /\\[ ]d\r");
  EXPECT_EQ(app.Selection().Find().Text(), "/\\");
}

TEST(FindTest, SearchingAgainFromAMatchGoesOnToTheNext) {
  Application app;
  MarkedDocument(app, "|x1 x2 x3\r");
  Find find = app.Selection().Find();
  find.Text("x");
  // The cap of ten ends the loop even if Execute kept succeeding at one spot, so a search that
  // never moves on fails the comparison instead of hanging.
  std::vector<long> starts;
  while (find.Execute() && starts.size() < 10) starts.push_back(app.Selection().Start());
  EXPECT_EQ(starts, (std::vector<long>{0, 3, 6}));
  EXPECT_EQ(app.Selection().Start(), 6) << "the last miss leaves the last match selected";
  // Searching backward from the match selected at 6 finds the one before it, at 3.
  find.Forward(false);
  ASSERT_TRUE(find.Execute());
  EXPECT_EQ(app.Selection().Start(), 3);
}

// The caret sits at 10, inside the last "cat", and no lower-case "cat" starts after it. With wrap
// set to continue, the search goes on from the story's start, skips "Cat" because case must match,
// and selects "cat" at 4.
TEST(FindTest, SettingsPersistAndWrapContinues) {
  Application app;
  MarkedDocument(app, "Cat cat\rca|t\r");
  Find find = app.Selection().Find();
  find.Text("cat").MatchCase(true).Wrap(FindWrap::kContinue);
  ASSERT_TRUE(app.Selection().Find().Execute());  // wraps round to the first lower-case "cat"
  EXPECT_EQ(Marked(app), "Cat [cat]\rcat\r");
  EXPECT_TRUE(app.Selection().Find().MatchCase());
  app.Selection().Find().Forward(false).Wrap(FindWrap::kAsk);  // ask is taken as stop
  // Collapsing to the start of the match at 4 leaves only "Cat " behind it for the backward
  // search, and that fails the case match.
  app.Selection().Collapse(CollapseDirection::kStart);
  EXPECT_FALSE(app.Selection().Find().Execute()) << "backwards from there only \"Cat\" remains";
  FindExecuteArgs wildcard;
  wildcard.match_wildcards = true;
  // Wildcards are refused when Execute runs. The inner catch checks the error number and rethrows,
  // so EXPECT_THROW still sees the exception's type.
  EXPECT_THROW(
      try { app.Selection().Find().Execute(wildcard); } catch (const office::Error& e) {
        EXPECT_EQ(e.Number(), office::err::kInvalidCall);
        throw;
      },
      office::Error);
}

// Each mode is set through one Find handle and read back through a new Selection().Find(), which
// shows that the setting belongs to the window and not to the handle. Setting one mode leaves the
// other two and Format unchanged, and Execute refuses with kInvalidCall without moving the
// selection.
TEST(FindTest, MatchingModesTheEngineLacksAreKeptButRefusedAtExecute) {
  struct Mode {
    const char* name;
    std::function<void(Find&)> set;
    std::function<bool(const Find&)> read;
  };
  const std::vector<Mode> modes = {
      {"MatchWildcards", [](Find& f) { f.MatchWildcards(true); },
       [](const Find& f) { return f.MatchWildcards(); }},
      {"MatchSoundsLike", [](Find& f) { f.MatchSoundsLike(true); },
       [](const Find& f) { return f.MatchSoundsLike(); }},
      {"MatchAllWordForms", [](Find& f) { f.MatchAllWordForms(true); },
       [](const Find& f) { return f.MatchAllWordForms(); }},
  };
  // A new Application on each pass keeps a mode set in one pass out of the next, since these
  // settings persist.
  for (const Mode& mode : modes) {
    Application app;
    MarkedDocument(app, "|a b\r");
    Find find = app.Selection().Find();
    find.Text("b").Format(true);
    mode.set(find);
    EXPECT_TRUE(mode.read(app.Selection().Find())) << mode.name << " persists";
    for (const Mode& other : modes) {
      // Comparing addresses skips the mode itself, so only the other two are checked.
      if (&other != &mode) {
        EXPECT_FALSE(other.read(find)) << mode.name << " set " << other.name;
      }
    }
    EXPECT_TRUE(find.Format());
    try {
      find.Execute();
      ADD_FAILURE() << mode.name << " searched";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), office::err::kInvalidCall) << mode.name;
    }
    EXPECT_EQ(Marked(app), "|a b\r") << "the selection stays";
  }
}

// In the cases, "^p" stands for a paragraph mark and "^t" for a tab in both find and replacement
// text, and "^c" and "^^" stay literal. In "aaaa", the search goes on after each replacement, so
// two "aa" pairs give "bb" and overlaps are not counted.
TEST(FindTest, ReplaceAllWithSpecialCodesAndCounts) {
  struct Case {
    const char* name;
    const char* before;
    const char* find;
    const char* with;
    bool match_case, whole_word;
    const char* after;
  };
  const Case cases[] = {
      {"choices split onto paragraphs", "a. 1     b. 2     c. 3\r", "     b.", "^pb.", false, false,
       "a. 1\rb. 2     c. 3\r"},
      {"a paragraph mark found and removed", "The set-up\rQ\rThe set-up\rR\r", "The set-up^p", "",
       false, false, "Q\rR\r"},
      {"a tab code", "x\ty\tz\r", "^t", " ", false, false, "x y z\r"},
      {"other caret codes are literal", "^c and ^^\r", "^c", "C", false, false, "C and ^^\r"},
      {"case folded beyond ASCII", "ÄPFEL äpfel Ωmega ωmega Œuvre\r", "äpfel", "x", false, false,
       "x x Ωmega ωmega Œuvre\r"},
      {"Greek and Latin Extended-A fold", "ΩMEGA ωmega œuvre Œuvre\r", "ωmega", "w", false, false,
       "w w œuvre Œuvre\r"},
      {"case matched", "ABC abc\r", "abc", "x", true, false, "ABC x\r"},
      {"whole words only", "cat catalog cat.\r", "cat", "dog", false, true, "dog catalog dog.\r"},
      {"every occurrence, not overlapping", "aaaa\r", "aa", "b", false, false, "bb\r"},
  };
  for (const Case& c : cases) {
    Application app;
    Document doc = MarkedDocument(app, c.before);
    Selection sel = app.Selection();
    // Each case starts from the story's start, and wrap is set to continue, so every occurrence in
    // the story is replaced.
    sel.HomeKey(Unit::kStory);
    Find find = sel.Find();
    find.Text(c.find)
        .MatchCase(c.match_case)
        .MatchWholeWord(c.whole_word)
        .Wrap(FindWrap::kContinue);
    find.Replacement().Text(c.with);
    find.Execute(ReplaceAll());
    EXPECT_EQ(doc.Content().Text(), c.after) << c.name;
  }
  // "x1 x2 x3 x4\r" is one paragraph. Replacing its four x's with paragraph marks adds four more,
  // for five paragraphs in all. The replacement text is stored as the code "^p" and not as the
  // mark it stands for.
  Application app;
  Document doc = MarkedDocument(app, "x1 x2 x3 x4\r");
  app.Selection().WholeStory();
  FindExecuteArgs args = ReplaceAll();
  args.find_text = "x";
  args.replace_with = "^p";
  EXPECT_TRUE(app.Selection().Find().Execute(args));
  EXPECT_EQ(doc.Paragraphs().Count(), 5) << "four replacements";
  EXPECT_EQ(app.Selection().Find().Replacement().Text(), "^p");
}

// The selection covers positions 2 to 4, so only the two a's inside it become b's.
TEST(FindTest, ReplaceAllInASelectionStaysInsideIt) {
  Application app;
  Document doc = MarkedDocument(app, "aa[aa]aa\r");
  FindExecuteArgs args = ReplaceAll();
  args.find_text = "a";
  args.replace_with = "b";
  app.Selection().Find().Execute(args);
  EXPECT_EQ(doc.Content().Text(), "aabbaa\r");
}

// The code's path and the result both contain "old". With codes hidden, replace-all changes only
// the result. With codes shown, it changes only the code, leaves the result alone and keeps a
// single field.
TEST(FindTest, FieldCodesAreSearchedOnlyWhileShown) {
  Application app;
  Document doc = MarkedDocument(app, "see |\r");
  doc.Fields().Add(doc.Range(4, 4), field_type::kEmpty,
                   "LINK Excel.Sheet.8 \"C:\\\\old\\\\a.xls\" \"S!R1C1\" \\a", false);
  Field field = doc.Fields().Item(1);
  field.Result().Text("old");
  const std::string code = field.Code().Text();
  // Selecting the whole story each time makes both runs cover the same text, the field included.
  auto replace_old = [&] {
    app.Selection().WholeStory();
    Find find = app.Selection().Find();
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    find.Text("old");
    find.Replacement().Text("new");
    find.Forward(true);
    return find.Execute(ReplaceAll());
  };
  ASSERT_TRUE(replace_old());
  EXPECT_EQ(field.Result().Text(), "new");
  EXPECT_EQ(field.Code().Text(), code);
  // The result is put back to "old" so the second run can show that it is left alone.
  field.Result().Text("old");
  app.ActiveWindow().View().ShowFieldCodes(true);
  ASSERT_TRUE(replace_old());
  EXPECT_NE(field.Code().Text().find("C:\\\\new\\\\a.xls"), std::string::npos);
  EXPECT_EQ(field.Result().Text(), "old");
  EXPECT_EQ(doc.Fields().Count(), 1);
}

// The hidden span starts at 6, and ShowHiddenText is off. The search still matches text inside the
// span.
TEST(FindTest, HiddenTextIsFoundWhateverTheView) {
  Application app;
  Document doc = MarkedDocument(app, "|shown ANSWER KEY FOR x\r");
  doc.Range(6, 24).Font().Hidden(true);
  ASSERT_FALSE(app.ActiveWindow().View().ShowHiddenText());
  FindExecuteArgs args;
  args.find_text = "ANSWER KEY FOR ";
  ASSERT_TRUE(app.Selection().Find().Execute(args));
  EXPECT_EQ(app.Selection().Start(), 6);
}

// A range's Find narrows that range to the replaced text "2" and leaves the selection at 0. The
// find text stays with the range's Find, and the selection's Find stays empty.
TEST(FindTest, RangeFindRedefinesTheRangeAndLeavesTheSelection) {
  Application app;
  Document doc = MarkedDocument(app, "|one two one\r");
  Range r = doc.Content();
  FindExecuteArgs args;
  args.find_text = "two";
  args.replace_with = "2";
  args.replace = ReplaceMode::kOne;
  ASSERT_TRUE(r.Find().Execute(args));
  EXPECT_EQ(r.Text(), "2");
  EXPECT_EQ(doc.Content().Text(), "one 2 one\r");
  EXPECT_EQ(app.Selection().Start(), 0);
  EXPECT_EQ(r.Find().Text(), "two") << "a range's Find keeps its own settings";
  EXPECT_EQ(app.Selection().Find().Text(), "");
}

}  // namespace
}  // namespace office::word
