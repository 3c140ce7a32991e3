// The gradebook import's columns by roster type, headings as listed, the reading of the heading
// selection and the exam assignment, the merge lines, and the date groups with their shifts.
#include <gtest/gtest.h>

#include "course/imports/gradebook_dates.h"
#include "course/imports/gradebook_plan.h"
#include "gradebook_fixture.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"

namespace course {
namespace {

namespace xl = office::excel;

// Each known roster type gives four exam columns, an optional first quiz column and the username
// column; an unknown type, including an empty string, gives an empty result.
TEST(GradebookPlan, ColumnsByRosterType) {
  struct Case {
    const char* type;
    std::array<int, 4> exams;
    std::optional<int> first_quiz;
    int username;
  };
  // The Project type without Lab differs from the Lab type only in its fourth exam column (42
  // against 46), and the pQuiz type has no quiz column and its username in column 2.
  for (const Case& c : std::vector<Case>{
           {"pExam+Part2+eBonus+eQuiz", {13, 24, 35, 46}, 92, 5},
           {"eExam+eQuiz", {13, 24, 35, 46}, 92, 5},
           {"pExam+eBonus+eQuiz+Project+Lab", {13, 24, 35, 46}, 92, 5},
           {"pExam+eBonus+eQuiz+Project", {13, 24, 35, 42}, 92, 5},
           {"pExam+eBonus+pQuiz", {38, 46, 54, 62}, std::nullopt, 2},
       }) {
    SCOPED_TRACE(c.type);
    const auto columns = GradebookColumnsFor(c.type);
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->exams, c.exams);
    EXPECT_EQ(columns->first_quiz, c.first_quiz);
    EXPECT_EQ(columns->username, c.username);
  }
  // The lookup is case-sensitive: a known type spelled in lower case is not found.
  EXPECT_FALSE(GradebookColumnsFor("pexam+ebonus+pquiz"));
  // The columns a score moved by its exam dates may reach that other operations keep: the
  // buyback points of every type, the analyzer transfer's own by type.
  const auto lab = GradebookColumnsFor("pExam+eBonus+eQuiz+Project+Lab");
  EXPECT_EQ(lab->owned.at(10), "exam 1's buyback points");
  EXPECT_EQ(lab->owned.at(32), "exam 3's buyback points");
  // Only the listed columns are owned, so a column next to an owned one, such as 11 beside 10, is
  // not.
  EXPECT_FALSE(lab->owned.contains(11));
  EXPECT_FALSE(lab->owned.contains(43));
  // Column 12 is owned for Part 2 points only by the Part2 type; the eExam+eQuiz type leaves it
  // unowned, as checked below.
  EXPECT_EQ(GradebookColumnsFor("pExam+Part2+eBonus+eQuiz")->owned.at(12),
            "exam 1's Part 2 points");
  const auto quiz = GradebookColumnsFor("pExam+eBonus+pQuiz");
  EXPECT_EQ(quiz->owned.at(35), "exam 1's raw points");
  EXPECT_EQ(quiz->owned.at(36), "exam 1's essay points");
  EXPECT_FALSE(GradebookColumnsFor("eExam+eQuiz")->owned.contains(12));
  EXPECT_FALSE(GradebookColumnsFor(""));
}

// The listed heading is the text before the download marker, with the joining blank or underscore
// and anything after the marker dropped. A heading without the marker is kept whole, and the
// marker alone gives an empty heading.
TEST(GradebookPlan, HeadingsAreCutAtTheDownloadMarker) {
  for (const auto& [heading, listed] : std::vector<std::pair<std::string, std::string>>{
           {"Exam 1 instructor.download", "Exam 1"},
           {"Exam 1_instructor.download (x)", "Exam 1"},
           {"instructor.download", ""},
           {"Username", "Username"},
           {"", ""}}) {
    EXPECT_EQ(ListedHeading(heading), listed) << heading;
  }
}

TEST(GradebookPlan, ReadsTheHeadingSelection) {
  struct Case {
    const char* answer;
    std::vector<int> exams;
    std::optional<std::pair<int, int>> quizzes;
  };
  // Single numbers become exam headings, and the first range becomes the quizzes. Anything after
  // that range is ignored, such as a trailing "5" or a second "-40". A range with no single
  // numbers before it gives neither exams nor quizzes.
  for (const Case& c : std::vector<Case>{
           {"10 11 12 13 14-40", {10, 11, 12, 13}, {{14, 40}}},
           {"8 9 25-40", {8, 9}, {{25, 40}}},
           {"8 9 100-120", {8, 9}, {{100, 120}}},
           {"8 9 12-38 5", {8, 9}, {{12, 38}}},
           {"8 9 12-38-40", {8, 9}, {{12, 38}}},
           {"8 9", {8, 9}, std::nullopt},
           {"12-38", {}, std::nullopt},
           // Stray blanks and commas separate as one blank does.
           {" 8 9", {8, 9}, std::nullopt},
           {"8  9 ,", {8, 9}, std::nullopt},
           {"8,9", {8, 9}, std::nullopt},
           {"8, 9,12-38", {8, 9}, {{12, 38}}},
       }) {
    SCOPED_TRACE(c.answer);
    const std::optional<HeadingSelection> read = ReadHeadingSelection(c.answer);
    ASSERT_TRUE(read);
    const HeadingSelection& selection = *read;
    EXPECT_EQ(selection.exams, c.exams);
    ASSERT_EQ(selection.quizzes.has_value(), c.quizzes.has_value());
    if (c.quizzes) {
      EXPECT_EQ(selection.quizzes->first, c.quizzes->first);
      EXPECT_EQ(selection.quizzes->last, c.quizzes->second);
    }
  }
  // Anything but whole numbers is no selection, and the teacher is asked again.
  for (const char* answer :
       {"8 x", "8 9 -38", "8 9 12-", "&H8", "8.5", "0 9", "99999999999999999999", "8 1e3"}) {
    // The rejected answers are words, ranges missing an end, a hex prefix, a decimal, a zero
    // heading, a number too big for an int, and exponent notation.
    EXPECT_FALSE(ReadHeadingSelection(answer)) << answer;
  }
  // Exam assignments split on blanks and commas as the heading selection does, and any word that
  // is not a number rejects the whole answer.
  EXPECT_EQ(ReadExamAssignment("1 2,3"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ReadExamAssignment(" 1  2"), (std::vector<int>{1, 2}));
  EXPECT_FALSE(ReadExamAssignment("1 two"));
  EXPECT_FALSE(ReadExamAssignment("&H1"));
}

TEST(GradebookPlan, MergeFieldsNameEachMerge) {
  // Each merge line starts with CRLF and ten spaces.
  const std::string indent = "\r\n" + std::string(10, ' ');
  // Headings pair with exam numbers by position ("Final" with 4), and a quiz range adds one
  // closing line after the exam lines.
  EXPECT_EQ(MergeFields({"Exam 1", "Final"}, {1, 4}, QuizRange{12, 38}),
            indent + "Exam 1 merges into Exam #1" + indent + "Final merges into Exam #4" + indent +
                "Headings 12 to 38 merge into the Quiz array");
  EXPECT_EQ(MergeFields({"Exam 2"}, {2}, std::nullopt), indent + "Exam 2 merges into Exam #2");
}

// Section numbers 51 and 320 fall in group 1 and 901 in group 2. An empty cell gives 0, and 3, 7
// and 900 come back unchanged. Text and numbers of the same value give the same group.
TEST(GradebookDates, SectionsGiveDateGroups) {
  using V = xl::Value;
  const std::vector<std::pair<V, long>> cases = {{V::Text("51"), 1},
                                                 {V::Text("320"), 1},
                                                 {V::Number(320), 1},
                                                 {V::Number(51), 1},
                                                 {V::Number(901), 2},
                                                 {V::Text("901"), 2},
                                                 {V(), 0},
                                                 {V::Number(3), 3},
                                                 {V::Number(7), 7},
                                                 {V::Number(900), 900}};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    EXPECT_EQ(DateGroup(cases[c].first), cases[c].second) << "case " << c;
  }
  // Text that does not read as a number throws an office::Error.
  EXPECT_THROW(DateGroup(V::Text("A1")), office::Error);
  // A section far below any whole number is refused, not converted.
  for (const V& huge : {V::Number(-1e30), V::Text("-1e30")}) {
    try {
      DateGroup(huge);
      ADD_FAILURE() << "no group for -1e30";
    } catch (const office::Error& e) {
      EXPECT_EQ(e.Number(), office::err::kOverflow);
    }
  }
  // A huge positive section is not refused the way a huge negative one is; it lands in group 2.
  EXPECT_EQ(DateGroup(V::Number(1e30)), 2);
}

// Reuses the shared GradebookTest fixture unchanged under its own suite name.
class GradebookDateWindow : public testing::GradebookTest {};

// The fixture's blocks: group 1 passed at positions 1 and 3, group 2 at 1 and 2, group 3 (an
// empty date, not typed yet) at none; every date of position 4 lies ahead.
TEST_F(GradebookDateWindow, ShiftsCountThePassedDatesOfTheHeadingsInUse) {
  // Roster() builds the fixture's roster file before its path is opened.
  Roster();
  xl::Application excel;
  auto roster = excel.Workbooks().Open(RosterPath());
  const double now = DateSerial(testing::kNow);
  struct Case {
    int headings;
    std::array<int, 4> group1, group2, group3;
  };
  // Fewer headings in use means fewer positions are read. With two headings, group 1 loses its
  // position-3 date and drops from {2,1,1,0} to {1,0,0,0}. With one heading, group 2 keeps only
  // position 1.
  for (const Case& c : std::vector<Case>{
           {4, {2, 1, 1, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}},
           {2, {1, 0, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}},
           {1, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}},
       }) {
    SCOPED_TRACE(c.headings);
    // The passed dates are read for the first `headings` positions against `now`, and the
    // resulting shift table is indexed by date group.
    const ColumnShifts shifts = ShiftsOf(ReadPassedDates(roster, c.headings, now));
    // Group 0, the group of an empty section, never shifts.
    EXPECT_EQ(shifts[0], (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(shifts[1], c.group1);
    EXPECT_EQ(shifts[2], c.group2);
    EXPECT_EQ(shifts[3], c.group3);
  }
  // Before every date nothing has passed; after every date all but the empty one have.
  const ColumnShifts early = ShiftsOf(ReadPassedDates(roster, 4, testing::kPast - 1));
  EXPECT_EQ(early[1], (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(early[3], (std::array<int, 4>{0, 0, 0, 0}));
  const ColumnShifts late = ShiftsOf(ReadPassedDates(roster, 4, testing::kFuture + 1));
  EXPECT_EQ(late[1], (std::array<int, 4>{3, 3, 2, 1}));
  EXPECT_EQ(late[3], (std::array<int, 4>{2, 3, 2, 1}));
  try {
    // The roster has four date blocks, so asking for a fifth heading fails with a
    // subscript-out-of-range error rather than reading past them.
    ReadPassedDates(roster, 5, now);
    ADD_FAILURE() << "a fifth heading has no date block";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kSubscriptOutOfRange);
  }
}

}  // namespace
}  // namespace course
