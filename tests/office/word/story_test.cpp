// The story model: bookmarks and live spans moving with edits, Word's deletion rules, fragments.
#include "office/word/model/story.h"

#include <gtest/gtest.h>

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
  long at;
  std::pair<long, long> expected;
};

class BookmarkInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(BookmarkInsertTest, MovesOrGrows) {
  Story s = Digits();
  s.InsertText(GetParam().at, U"ab", 0);
  EXPECT_EQ(Mark(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BookmarkInsertTest,
                         ::testing::Values(InsertCase{0, {5, 8}},    // before: moves
                                           InsertCase{3, {3, 8}},    // at its start: inside
                                           InsertCase{4, {3, 8}},    // inside: grows
                                           InsertCase{6, {3, 6}},    // at its end: outside
                                           InsertCase{8, {3, 6}}));  // after: stays

struct DeleteCase {
  long start, end;
  std::pair<long, long> expected;  // {-1, -1}: the bookmark is gone
};

class BookmarkDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(BookmarkDeleteTest, ShrinksMovesOrGoes) {
  Story s = Digits();
  s.Delete(GetParam().start, GetParam().end);
  EXPECT_EQ(Mark(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BookmarkDeleteTest,
                         ::testing::Values(DeleteCase{0, 2, {1, 4}},      // before
                                           DeleteCase{1, 3, {1, 4}},      // up to its start
                                           DeleteCase{2, 4, {2, 4}},      // across its start
                                           DeleteCase{4, 5, {3, 5}},      // inside
                                           DeleteCase{5, 8, {3, 5}},      // across its end
                                           DeleteCase{6, 8, {3, 6}},      // from its end
                                           DeleteCase{3, 6, {-1, -1}},    // exactly its text
                                           DeleteCase{1, 9, {-1, -1}}));  // all around it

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

TEST(StoryTest, FieldIndexFollowsEdits) {
  Story s = WithField();
  const std::uint32_t object = s.Fields().front().object;
  s.InsertText(0, U"abc", 0);
  const auto f = s.FieldByObject(object);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->begin, 4);
  EXPECT_EQ(f->end, 16);
}

}  // namespace
}  // namespace office::word
