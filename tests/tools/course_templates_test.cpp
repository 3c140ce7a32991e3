// The course templates as the course operations use them: each opened, saved under a new name,
// grown as the operations grow it, filled with a small class and recalculated.
#include "course_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "course/common/roster_access.h"
#include "course/exams/scaling/roster_exam_columns.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/paths.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;

constexpr int kShiftDown = -4121;

// The templates, laid once for the whole suite.
class CourseTemplates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    tools::LayCourseTemplates(folder_->File("Rostellan"));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string Template(const std::string& name) {
    return platform::JoinPath(folder_->File("Rostellan"), name);
  }
  // Opens a template as the operations do and saves it under a new name in the work folder.
  xl::Workbook OpenAsNew(const std::string& name) {
    xl::OpenOptions options;
    options.UpdateLinks = 0;
    options.ReadOnly = true;
    auto book = excel_.Workbooks().Open(Template(name), options);
    excel_.Calculation(-4135);
    book.SaveAs(work_.File("new_" + name));
    return book;
  }
  xl::Range Named(const xl::Workbook& book, const std::string& name) {
    return book.Names().Item(name).RefersToRange();
  }
  // Grows a block of two template rows to `rows` rows: whole rows inserted at the second row,
  // each filled down from the row above; or, `at_last`, inserted at the last row and filled by
  // AutoFill from the row above.
  void Grow(const xl::Worksheet& sheet, int first_row, int rows, bool at_last = false,
            const std::string& last_column = "") {
    for (int n = 2; n < rows; ++n) {
      const int at = at_last ? first_row + n - 1 : first_row + 1;
      sheet.Rows(at).Insert(kShiftDown);
      if (at_last) {
        auto from =
            sheet.Range("A" + std::to_string(at - 1) + ":" + last_column + std::to_string(at - 1));
        from.AutoFill(
            sheet.Range("A" + std::to_string(at - 1) + ":" + last_column + std::to_string(at)));
      } else {
        sheet.Rows(at).FillDown();
      }
    }
  }
  // A cell's number; NaN (and a note of what it shows) for anything else.
  static double Num(const xl::Range& cell) {
    const auto value = cell.Value();
    if (value.IsNumber()) return value.number();
    ADD_FAILURE() << cell.Address() << " shows \"" << cell.Text() << "\"";
    return std::nan("");
  }

  static TempDir* folder_;
  TempDir work_;
  xl::Application excel_;
};

TempDir* CourseTemplates::folder_ = nullptr;

TEST_F(CourseTemplates, AreLaidOnlyWhereMissing) {
  for (const auto& entry : tools::CourseTemplates())
    EXPECT_TRUE(fs::is_regular_file(Template(entry.file_name))) << entry.file_name;

  TempDir temp;
  const std::string folder = temp.File("Rostellan");
  tools::LayCourseTemplates(folder);
  const std::string kept = temp.WriteFile("Rostellan/master_lab.xls", "the teacher's own");
  fs::remove(platform::JoinPath(folder, "master_roster.xls"));
  tools::LayCourseTemplates(folder);
  EXPECT_EQ(TempDir::ReadFile(kept), "the teacher's own");
  EXPECT_TRUE(fs::is_regular_file(platform::JoinPath(folder, "master_roster.xls")));
}

// A roster of five students: lab codes, exam scores at the cut-offs, the exam 3 make-up and the
// course score with its letter, grown by either way the operations grow it.
TEST_F(CourseTemplates, RosterScoresASmallClass) {
  for (const bool at_last : {false, true}) {
    SCOPED_TRACE(at_last ? "inserted at the last row, AutoFill" : "inserted at row 9, FillDown");
    auto book = OpenAsNew("master_roster.xls");
    auto sheet = excel_.ActiveSheet();
    EXPECT_EQ(sheet.Name(), "Roster");
    Grow(sheet, 8, 5, at_last, "DS");
    sheet.Range("A1").Value(xl::Value::Text("Mk215-Spring 2010"));
    auto numbers = course::StudentNumbers(book);
    ASSERT_EQ(numbers.Count(), 5);
    EXPECT_EQ(Named(book, "Only_sort_this_data").Address(), "$A$8:$DS$12");

    // Section table: written from the first lab code down, section codes left of it.
    auto lab_codes = Named(book, "lab_codes");
    EXPECT_EQ(lab_codes.Address(), "$D$17:$D$67");
    lab_codes.Value(xl::Value::Text("ABC10am"));
    lab_codes.Offset(0, -1).Value(xl::Value::Number(12));
    lab_codes.Offset(1, 0).Value(xl::Value::Text("XYZ2pm"));
    lab_codes.Offset(1, -1).Value(xl::Value::Text("031"));

    // Exam parameters: 50 points, 45 for a 90, 35 for a 70, for every exam.
    for (int exam = 1; exam <= 4; ++exam) {
      auto max = Named(book, "max_points" + std::to_string(exam));
      max.Value(xl::Value::Number(50));
      max.Offset(1, 0).Value(xl::Value::Number(45));
      max.Offset(2, 0).Value(xl::Value::Number(35));
    }
    // The make-up part: maximum 30, class mean 20; student 1005 made up 20 points.
    auto max4 = Named(book, "max_points4");
    max4.Offset(35, -1).Value(xl::Value::Number(30));
    max4.Offset(35, 1).Value(xl::Value::Number(20));
    auto makeup = Named(book, "first_ex3_makeup");
    makeup.Value(xl::Value::Text("1005"));
    makeup.Offset(0, 1).Value(xl::Value::Number(20));

    struct Student {
      double number;
      xl::Value lab;
      double raw1;
      double raw3;  // 0: none
    };
    const std::vector<Student> students = {{1001, xl::Value::Number(12), 45, 30},
                                           {1002, xl::Value::Text("031"), 35, 40},
                                           {1003, xl::Value(), 40, 35},
                                           {1004, xl::Value::Number(999), 45, 35},
                                           {1005, xl::Value::Number(12), 45, 0}};
    for (int i = 0; i < 5; ++i) {
      auto e = numbers.Item(i + 1, 1);
      e.Value(xl::Value::Number(students[i].number));
      e.Offset(0, 2).Value(students[i].lab);
      e.Offset(0, 7).Value(xl::Value::Number(students[i].raw1));
      if (students[i].raw3 > 0) e.Offset(0, 29).Value(xl::Value::Number(students[i].raw3));
    }
    numbers.Item(1, 1).Offset(0, 10).Value(xl::Value::Number(2));  // buyback on exam 1
    excel_.Calculate();

    const char* const lab_code[] = {"ABC10am", "XYZ2pm", "", "", "ABC10am"};
    const double exam1[] = {92, 70, 80, 90, 90};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      auto e = numbers.Item(i + 1, 1);
      EXPECT_EQ(e.Offset(0, 3).Text(), lab_code[i]);
      EXPECT_NEAR(Num(e.Offset(0, 15)), exam1[i], 1e-9);
      EXPECT_EQ(e.Offset(0, 26).Text(), "");  // no exam 2 raw points: no score
    }
    // Exam 3: raw class mean 35 (of those who sat it) times 20 / 20 gives 35 raw points: 70.
    EXPECT_NEAR(Num(numbers.Item(5, 1).Offset(0, 37)), 70, 1e-9);
    EXPECT_NEAR(Num(numbers.Item(2, 1).Offset(0, 37)), 80, 1e-9);
    // Course score: only exams so far, so the exam average; its letter from the grade table.
    EXPECT_NEAR(Num(numbers.Item(4, 1).Offset(0, -2)), 80, 1e-9);
    EXPECT_EQ(numbers.Item(4, 1).Offset(0, -3).Text(), "B");
    EXPECT_NEAR(Num(numbers.Item(1, 1).Offset(0, 37)), 60, 1e-9);
    EXPECT_EQ(numbers.Item(1, 1).Offset(0, -3).Text(), "C");  // (92 + 60) / 2 = 76

    // Sorted by lab code as the lab workbooks sort it, every row keeps its own results.
    excel_.Goto("Only_sort_this_data");
    excel_.Selection().Sort(sheet.Range("H8"), 1, sheet.Range("D8"), 1);
    excel_.Calculate();
    for (int i = 1; i <= 5; ++i) {
      auto e = numbers.Item(i, 1);
      const int student = static_cast<int>(Num(e)) - 1001;
      ASSERT_TRUE(student >= 0 && student < 5);
      EXPECT_EQ(e.Offset(0, 3).Text(), lab_code[student]);
      EXPECT_NEAR(Num(e.Offset(0, 15)), exam1[student], 1e-9);
    }
    book.Close(false);
  }
}

// One student: row 9 stays without a number and with empty results.
TEST_F(CourseTemplates, RosterKeepsItsSecondRowEmptyForOneStudent) {
  auto book = OpenAsNew("master_roster.xls");
  auto numbers = course::StudentNumbers(book);
  numbers.Item(1, 1).Value(xl::Value::Number(1001));
  numbers.Item(1, 1).Offset(0, 7).Value(xl::Value::Number(40));
  Named(book, "max_points1").Offset(1, 0).Value(xl::Value::Number(45));
  Named(book, "max_points1").Offset(2, 0).Value(xl::Value::Number(35));
  excel_.Calculate();
  EXPECT_EQ(numbers.Count(), 2);
  EXPECT_NEAR(Num(numbers.Item(1, 1).Offset(0, 15)), 80, 1e-9);
  for (int offset : {-3, -2, 3, 15, 26, 37, 48, 57, 69})
    EXPECT_EQ(numbers.Item(2, 1).Offset(0, offset).Text(), "") << offset;
  book.Close(false);
}

// A thousand exam-key records and make-up rows stay where the names find them through a thousand
// inserted student rows, and so do the exam parameters.
TEST_F(CourseTemplates, RosterListsSurviveAThousandInserts) {
  auto book = OpenAsNew("master_roster.xls");
  auto sheet = excel_.ActiveSheet();
  auto key = Named(book, "ExamKey");
  auto makeup = Named(book, "first_ex3_makeup");
  for (int i = 0; i < 1000; ++i) {
    key.Offset(i + 1, 0).Value(xl::Value::Text("ex1_Ver" + std::to_string(i)));
    makeup.Offset(i, 0).Value(xl::Value::Number(5000 + i));
    makeup.Offset(i, 1).Value(xl::Value::Number(i));
  }
  Named(book, "max_points4").Offset(35, 1).Value(xl::Value::Number(17));
  Grow(sheet, 8, 1002);
  EXPECT_EQ(course::StudentNumbers(book).Count(), 1002);
  const auto records = course::ReadExamKeyRecords(book);
  ASSERT_EQ(records.size(), 1000u);
  EXPECT_EQ(records[999], "ex1_Ver999");
  makeup = Named(book, "first_ex3_makeup");
  EXPECT_EQ(makeup.Row(), 1015);
  EXPECT_EQ(Num(makeup.Offset(999, 0)), 5999);
  EXPECT_EQ(Num(makeup.Offset(999, 1)), 999);
  EXPECT_EQ(Num(Named(book, "max_points4").Offset(35, 1)), 17);
  EXPECT_EQ(Named(book, "section_codes").Address(), "$C$1014:$C$1064");
  book.Close(false);
}

// Every roster type's transfer finds each of its columns on a column of its own: a column it writes
// or whose entry it reads holds no formula, a total it reads is the template's formula, no column
// serves two purposes, and in the exam blocks the heading names what the column holds. The
// "pExam+eBonus+pQuiz" exams lie across the other types' blocks, so only their headings are not
// walked.
TEST_F(CourseTemplates, RosterGivesEachColumnOfEveryRosterTypeItsOwnColumn) {
  auto book = OpenAsNew("master_roster.xls");
  auto numbers = course::StudentNumbers(book);
  enum class Use { kWritten, kEntered, kComputed };
  struct Column {
    int offset;
    std::string heading;
    Use use;
  };
  for (const char* type : {course::kLabRosterType, course::kProjectRosterType,
                           course::kPart2RosterType, course::kQuizRosterType}) {
    SCOPED_TRACE(type);
    std::vector<Column> columns = {{0, "Student number", Use::kEntered}};
    if (std::string(type) != course::kQuizRosterType)
      columns.push_back({course::kRosterScreenNameOffset, "Screen name", Use::kWritten});
    if (std::string(type) == course::kLabRosterType)
      columns.push_back({course::kRosterLabCodeOffset, "Lab code", Use::kComputed});
    for (int exam = 1; exam <= 4; ++exam) {
      const auto c = course::ExamColumns(type, std::to_string(exam));
      ASSERT_TRUE(c.has_value());
      const std::string name = "Exam " + std::to_string(exam);
      columns.push_back({c->version, name + " version", Use::kWritten});
      columns.push_back({c->raw_points, name + " raw points", Use::kWritten});
      if (c->part2_points)
        columns.push_back({*c->part2_points, name + " Part 2 points", Use::kEntered});
      if (c->exam_total) columns.push_back({*c->exam_total, name + " score", Use::kComputed});
      if (c->essay_points)
        columns.push_back({*c->essay_points, name + " essay points", Use::kEntered});
    }
    std::map<int, std::string> taken;
    for (const Column& c : columns) {
      SCOPED_TRACE(c.heading);
      const auto [at, fresh] = taken.emplace(c.offset, c.heading);
      EXPECT_TRUE(fresh) << "offset " << c.offset << " also holds " << at->second;
      const auto cell = numbers.Item(1, 1).Offset(0, c.offset);
      EXPECT_EQ(cell.Formula().starts_with("="), c.use == Use::kComputed) << cell.Address();
      if (std::string(type) != course::kQuizRosterType) {
        EXPECT_EQ(cell.Offset(-1, 0).Text(), c.heading) << cell.Address();
      }
    }
  }
  book.Close(false);
}

// A lab of four: the class summary and the quiz average over the quizzes given.
TEST_F(CourseTemplates, LabWorkbookWorksOutItsStudents) {
  auto book = OpenAsNew("master_lab.xls");
  auto sheet = excel_.ActiveSheet();
  EXPECT_EQ(sheet.Name(), "Quizzes");
  EXPECT_EQ(book.Sheets().Item(2).Name(), "Sign-Up");
  EXPECT_EQ(book.Sheets().Item(2).Range("C2").Text(), "Signature");
  Grow(sheet, 11, 4);
  auto numbers = Named(book, "student_number");
  ASSERT_EQ(numbers.Count(), 4);
  EXPECT_EQ(numbers.Address(), "$C$11:$C$14");
  sheet.Range("D2").Value(xl::Value::Number(4));
  for (int i = 1; i <= 4; ++i) {
    auto c = numbers.Item(i, 1);
    c.Value(xl::Value::Number(1000 + i));
    for (int q = 0; q < i; ++q) c.Offset(0, 7 + q).Value(xl::Value::Number(80));
    c.Offset(0, 17).Value(xl::Value::Number(i * 2));   // meetings attended, of 10
    c.Offset(0, 18).Value(xl::Value::Number(i * 20));  // project points, of 100
    c.Offset(0, 28).Value(xl::Value::Number(i * 10));  // trading-game rounds
    c.Offset(0, 29).Value(xl::Value::Number(i * 5));
  }
  excel_.Calculate();
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    auto c = numbers.Item(i, 1);
    EXPECT_NEAR(Num(c.Offset(0, 4)), i * 20, 1e-9);
    EXPECT_NEAR(Num(c.Offset(0, 5)), 80.0 * i / 4, 1e-9);
    EXPECT_NEAR(Num(c.Offset(0, 6)), i * 20, 1e-9);
    EXPECT_NEAR(Num(c.Offset(0, 26)), i * 15, 1e-9);
  }
  EXPECT_EQ(sheet.Range("B15").Text(), "Class mean");
  EXPECT_NEAR(Num(sheet.Range("H15")), 50, 1e-9);
  book.Close(false);
}

TEST_F(CourseTemplates, CouriersScaleAtTheCutOffs) {
  for (const char* name : {"master_courier.xls", "master_courier_summer.xls"}) {
    SCOPED_TRACE(name);
    const bool summer = std::string(name).find("summer") != std::string::npos;
    auto book = OpenAsNew(name);
    auto sheet = excel_.ActiveSheet();
    Grow(sheet, 7, 3);
    auto max = Named(book, "max_points");
    EXPECT_LT(max.Offset(2, 0).Row(), 6);
    max.Value(xl::Value::Number(40));
    max.Offset(1, 0).Value(xl::Value::Number(36));
    max.Offset(2, 0).Value(xl::Value::Number(28));
    auto numbers = Named(book, "student_number");
    ASSERT_EQ(numbers.Count(), 3);
    const double raw[] = {36, 28, 32};
    for (int i = 1; i <= 3; ++i) {
      numbers.Item(i, 1).Value(xl::Value::Number(i));
      numbers.Item(i, 1).Offset(0, -2).Value(
          xl::Value::Number(summer ? raw[i - 1] * 100 / 40 : raw[i - 1]));
    }
    excel_.Calculate();
    const double scaled[] = {90, 70, 80};
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(Num(numbers.Item(i, 1).Offset(0, 3)), scaled[i - 1], 1e-9) << i;
    EXPECT_EQ(Named(book, "Only_sort_this_data").Address(), "$A$7:$L$9");
    book.Close(false);
  }
}

// The run formats the cells whose formula holds "100.1": there are some, outside the table, and
// the class summary follows its column when the run removes columns.
TEST_F(CourseTemplates, StandingsSummaryFollowsTheCourseScore) {
  auto book = OpenAsNew("master_AfterEverything.xls");
  auto sheet = excel_.ActiveSheet();
  EXPECT_EQ(sheet.Range("L4").Text(), "Course score");
  EXPECT_EQ(sheet.Range("M4").Text(), "");
  const double scores[] = {95, 101, 70, 60};
  for (int i = 0; i < 4; ++i) {
    sheet.Range("A" + std::to_string(5 + i)).Value(xl::Value::Text("s" + std::to_string(i)));
    sheet.Range("F" + std::to_string(5 + i)).Value(xl::Value::Number(50 + i));
    sheet.Range("L" + std::to_string(5 + i)).Value(xl::Value::Number(scores[i]));
  }
  std::vector<std::string> found;
  auto first = sheet.Cells().Find("100.1", sheet.Range("A4"), -4123, 2, 1, 2);
  ASSERT_FALSE(first.IsNothing());
  for (auto cell = first;;) {
    found.push_back(cell.Address());
    EXPECT_FALSE(cell.Row() >= 4 && cell.Row() <= 1004 && cell.Column() <= 13);
    cell = sheet.Cells().FindNext(cell);
    if (cell.Address() == first.Address()) break;
  }
  EXPECT_GE(found.size(), 1u);
  EXPECT_LE(found.size(), 50u);
  excel_.Calculate();
  EXPECT_NEAR(Num(sheet.Range("O1")), 81.5, 1e-9);
  EXPECT_NEAR(Num(sheet.Range("O2")), 50, 1e-9);
  EXPECT_NEAR(Num(sheet.Range("O3")), 25, 1e-9);
  // Sorted by exam 1 the run removes G to K, then D and E, of the table's rows.
  sheet.Range("G4:K8").Delete(-4159);
  sheet.Range("D4:E8").Delete(-4159);
  excel_.Calculate();
  EXPECT_EQ(sheet.Range("E4").Text(), "Course score");
  EXPECT_NEAR(Num(sheet.Range("O1")), 81.5, 1e-9);
  book.Close(false);
}

// Each template opens in LibreOffice, where it is installed, and shows its cells there.
TEST_F(CourseTemplates, OpenInLibreOffice) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::pair<const char*, const char*> shown[] = {
      {"master_roster.xls", "Student number"},        {"master_lab.xls", "Lab Roster"},
      {"master_courier.xls", "Raw points for 90"},    {"master_courier_summer.xls", "Part 1 Raw%"},
      {"master_AfterEverything.xls", "Course score"}, {"master_analyzer.xls", "Student number"},
      {"master_analyzer6.xls", "Student number"}};
  const std::string soffice = corvane::testing::Soffice(work_.File("profile"));
  const std::string out = work_.File("csv");
  std::string command = soffice + " --convert-to csv --outdir '" + out + "'";
  for (const auto& [file, text] : shown) command += " '" + Template(file) + "'";
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0);
  for (const auto& [file, text] : shown) {
    const fs::path csv = fs::path(out) / (fs::path(file).stem().string() + ".csv");
    ASSERT_TRUE(fs::is_regular_file(csv)) << file;
    EXPECT_NE(TempDir::ReadFile(csv.string()).find(text), std::string::npos) << file;
  }
  // The exam header document, as text.
  const std::string header = soffice + " --convert-to txt:Text --outdir '" + out + "' '" +
                             Template("master_header.doc") + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(header.c_str()), 0);
  EXPECT_NE(TempDir::ReadFile(out + "/master_header.txt").find("Tamberline Learning Module"),
            std::string::npos);
}

}  // namespace
