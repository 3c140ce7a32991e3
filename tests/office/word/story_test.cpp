// The story model: bookmarks and live spans moving with edits, Word's deletion rules, fragments.
#include "office/word/model/story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "office/word/docx_builder.h"

namespace office::word {
namespace {

using corvane::testing::Spelled;

// A story holding "0123456789" and its final paragraph mark, with a bookmark B over [3, 6).
Story Digits() {
  Story s;
  s.InsertText(0, U"0123456789", 0);
  s.SetBookmark("B", 3, 6);
  return s;
}

std::pair<long, long> Mark(const Story& s, const std::string& name = "B") {
  const int i = s.FindBookmark(name);
  if (i < 0) return {-1, -1};
  const BookmarkMark& b = s.Bookmarks()[static_cast<std::size_t>(i)];
  return {b.start, b.end};
}

struct InsertCase {
  const char* where;
  long at;
  std::pair<long, long> expected;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << "typed " << c.where;
}

class BookmarkInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(BookmarkInsertTest, MovesOrGrows) {
  Story s = Digits();
  s.InsertText(GetParam().at, U"ab", 0);
  EXPECT_EQ(Mark(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BookmarkInsertTest,
                         ::testing::Values(InsertCase{"before it", 0, {5, 8}},     // moves
                                           InsertCase{"at its start", 3, {3, 8}},  // inside
                                           InsertCase{"inside it", 4, {3, 8}},     // grows
                                           InsertCase{"at its end", 6, {3, 6}},    // outside
                                           InsertCase{"after it", 8, {3, 6}}));    // stays

struct DeleteCase {
  const char* where;
  long start, end;
  std::pair<long, long> expected;  // {-1, -1}: the bookmark is gone
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
  *out << "deleted " << c.where;
}

class BookmarkDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(BookmarkDeleteTest, ShrinksMovesOrGoes) {
  Story s = Digits();
  s.Delete(GetParam().start, GetParam().end);
  EXPECT_EQ(Mark(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BookmarkDeleteTest,
                         ::testing::Values(DeleteCase{"before it", 0, 2, {1, 4}},
                                           DeleteCase{"up to its start", 1, 3, {1, 4}},
                                           DeleteCase{"across its start", 2, 4, {2, 4}},
                                           DeleteCase{"inside it", 4, 5, {3, 5}},
                                           DeleteCase{"across its end", 5, 8, {3, 5}},
                                           DeleteCase{"from its end", 6, 8, {3, 6}},
                                           DeleteCase{"exactly its text", 3, 6, {-1, -1}},
                                           DeleteCase{"all around it", 1, 9, {-1, -1}}));

TEST(StoryTest, EmptyBookmarkStaysBeforeTextTypedAtIt) {
  Story s = Digits();
  s.SetBookmark("E", 4, 4);
  s.InsertText(4, U"xy", 0);
  EXPECT_EQ(Mark(s, "E"), std::make_pair(4L, 4L));
  s.Delete(2, 8);
  EXPECT_EQ(Mark(s, "E"), std::make_pair(-1L, -1L));
}

TEST(StoryTest, LiveSpanMovesWithEdits) {
  Story s = Digits();
  auto span = s.Track(5, 7);
  s.InsertText(0, U"abc", 0);
  EXPECT_EQ(span->start, 8);
  EXPECT_EQ(span->end, 10);
  s.Delete(0, 9);
  EXPECT_EQ(span->start, 0);
  EXPECT_EQ(span->end, 1);
}

TEST(StoryTest, TheFinalParagraphMarkStays) {
  Story s = Digits();
  s.Delete(0, s.Length());
  EXPECT_EQ(Spelled(s.Text()), "¶");
  s.InsertText(5, U"after", 0);
  EXPECT_EQ(Spelled(s.Text()), "after¶");
  s.Delete(s.Length(), s.Length() + 5);  // past the end: nothing to delete
  EXPECT_EQ(Spelled(s.Text()), "after¶");
}

TEST(StoryTest, ParagraphMarkSplitsWithTheParagraphsFormat) {
  Story s;
  s.InsertText(0, U"one two", 0);
  ParaFormat centered;
  centered.alignment = Alignment::kCenter;
  s.ApplyParaFormat(0, 0, centered);
  s.InsertText(3, U"\r\n", 0);
  EXPECT_EQ(Spelled(s.Text()), "one¶ two¶");
  EXPECT_EQ(s.ParagraphCount(), 2);
  EXPECT_EQ(s.ParaIdAt(3), s.ParaIdAt(8));
  EXPECT_EQ(s.ParaFormats().Get(s.ParaIdAt(3)).alignment, Alignment::kCenter);
}

TEST(StoryTest, ControlCharactersThatAreNoTextAreDropped) {
  Story s;
  s.InsertText(0,
               U"a\x13"
               U"b\x07"
               U"c\x01"
               U"d\tz",
               0);
  EXPECT_EQ(Spelled(s.Text()), "abcd→z¶");
}

// A story with a field: "x{ LINK a|12}y" and its paragraph mark.
Story WithField() {
  Story s;
  s.Reset();
  for (char32_t c : std::u32string(U"x")) s.Append(c, 0);
  s.Append(ch::kFieldBegin, 0, 0, s.AddObject(FieldData{}));
  for (char32_t c : std::u32string(U" LINK a ")) s.Append(c, 0);
  s.Append(ch::kFieldSeparator, 0);
  for (char32_t c : std::u32string(U"12")) s.Append(c, 0);
  s.Append(ch::kFieldEnd, 0);
  s.Append(U'y', 0);
  s.Finish();
  return s;
}

TEST(StoryTest, DeletingPartOfAFieldDeletesTheWholeField) {
  Story s = WithField();
  ASSERT_EQ(Spelled(s.Text()), "x{ LINK a |12}y¶");
  s.Delete(0, 3);  // "x", the begin mark and a blank of the code
  EXPECT_EQ(Spelled(s.Text()), "y¶");
  EXPECT_TRUE(s.Fields().empty());
}

TEST(StoryTest, DeletingInsideAResultKeepsTheField) {
  Story s = WithField();
  s.Delete(11, 12);  // the "1" of the result
  EXPECT_EQ(Spelled(s.Text()), "x{ LINK a |2}y¶");
  ASSERT_EQ(s.Fields().size(), 1u);
}

TEST(StoryTest, UnbalancedFieldMarksAreDroppedOnFinish) {
  Story s;
  s.Reset();
  s.Append(ch::kFieldEnd, 0);
  s.Append(U'a', 0);
  s.Append(ch::kFieldBegin, 0, 0, s.AddObject(FieldData{}));
  s.Append(U'b', 0);
  s.Finish();
  EXPECT_EQ(Spelled(s.Text()), "ab¶");
}

TEST(StoryTest, ReplacingAResultKeepsMarksAroundAndInside) {
  Story s = WithField();
  s.SetBookmark("Q", 0, 15);
  const FieldSpan f = s.Fields().front();
  s.SetFieldResult(f.object, U"12345", 0);
  EXPECT_EQ(Spelled(s.Text()), "x{ LINK a |12345}y¶");
  EXPECT_EQ(Mark(s, "Q"), std::make_pair(0L, 18L));
}

TEST(StoryTest, UnlinkKeepsTheResult) {
  Story s = WithField();
  s.UnlinkField(s.Fields().front());
  EXPECT_EQ(Spelled(s.Text()), "x12y¶");
}

// A story with one body paragraph and a 1x2 table: "ab¶c¤d¤¤e¶".
Story WithTable() {
  Story s;
  s.Reset();
  ParaFormat in_table;
  in_table.in_table = true;
  const auto cell = s.ParaFormats().Intern(in_table);
  for (char32_t c : std::u32string(U"ab")) s.Append(c, 0);
  s.Append(ch::kParagraph, 0);
  s.Append(U'c', 0);
  s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
  s.Append(U'd', 0);
  s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
  s.Append(ch::kCellMark, 0, cell, s.AddObject(RowData{}));
  s.Append(U'e', 0);
  s.Finish();
  return s;
}

TEST(StoryTest, FinishMendsStrayCellMarksAndMarksTheFirstRowOfATable) {
  Story s;
  s.Reset();
  ParaFormat in_table;
  in_table.in_table = true;
  const auto cell = s.ParaFormats().Intern(in_table);
  s.Append(U'a', 0);
  s.Append(ch::kCellMark, 0);  // the character 7 without a cell's object
  s.Append(U'b', 0);
  s.Append(ch::kParagraph, 0);
  for (char32_t c : std::u32string(U"cd")) {  // two rows, neither saying it starts the table
    s.Append(c, 0);
    s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
    s.Append(ch::kCellMark, 0, cell, s.AddObject(RowData{}));
  }
  s.Append(U'e', 0);
  s.Finish();
  ASSERT_EQ(Spelled(s.Text()), "a¶b¶c¤¤d¤¤e¶");
  ASSERT_TRUE(s.IsRowMark(6));
  ASSERT_TRUE(s.IsRowMark(9));
  EXPECT_TRUE(std::get<RowData>(s.Object(s.ObjectIdAt(6))).starts_table);
  EXPECT_FALSE(std::get<RowData>(s.Object(s.ObjectIdAt(9))).starts_table);
}

// Finish repairs the same marks whether the story was appended to mark by mark, got a mark
// within appended text, or was edited before it was finished; erasing a field mark that pairs with
// nothing moves the marks after it.
TEST(StoryTest, FinishRepairsTheStoryHoweverItWasBuilt) {
  enum class Built { kAppended, kMarkInText, kEdited };
  for (const Built built : {Built::kAppended, Built::kMarkInText, Built::kEdited}) {
    Story s;
    s.Reset();
    ParaFormat in_table;
    in_table.in_table = true;
    const auto cell = s.ParaFormats().Intern(in_table);
    s.Append(ch::kFieldEnd, 0);  // ends no field
    s.Append(U'a', 0);
    if (built == Built::kMarkInText) {
      s.AppendText(std::u32string{ch::kCellMark, U'b'}, 0);
    } else {
      s.Append(ch::kCellMark, 0);  // the character 7 without a cell's object
      s.Append(U'b', 0);
    }
    s.Append(ch::kParagraph, 0);
    for (char32_t c : std::u32string(U"cd")) {
      s.Append(c, 0);
      s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
      s.Append(ch::kCellMark, 0, cell, s.AddObject(RowData{}));
    }
    s.Append(ch::kFieldBegin, 0, 0, s.AddObject(FieldData{}));  // never ended
    s.Append(U'e', 0);
    long shift = 0;
    if (built == Built::kEdited) {
      s.InsertText(1, U"z", 0);
      shift = 1;
    }
    s.Finish();
    SCOPED_TRACE(static_cast<int>(built));
    EXPECT_EQ(Spelled(s.Text()), built == Built::kEdited ? "za¶b¶c¤¤d¤¤e¶" : "a¶b¶c¤¤d¤¤e¶");
    EXPECT_TRUE(s.Fields().empty());
    ASSERT_TRUE(s.IsRowMark(6 + shift));
    ASSERT_TRUE(s.IsRowMark(9 + shift));
    EXPECT_TRUE(std::get<RowData>(s.Object(s.ObjectIdAt(6 + shift))).starts_table);
    EXPECT_FALSE(std::get<RowData>(s.Object(s.ObjectIdAt(9 + shift))).starts_table);
  }
}

TEST(StoryTest, DeletingAcrossCellsKeepsTheCellMarks) {
  Story s = WithTable();
  ASSERT_EQ(Spelled(s.Text()), "ab¶c¤d¤¤e¶");
  s.Delete(1, 6);  // from "b" into the second cell
  EXPECT_EQ(Spelled(s.Text()), "a¶¤¤¤e¶");
  s.Delete(0, 9);  // the whole story: the row goes as a whole
  EXPECT_EQ(Spelled(s.Text()), "¶¶");
}

TEST(StoryTest, DeletingAWholeRowRemovesIt) {
  Story s = WithTable();
  s.Delete(3, 8);
  EXPECT_EQ(Spelled(s.Text()), "ab¶e¶");
}

TEST(StoryTest, FirstRowKnowsItStartsTheTable) {
  Story s = WithTable();
  EXPECT_TRUE(std::get<RowData>(s.Object(s.ObjectIdAt(7))).starts_table);
  EXPECT_TRUE(s.IsRowMark(7));
  EXPECT_TRUE(s.IsCellMark(4));
}

// Deleting the first row of a table, alone or with the text before it, makes the next row the
// table's first.
TEST(StoryTest, TheRowAfterADeletedFirstRowStartsTheTable) {
  for (const auto& [from, to] : {std::pair{3L, 8L}, std::pair{1L, 8L}}) {
    Story s;
    s.Reset();
    const std::uint32_t cell = s.ParaFormats().Intern([] {
      ParaFormat f;
      f.in_table = true;
      return f;
    }());
    for (char32_t c : std::u32string(U"ab")) s.Append(c, 0);
    s.Append(ch::kParagraph, 0);
    for (char32_t c : std::u32string(U"ce")) {
      s.Append(c, 0);
      s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
      s.Append(c + 1, 0);
      s.Append(ch::kCellMark, 0, cell, s.AddObject(CellData{}));
      s.Append(ch::kCellMark, 0, cell, s.AddObject(RowData{}));
    }
    s.Append(U'g', 0);
    s.Finish();
    ASSERT_EQ(Spelled(s.Text()), "ab¶c¤d¤¤e¤f¤¤g¶");
    ASSERT_FALSE(std::get<RowData>(s.Object(s.ObjectIdAt(12))).starts_table);
    s.Delete(from, to);
    const long row = s.Length() - 3;
    ASSERT_TRUE(s.IsRowMark(row)) << Spelled(s.Text());
    EXPECT_TRUE(std::get<RowData>(s.Object(s.ObjectIdAt(row))).starts_table) << Spelled(s.Text());
  }
}

TEST(StoryTest, FragmentsCarryBookmarksUnlessTheNameIsTaken) {
  Story source = Digits();
  source.SetBookmark("C", 0, 2);
  Fragment f = source.Copy(2, 7);  // holds all of B, none of C
  ASSERT_EQ(f.bookmarks.size(), 1u);
  Story target;
  target.InsertText(0, U"xy", 0);
  target.InsertFragment(1, f);
  EXPECT_EQ(Spelled(target.Text()), "x23456y¶");
  EXPECT_EQ(Mark(target), std::make_pair(2L, 5L));

  Story same = Digits();
  same.InsertFragment(0, f);
  EXPECT_EQ(Mark(same), std::make_pair(8L, 11L));  // the one there stays where it was
}

TEST(StoryTest, ReplacingBookmarksKeepsTheFirstOfANameAndClampsPositions) {
  Story s = Digits();  // "0123456789" and its mark: 11 characters
  s.SetBookmark("Old", 1, 2);
  const std::vector<BookmarkMark> marks = {{"Z", 4, 8},     {"a", 0, 3},    {"z", 1, 1},
                                           {"Past", 9, 40}, {"Back", 7, 5}, {"A", 2, 2}};
  s.ReplaceBookmarks(marks);
  std::vector<std::tuple<std::string, long, long>> got;
  for (const BookmarkMark& b : s.Bookmarks()) got.emplace_back(b.name, b.start, b.end);
  const std::vector<std::tuple<std::string, long, long>> expected = {
      {"Z", 4, 8}, {"a", 0, 3}, {"Past", 9, 11}, {"Back", 7, 7}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(s.FindBookmark("old"), -1);
  EXPECT_EQ(s.FindBookmark("A"), 1);

  s.ReplaceBookmarks(s.Bookmarks());  // its own list: nothing changes
  EXPECT_EQ(s.Bookmarks().size(), expected.size());
  EXPECT_EQ(Mark(s, "z"), std::make_pair(4L, 8L));
}

// Every bookmark is found, by its name in another case, at its place in the list, and a name
// that went is not, whatever added, moved or dropped bookmarks before.
TEST(StoryTest, BookmarksAreFoundByNameThroughEveryChangeOfTheList) {
  Story s = Digits();  // B over [3, 6)
  s.SetBookmark("Lo", 0, 1);
  s.SetBookmark("Mid", 7, 8);
  s.SetBookmark("Hi", 9, 10);
  auto expect_found = [](const Story& story, const std::vector<std::string>& gone,
                         const std::string& after) {
    for (std::size_t i = 0; i < story.Bookmarks().size(); ++i) {
      std::string upper = story.Bookmarks()[i].name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(story.FindBookmark(upper), static_cast<int>(i)) << upper << " after " << after;
    }
    for (const std::string& name : gone) {
      EXPECT_EQ(story.FindBookmark(name), -1) << name << " after " << after;
    }
  };
  expect_found(s, {"Z"}, "adding");
  s.SetBookmark("lo", 1, 2);  // moves Lo, keeps its place
  expect_found(s, {}, "moving");
  s.Delete(0, 2);  // Lo's whole text
  expect_found(s, {"lo"}, "deleting its text");
  s.RemoveBookmark("b");
  expect_found(s, {"lo", "B"}, "removing");
  s.SetBookmark("New", 0, 1);
  const Fragment f = Digits().Copy(2, 7);  // a B of its own
  s.InsertFragment(0, f);
  expect_found(s, {"lo"}, "inserting a fragment");
  Story copy = s;
  copy.RemoveBookmark("mid");
  expect_found(copy, {"mid"}, "removing from a copy");
  expect_found(s, {"lo"}, "the copy's removal");
  copy.Reset();
  copy.Finish();
  expect_found(copy, {"B", "new"}, "a reset");
}

// A fragment lists each format once; inserted into a story that numbers its formats otherwise,
// every character and paragraph mark keeps the format it had.
TEST(StoryTest, FragmentsKeepEachCharactersFormatInAnotherStory) {
  CharFormat bold, italic;
  bold.bold = true;
  italic.italic = true;
  ParaFormat heading;
  heading.style = "Heading1";
  Story source;
  source.Reset();
  const std::uint32_t b = source.CharFormats().Intern(bold);
  const std::uint32_t i = source.CharFormats().Intern(italic);
  const std::uint32_t h = source.ParaFormats().Intern(heading);
  source.Append(U'a', b);
  source.Append(U'b', b);
  source.Append(U'c', i);
  source.Append(ch::kParagraph, i, h);
  source.Append(U'd', 0);
  source.Append(U'e', 0);
  source.Append(ch::kParagraph, 0, 0);
  source.Append(U'f', b);
  source.Finish();

  const Fragment f = source.Copy(1, 8);
  EXPECT_EQ(f.char_formats.size(), 3u) << "bold, italic and the plain format, once each";
  Story target;
  target.InsertText(0, U"xy", target.CharFormats().Intern(italic));
  target.InsertFragment(1, f);
  ASSERT_EQ(Spelled(target.Text()), "xbc¶de¶fy¶");
  for (long k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(target.CharFormatAt(1 + k), source.CharFormatAt(1 + k));
    if (IsParagraphEnd(source.At(1 + k))) {
      EXPECT_EQ(target.ParaFormats().Get(target.ParaIdAt(1 + k)),
                source.ParaFormats().Get(source.ParaIdAt(1 + k)));
    }
  }
}

TEST(StoryTest, FieldIndexFollowsEdits) {
  Story s = WithField();
  const std::uint32_t object = s.Fields().front().object;
  s.InsertText(0, U"abc", 0);
  const auto f = s.FieldByObject(object);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->begin, 4);
  EXPECT_EQ(f->end, 16);
}

// ---- Many edits at once, against the same edits one at a time. ----

// A story's text and marks edited the plain way, one erasure or replacement after the other, each
// moving the marks as a single edit does: what the story's batches and indexes must match.
struct PlainStory {
  std::u32string text;
  std::vector<std::uint32_t> objects;  // per character: the field object of a begin mark, else 0
  std::vector<BookmarkMark> bookmarks;
  std::vector<Span> spans;

  explicit PlainStory(const Story& s) : text(s.Text()), bookmarks(s.Bookmarks()) {
    for (long i = 0; i < s.Length(); ++i)
      objects.push_back(s.At(i) == ch::kFieldBegin ? s.ObjectIdAt(i) : 0);
  }
  // Erasing [start, end): a bookmark whose whole text goes goes with it (an empty one when it lies
  // strictly inside); the other marks close up.
  void Erase(long start, long end) {
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    objects.erase(objects.begin() + start, objects.begin() + end);
    auto map = [&](long x) { return x <= start ? x : x >= end ? x - (end - start) : start; };
    std::erase_if(bookmarks, [&](BookmarkMark& b) {
      if (b.start < b.end ? start <= b.start && b.end <= end : start < b.start && b.start < end)
        return true;
      b.start = map(b.start);
      b.end = map(b.end);
      return false;
    });
    for (Span& sp : spans) sp = {map(sp.start), map(sp.end)};
  }
  // Replacing [start, end) by text: marks inside keep their offset, up to the new end; marks at
  // the end follow the new end.
  void Replace(long start, long end, std::u32string_view with) {
    const long n = static_cast<long>(with.size());
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), with);
    objects.erase(objects.begin() + start, objects.begin() + end);
    objects.insert(objects.begin() + start, with.size(), 0);
    auto map = [&](long x) {
      if (x < start) return x;
      if (x >= end) return x + n - (end - start);
      return std::min(x, start + n);
    };
    for (BookmarkMark& b : bookmarks) b = {b.name, map(b.start), map(b.end)};
    for (Span& sp : spans) sp = {map(sp.start), map(sp.end)};
  }
  std::optional<FieldSpan> Field(std::uint32_t object) const {
    const auto begin = std::find(objects.begin(), objects.end(), object);
    if (begin == objects.end()) return std::nullopt;
    FieldSpan f{begin - objects.begin(), -1, -1, object};
    int depth = 0;
    for (long i = f.begin; f.end < 0; ++i) {
      const char32_t c = text[static_cast<std::size_t>(i)];
      depth += c == ch::kFieldBegin ? 1 : c == ch::kFieldEnd ? -1 : 0;
      if (c == ch::kFieldSeparator && depth == 1) f.separator = i;
      if (c == ch::kFieldEnd && depth == 0) f.end = i;
    }
    return f;
  }
  void Unlink(const FieldSpan& f) {
    Erase(f.end, f.end + 1);
    Erase(f.begin, f.separator >= 0 ? f.separator + 1 : f.end);
  }
  // Typing at pos: the marks after it move, those at it stay.
  void Insert(long pos, std::u32string_view with) {
    const long n = static_cast<long>(with.size());
    text.insert(static_cast<std::size_t>(pos), with);
    objects.insert(objects.begin() + pos, with.size(), 0);
    auto map = [&](long x) { return x > pos ? x + n : x; };
    for (BookmarkMark& b : bookmarks) b = {b.name, map(b.start), map(b.end)};
    for (Span& sp : spans) sp = {map(sp.start), map(sp.end)};
  }
};

// Random stories: text with paragraph marks, fields nested in codes and in results, some without
// a separator, bookmarks (empty ones too) and live spans anywhere.
class RandomStory {
 public:
  explicit RandomStory(unsigned seed) : random_(seed) {
    story.Reset();
    Content(0);
    story.Finish();
    const long n = story.Length();
    for (int k = 0; k < 8; ++k) {
      const long a = Pick(n + 1), b = Pick(3) == 0 ? a : Pick(n + 1);
      story.SetBookmark("B" + std::to_string(k), std::min(a, b), std::max(a, b));
    }
    for (int k = 0; k < 3; ++k) {
      const long a = Pick(n + 1), b = Pick(n + 1);
      spans.push_back(story.Track(std::min(a, b), std::max(a, b)));
    }
  }
  long Pick(long n) { return std::uniform_int_distribution<long>(0, n - 1)(random_); }
  std::u32string Letters() {
    return std::u32string(static_cast<std::size_t>(Pick(4)), U'a' + Pick(3));
  }
  PlainStory Plain() const {
    PlainStory p(story);
    for (const auto& sp : spans) p.spans.push_back(*sp);
    return p;
  }

  Story story;
  std::vector<std::shared_ptr<Span>> spans;

 private:
  void Content(int depth) {
    for (long items = depth == 0 ? 6 + Pick(6) : Pick(4); items >= 0; --items) {
      const long what = Pick(6);
      if (what == 0) {
        story.Append(ch::kParagraph, 0);
      } else if (what <= 2 && depth < 3) {
        story.Append(ch::kFieldBegin, 0, 0, story.AddObject(FieldData{}));
        Content(depth + 1);
        if (Pick(4) != 0) {
          story.Append(ch::kFieldSeparator, 0);
          if (Pick(2) == 0) Content(depth + 1);
        }
        story.Append(ch::kFieldEnd, 0);
      } else {
        for (char32_t c : Letters()) story.Append(c, 0);
      }
    }
  }
  std::mt19937 random_;
};

void ExpectSame(const Story& s, const std::vector<std::shared_ptr<Span>>& spans,
                const PlainStory& plain, unsigned seed) {
  ASSERT_EQ(Spelled(s.Text()), Spelled(plain.text)) << "seed " << seed;
  ASSERT_EQ(s.Bookmarks().size(), plain.bookmarks.size()) << "seed " << seed;
  for (std::size_t k = 0; k < plain.bookmarks.size(); ++k) {
    const BookmarkMark &a = s.Bookmarks()[k], &b = plain.bookmarks[k];
    EXPECT_EQ(std::tie(a.name, a.start, a.end), std::tie(b.name, b.start, b.end))
        << "seed " << seed;
  }
  for (std::size_t k = 0; k < spans.size(); ++k) {
    EXPECT_EQ(std::make_pair(spans[k]->start, spans[k]->end),
              std::make_pair(plain.spans[k].start, plain.spans[k].end))
        << "seed " << seed;
  }
  // The indexes the story kept through the edits are what a fresh look finds.
  std::vector<FieldSpan> fields;
  for (std::uint32_t object : plain.objects) {
    if (object != 0) fields.push_back(*plain.Field(object));
  }
  ASSERT_EQ(s.FieldCount(), static_cast<long>(fields.size())) << "seed " << seed;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const FieldSpan kept = s.FieldAt(static_cast<long>(k));
    EXPECT_EQ(std::tie(kept.begin, kept.separator, kept.end, kept.object),
              std::tie(fields[k].begin, fields[k].separator, fields[k].end, fields[k].object))
        << "seed " << seed;
    int depth = 0;
    for (const FieldSpan& f : fields) depth += f.begin < kept.begin && kept.end < f.end ? 1 : 0;
    EXPECT_EQ(kept.depth, depth) << "seed " << seed;
  }
  EXPECT_EQ(s.ParagraphCount(), std::count_if(plain.text.begin(), plain.text.end(), IsParagraphEnd))
      << "seed " << seed;
  for (long start = 0; start <= s.Length(); start += 3) {
    std::vector<std::uint32_t> touching, expected;
    for (const FieldSpan& f : s.FieldsTouching(start, start + 2)) touching.push_back(f.object);
    for (const FieldSpan& f : fields) {
      if (f.begin < start + 2 && f.end >= start) expected.push_back(f.object);
    }
    EXPECT_EQ(touching, expected) << "seed " << seed << " at " << start;
  }
}

TEST(StoryBatchTest, UnlinkingAllAtOnceIsUnlinkingOneAfterTheOther) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomStory r(seed);
    PlainStory plain = r.Plain();
    // Later fields first, each as it stands when its turn comes.
    const std::vector<FieldSpan> fields = r.story.Fields();
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
      plain.Unlink(*plain.Field(it->object));
    r.story.UnlinkFields(fields);
    ExpectSame(r.story, r.spans, plain, seed);
  }
}

TEST(StoryBatchTest, UnlinkingOneByOneKeepsTheIndexesAsAFreshLookFindsThem) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomStory r(seed);
    PlainStory plain = r.Plain();
    std::vector<std::uint32_t> objects;
    for (const FieldSpan& f : r.story.Fields()) objects.push_back(f.object);
    // Now the first field again and again, now one in the middle, now every field in turn.
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const long count = r.story.FieldCount();
      if (count == 0) break;
      const FieldSpan f = seed % 3 == 0 ? r.story.FieldAt(0)
                          : seed % 3 == 1
                              ? r.story.FieldAt(r.Pick(count))
                              : r.story.FieldByObject(objects[k]).value_or(FieldSpan{-1});
      if (f.begin < 0) continue;
      plain.Unlink(*plain.Field(f.object));
      r.story.UnlinkField(f);
      ExpectSame(r.story, r.spans, plain, seed);
      r.story.InsertText(r.Pick(r.story.Length()), U"xy", 0);  // an edit the indexes carry
      plain = r.Plain();
    }
  }
}

// Long runs of edits of every kind, with bookmarks added, moved and removed among them, and the
// marks read only at the end: what the story kept aside while nobody looked must come out right.
TEST(StoryBatchTest, MarksUnreadThroughManyEditsEndWhereEachEditPutsThem) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomStory r(seed);
    PlainStory plain = r.Plain();
    int added = 0;
    for (int step = 0; step < 40; ++step) {
      const long what = r.Pick(8);
      const long n = r.story.Length();
      if (what == 0 && r.story.FieldCount() > 0) {
        const FieldSpan f = r.story.FieldAt(r.Pick(r.story.FieldCount()));
        plain.Unlink(*plain.Field(f.object));
        r.story.UnlinkField(f);
      } else if (what <= 2) {
        const long at = r.Pick(n - 1);
        const std::u32string text = r.Letters();
        plain.Insert(at, text);
        r.story.InsertText(at, text, 0);
      } else if (what == 3) {
        const long at = r.Pick(n - 1);
        if (r.story.At(at) < U'a' || r.story.At(at) > U'c') continue;
        plain.Erase(at, at + 1);
        r.story.Delete(at, at + 1);
      } else if (what == 4) {
        // A new name, or one the story has: that bookmark moves and keeps its place.
        const std::string name =
            r.Pick(2) == 0 ? "N" + std::to_string(added++) : "B" + std::to_string(r.Pick(8));
        const long a = r.Pick(n + 1), b = r.Pick(n + 1);
        const BookmarkMark mark{name, std::min(a, b), std::max(a, b)};
        const auto it = std::find_if(plain.bookmarks.begin(), plain.bookmarks.end(),
                                     [&](const BookmarkMark& m) { return m.name == name; });
        if (it == plain.bookmarks.end()) {
          plain.bookmarks.push_back(mark);
        } else {
          *it = mark;
        }
        r.story.SetBookmark(mark.name, mark.start, mark.end);
      } else if (what == 5 && !plain.bookmarks.empty()) {
        const auto k = static_cast<std::size_t>(r.Pick(static_cast<long>(plain.bookmarks.size())));
        r.story.RemoveBookmark(plain.bookmarks[k].name);
        plain.bookmarks.erase(plain.bookmarks.begin() + static_cast<long>(k));
      } else if (what == 6 && !plain.bookmarks.empty()) {
        // One bookmark read alone, the others left as they are.
        const auto k = static_cast<std::size_t>(r.Pick(static_cast<long>(plain.bookmarks.size())));
        const BookmarkMark read = r.story.BookmarkAt(k);
        EXPECT_EQ(
            std::tie(read.name, read.start, read.end),
            std::tie(plain.bookmarks[k].name, plain.bookmarks[k].start, plain.bookmarks[k].end))
            << "seed " << seed << " step " << step;
      }
    }
    ExpectSame(r.story, r.spans, plain, seed);
  }
}

TEST(StoryBatchTest, ReplacingResultsAtOnceIsReplacingThemOneAfterTheOther) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomStory r(seed);
    PlainStory plain = r.Plain();
    std::vector<TextReplacement> replacements;
    for (const FieldSpan& f : r.story.Fields()) {
      const std::u32string text = r.Letters();
      if (!r.story.ResultIsPlainText(f, text) || r.Pick(4) == 0) continue;
      const FieldSpan now = *plain.Field(f.object);
      plain.Replace(now.ResultStart(), now.ResultEnd(), text);
      replacements.push_back({f.ResultStart(), f.ResultEnd(), text, 0});
    }
    r.story.ReplaceTexts(replacements);
    ExpectSame(r.story, r.spans, plain, seed);
  }
}

}  // namespace
}  // namespace office::word
