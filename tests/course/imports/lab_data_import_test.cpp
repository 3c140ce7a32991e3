// The end-of-term lab data import on lab workbooks made from a dozen students' roster: the quiz
// count in every lab workbook, the results its formulas work out copied into the roster in either
// mode, the mismatch report, and the ways a run ends early.
#include "course/imports/lab_data_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "label_files_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::CellKey;

// Lab workbook entry cells, as offsets from the student number.
constexpr int kFirstQuiz = 7;
constexpr int kMeetings = 17;
constexpr int kProjectPoints = 18;
constexpr int kFirstRound = 28;
// Roster cells.
constexpr int kAttendance = 54;
constexpr int kQuizzes = 55;
constexpr int kProject = 56;
constexpr int kLabTotal = 57;
constexpr int kLabel = 66;
constexpr int kGamePoints = 67;

// Evans's row of lab A holds his number as a number, which is not the roster's text.
constexpr const char* kStrangers =
    "These lab rows match no student of the lecture roster, so nothing of them was "
    "transferred:\r\n    lab_A_Fall 2026.xls:  Evans, Jo  1005";
constexpr const char* kReport =
    "The lecture roster contains this student and a matching grade was NOT found in any lab "
    "file.\r\n  name:  ";

std::string Lab(const std::string& label) {
  return "lab_" + label + "_Fall 2026.xls";
}

xl::Value N(double n) {
  return xl::Value::Number(n);
}

// What a student's lab entries are, by the student's place j (1 to 12) in the roster; Abel has
// no project points and Cole no trading-game rounds.
struct Entries {
  int j = 0;
  bool project = true;
  bool game = true;
  double meetings() const { return j % 10 + 1; }
  double attendance() const { return 100 * meetings() / 10; }
  double quiz_average(int count) const { return ((50.0 + j) + 40) / count; }
  double project_points() const { return 5.0 * j; }
  double project_score() const { return 100 * project_points() / 100; }
  double game_points() const { return j + 2.0; }
};

class LabDataImport : public testing::LabelRunTest {
 protected:
  // The course of labels A and B, the lab workbooks made and filled in; Evans's number is a
  // number in lab A (text in the roster), Lane's is gone from lab B, and lab B was saved again
  // with its attendance sheet in front. Abel's roster row has a project score and Cole's a quiz
  // average and trading-game points from before.
  void Course(const std::vector<std::string>& labels = {"A", "B"}) {
    LabCourse(labels);
    folder.LabWorkbooks();
    const auto students = testing::Dozen();
    for (int j = 1; j <= 12; ++j) {
      entries_[students[j - 1].name] = {j, j != 1, j != 3};
    }
    for (const std::string label : {"A", "B"}) {
      auto book = folder.Open(Lab(label));
      const auto numbers = book.Names().Item("student_number").RefersToRange();
      for (int k = 1; k <= numbers.Count(); ++k) {
        auto cell = numbers.Item(k, 1);
        const Entries& e = entries_.at(cell.Offset(0, -1).Text());
        cell.Offset(0, kMeetings).Value(N(e.meetings()));
        cell.Offset(0, kFirstQuiz).Value(N(50 + e.j));
        cell.Offset(0, kFirstQuiz + 1).Value(N(40));
        if (e.project) cell.Offset(0, kProjectPoints).Value(N(e.project_points()));
        if (e.game) {
          cell.Offset(0, kFirstRound).Value(N(e.j));
          cell.Offset(0, kFirstRound + 1).Value(N(2));
        }
        if (cell.Offset(0, -1).Text() == "Evans, Jo") cell.Value(N(1005));
        if (cell.Offset(0, -1).Text() == "Lane, Gus") cell.Value(xl::Value());
      }
      book.Save();
      book.Close(false);
    }
    folder.SaveWithSheetActive(Lab("B"), "Sign-Up 1");
    auto roster = folder.Open("roster.xls");
    const auto numbers = roster.Names().Item("student_number").RefersToRange();
    numbers.Item(1, 1).Offset(0, kProject).Value(N(99));
    numbers.Item(3, 1).Offset(0, kQuizzes).Value(N(55));
    numbers.Item(3, 1).Offset(0, kGamePoints).Value(N(77));
    roster.Save();
    roster.Close(false);
  }
  void Run() {
    CourseContext cx = Context();
    cmdQuizOnly(cx);
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
  }
  // The roster row of the j-th student, as saved.
  xl::Range Saved(int j) {
    roster_.reset();
    roster_ = folder.OpenAsSaved("roster.xls");
    return roster_->Names().Item("student_number").RefersToRange().Item(j, 1);
  }
  // 27 quizzes: the attendance goes in, with the trading-game answer the points and the label;
  // the lecture columns stay as they were.
  void Online(bool game) {
    Course();
    host.ExpectInputBox("27");
    host.ExpectMsgBox(game ? ui::vbYes : ui::vbNo, "Are Trading Game raw points transferring too");
    host.ExpectMsgBox(ui::vbOK, kStrangers);
    // Cancel ends the report; the roster is still saved.
    host.ExpectMsgBox(ui::vbCancel, kReport);
    Run();

    EXPECT_EQ(host.Boxes().size(), 4u);
    EXPECT_EQ(Asked("Is TG in labfile.xls?"), 1u);
    EXPECT_EQ(D2("A"), 27);
    EXPECT_EQ(D2("B"), 27);
    const std::pair<std::string, std::string> students[] = {
        {"Abel, Bo", "A"}, {"Baker, Al", "B"}, {"Cole, Di", "A"}, {"Fox, Ed", "B"}};
    for (const auto& [name, label] : students) {
      SCOPED_TRACE(name);
      const Entries& e = entries_.at(name);
      const auto row = Saved(e.j);
      EXPECT_DOUBLE_EQ(row.Offset(0, kAttendance).Value().number(), e.attendance());
      EXPECT_EQ(row.Offset(0, kProject).Text(), e.j == 1 ? "99" : "");
      EXPECT_EQ(row.Offset(0, kQuizzes).Text(), e.j == 3 ? "55" : "");
      const std::string points = !e.game ? "77" : game ? std::to_string(e.j + 2) : "";
      EXPECT_EQ(row.Offset(0, kGamePoints).Text(), points);
      EXPECT_EQ(row.Offset(0, kLabel).Text(), game ? label : "");
    }
  }
  double D2(const std::string& label, const std::string& sheet = "Quizzes") {
    const xl::Value v = folder.Open(Lab(label)).Sheets().Item(sheet).Range("D2").Value();
    return v.IsNumber() ? v.number() : -1;
  }
  std::size_t Asked(const std::string& title) const {
    std::size_t n = 0;
    for (const auto& box : host.Boxes()) n += box.title == title;
    return n;
  }

  std::map<std::string, Entries> entries_;
  std::optional<xl::Workbook> roster_;
};

TEST(QuizCount, AWholeNumberFromOneToTenOr27) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1", 1},   {"8", 8},   {"08", 8},     {"10", 10},    {"27", 27},
      {"11", {}}, {"0", {}},  {"-3", {}},    {"2.5", {}},   {"two", {}},
      {"26", {}}, {"28", {}}, {"1,000", {}}, {"1e999", {}}, {"", {}}};
  for (const auto& [answer, count] : cases) EXPECT_EQ(QuizCount(answer), count) << answer;
}

TEST_F(LabDataImport, LectureModeCopiesAttendanceQuizzesAndProject) {
  Course();
  host.ExpectInputBox("8");
  host.ExpectMsgBox(ui::vbOK, kStrangers);
  for (int k = 0; k < 3; ++k) host.ExpectMsgBox(ui::vbOK, kReport);
  Run();

  const auto& boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 5u) << "no trading-game question in lecture mode";
  // The lab rows no roster row takes are listed first, in one box; Lane's row without a number
  // is no student.
  EXPECT_EQ(boxes[1].prompt, kStrangers);
  EXPECT_EQ(boxes[1].buttons, ui::vbOKOnly);
  EXPECT_EQ(boxes[0].title, "How many quizzes...");
  EXPECT_EQ(boxes[0].default_text, "27");
  EXPECT_EQ(boxes[0].prompt,
            "Transfer data at the end of the semester from labF_name.xls files to the lecture "
            "roster in this proc.\r\n\r\nClick OK if 27 quizzes were administed online and data "
            "transfer of attendance and optional project score is requested. Otherwise, enter the "
            "number of quizzes administered in lecture this semester? (N.B. This procedure uses "
            "this answer to compute quiz averages irrespective of the setting in the original "
            "labF.xls file.)");
  // Evans (a number against the roster's text), Ives (1002 went to Baker's row, the first) and
  // Lane (no number in lab B); the spare row is no student.
  const std::string reports[] = {"Evans, Jo\r\n  SSN :  1005\r\n  lab :  A1",
                                 "Ives, Di\r\n  SSN :  1002\r\n  lab :  A1",
                                 "Lane, Gus\r\n  SSN :  1012\r\n  lab :  B1"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(boxes[2 + k].prompt,
              kReport + reports[k] +
                  "\r\n\r\nClick OK to continue reporting mismatches.\r\nClick CANCEL to halt "
                  "reporting and continue normal processing.");
    EXPECT_EQ(boxes[2 + k].title, "Make a note of this...");
    EXPECT_EQ(boxes[2 + k].buttons, ui::vbOKCancel);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_FALSE(ProgressShown());

  EXPECT_EQ(D2("A"), 8);
  EXPECT_EQ(D2("B"), 8);
  EXPECT_EQ(D2("B", "Sign-Up 1"), -1) << "the attendance sheet in front keeps its cells";
  for (const char* name : {"Abel, Bo", "Baker, Al", "Cole, Di", "Dunn, Ed", "Fox, Ed", "Gray, Al",
                           "Hunt, Cy", "Jones, Em", "King, Flo"}) {
    SCOPED_TRACE(name);
    const Entries& e = entries_.at(name);
    const auto row = Saved(e.j);
    ASSERT_EQ(row.Offset(0, -1).Text(), name);
    EXPECT_DOUBLE_EQ(row.Offset(0, kAttendance).Value().number(), e.attendance());
    EXPECT_DOUBLE_EQ(row.Offset(0, kQuizzes).Value().number(), e.quiz_average(8));
    const double project = e.project ? e.project_score() : 0;
    if (e.project) {
      EXPECT_DOUBLE_EQ(row.Offset(0, kProject).Value().number(), project);
    } else {
      EXPECT_TRUE(row.Offset(0, kProject).Value().IsEmpty()) << "an empty lab cell clears";
    }
    // The saved lab total is worked out of what came in.
    const double parts = e.project ? 3 : 2;
    EXPECT_DOUBLE_EQ(row.Offset(0, kLabTotal).Value().number(),
                     (e.attendance() + e.quiz_average(8) + project) / parts);
  }
  for (int j : {5, 9, 12, 13}) {
    EXPECT_TRUE(Saved(j).Offset(0, kAttendance).Value().IsEmpty()) << j;
  }
}

TEST_F(LabDataImport, OnlineModeWithTheTradingGame) {
  Online(true);
}

TEST_F(LabDataImport, OnlineModeWithoutTheTradingGame) {
  Online(false);
}

TEST_F(LabDataImport, AQuizCountOutsideTheRangeIsAskedAgain) {
  Course();
  for (const char* answer : {"11", "0", "-3", "2.5", "two", ""}) host.ExpectInputBox(answer);
  Run();
  EXPECT_EQ(host.Boxes().size(), 6u);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(excel_started, 0);
  EXPECT_EQ(D2("A"), -1);
}

TEST_F(LabDataImport, CancelAtAMissingWorkbookLeavesTheRosterAsItWas) {
  Course({"A", "C", "B"});
  fs::remove(folder.File(Lab("C")));
  const auto before = folder.Contents("roster.xls");
  host.ExpectInputBox("8");
  host.ExpectMsgBox(ui::vbCancel);
  Run();

  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[1].prompt,
            "There is no file with name \r\n" + folder.Grades() + "/" + Lab("C") +
                "\r\n\r\nType OK to continue importation without this file.\r\nType CANCEL to "
                "exit the importation procedure ");
  EXPECT_EQ(host.Boxes()[1].title, "Missing file!");
  EXPECT_EQ(host.Boxes()[1].buttons, ui::vbOKCancel);
  EXPECT_EQ(folder.Contents("roster.xls"), before);
  EXPECT_EQ(D2("A"), 8) << "a lab workbook done keeps the count";
  EXPECT_EQ(D2("B"), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
}

TEST_F(LabDataImport, AnErrorValueForANumberEndsTheRunNamingTheWorkbook) {
  Course();
  {
    auto book = folder.Open(Lab("B"));
    book.Names().Item("student_number").RefersToRange().Item(2, 1).Formula("=1/0");
    book.Save();
    book.Close(false);
  }
  const auto before = folder.Contents("roster.xls");
  host.ExpectInputBox("8");
  host.ExpectMsgBox(ui::vbOK, "the trouble is with " + folder.Grades() + "/" + Lab("B") + ".");
  Run();

  EXPECT_NE(host.Boxes().back().prompt.find("error #: 13\rError: "), std::string::npos);
  EXPECT_EQ(host.Boxes().back().buttons & ui::vbCritical, ui::vbCritical);
  EXPECT_EQ(folder.Contents("roster.xls"), before);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_FALSE(ProgressShown());
}

}  // namespace
}  // namespace course
