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

TEST(GradebookPlan, ColumnsByRosterType) {
  struct Case {
    const char* type;
    std::array<int, 4> exams;
    std::optional<int> first_quiz;
    int username;
  };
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
  EXPECT_FALSE(GradebookColumnsFor("pexam+ebonus+pquiz"));
  EXPECT_FALSE(GradebookColumnsFor(""));
}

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
  for (const Case& c : std::vector<Case>{
           {"10 11 12 13 14-40", {10, 11, 12, 13}, {{14, 40}}},
           {"8 9 25-40", {8, 9}, {{25, 40}}},
           {"8 9 100-120", {8, 9}, {{100, 120}}},
           {"8 9 12-38 5", {8, 9}, {{12, 38}}},
           {"8 9 12-38-40", {8, 9}, {{12, 38}}},
           {"8 9", {8, 9}, std::nullopt},
           {"12-38", {}, std::nullopt},
       }) {
    SCOPED_TRACE(c.answer);
    const HeadingSelection selection = ReadHeadingSelection(c.answer);
    EXPECT_EQ(selection.exams, c.exams);
    ASSERT_EQ(selection.quizzes.has_value(), c.quizzes.has_value());
    if (c.quizzes) {
      EXPECT_EQ(selection.quizzes->first, c.quizzes->first);
      EXPECT_EQ(selection.quizzes->last, c.quizzes->second);
    }
  }
  for (const char* answer : {"8  9", "8 x", "8 9 -38", " 8"}) {
    EXPECT_THROW(ReadHeadingSelection(answer), office::Error) << answer;
  }
  EXPECT_EQ(ReadExamAssignment("1 2 3"), (std::vector<int>{1, 2, 3}));
  EXPECT_THROW(ReadExamAssignment("1 two"), office::Error);
}

TEST(GradebookPlan, MergeFieldsNameEachMerge) {
  const std::string indent = "\r\n" + std::string(10, ' ');
  EXPECT_EQ(MergeFields({"Exam 1", "Final"}, {1, 4}, QuizRange{12, 38}),
            indent + "Exam 1 merges into Exam #1" + indent + "Final merges into Exam #4" + indent +
                "Headings 12 to 38 merge into the Quiz array");
  EXPECT_EQ(MergeFields({"Exam 2"}, {2}, std::nullopt), indent + "Exam 2 merges into Exam #2");
}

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
  EXPECT_THROW(DateGroup(V::Text("A1")), office::Error);
}

class GradebookDateWindow : public testing::GradebookTest {};

// The fixture's blocks: group 1 passed at positions 1 and 3, group 2 at 1 and 2, group 3 (an
// empty date) at 1; every date of position 4 lies ahead.
TEST_F(GradebookDateWindow, ShiftsCountThePassedDatesOfTheHeadingsInUse) {
  Roster();
  xl::Application excel;
  auto roster = excel.Workbooks().Open(RosterPath());
  const double now = DateSerial(testing::kNow);
  struct Case {
    int headings;
    std::array<int, 4> group1, group2, group3;
  };
  for (const Case& c : std::vector<Case>{
           {4, {2, 1, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}},
           {2, {1, 0, 0, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}},
           {1, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
       }) {
    SCOPED_TRACE(c.headings);
    const ColumnShifts shifts = ShiftsOf(ReadPassedDates(roster, c.headings, now));
    EXPECT_EQ(shifts[0], (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(shifts[1], c.group1);
    EXPECT_EQ(shifts[2], c.group2);
    EXPECT_EQ(shifts[3], c.group3);
  }
  // Before every date nothing has passed but the empty one.
  const ColumnShifts early = ShiftsOf(ReadPassedDates(roster, 4, testing::kPast - 1));
  EXPECT_EQ(early[1], (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(early[3], (std::array<int, 4>{1, 0, 0, 0}));
  try {
    ReadPassedDates(roster, 5, now);
    ADD_FAILURE() << "a fifth heading has no date block";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kSubscriptOutOfRange);
  }
}

}  // namespace
}  // namespace course
