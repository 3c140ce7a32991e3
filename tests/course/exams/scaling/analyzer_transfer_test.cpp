// The transfer from an Exam Analyzer into the roster, run through a scripted teacher on a roster
// laid from the roster template and a small analyzer made here: the opening choice, existing
// parameters, matching by student number as text, the record that stops the loop, screen names,
// the values that go back into the analyzer by roster type, the exam 3 make-up, the course log
// and the failures.
#include "course/exams/scaling/analyzer_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../exam_operation_fixture.h"
#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course_templates.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;
using office::excel::Workbook;
using testing::kNow;
using testing::kRoster;

constexpr const char* kProject = "pExam+eBonus+eQuiz+Project";
constexpr const char* kLab = "pExam+eBonus+eQuiz+Project+Lab";
constexpr const char* kPart2 = "pExam+Part2+eBonus+eQuiz";
constexpr int kShiftDown = -4121;

Value N(double n) {
  return Value::Number(n);
}
Value T(std::string text) {
  return Value::Text(std::move(text));
}
// A cell's value as text: a text that reads as a number is stored as one.
std::string S(const Value& value) {
  return office::vb::CStr(office::excel::ToVariant(value));
}

// One analyzer record.
struct Record {
  Value number;
  Value raw;
  std::string name;
  std::string version = "1";
  std::string screen = {};
  std::vector<double> questions = {};
};

class AnalyzerTransferTest : public testing::ExamOperationTest {
 protected:
  void SetUp() override {
    fs::create_directories(grades);
    course.sDirGrades = grades + "/";
    course.sRoster = kRoster;
    course.sRosterType = kProject;
    course.sTerm = "Fall 2026";
  }

  // The roster template grown to one row per student number, with the given parameters of the
  // exam (none: left empty) and exam-key records.
  void Roster(const std::vector<Value>& numbers, int exam = 0, double max = 0, double cut90 = 0,
              double cut70 = 0, const std::vector<std::string>& records = {}) {
    tools::BuildRosterTemplate(RosterPath());
    Application excel;
    auto book = excel.Workbooks().Open(RosterPath());
    auto sheet = book.Sheets().Item("Roster");
    for (std::size_t n = 2; n < numbers.size(); ++n) {
      sheet.Rows(9).Insert(kShiftDown);
      sheet.Rows(9).FillDown();
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      if (numbers[i].IsText()) sheet.Cells(8 + static_cast<int>(i), 5).NumberFormat("@");
      sheet.Cells(8 + static_cast<int>(i), 5).Value(numbers[i]);
    }
    if (exam > 0) {
      auto parameters = book.Names().Item("max_points" + std::to_string(exam)).RefersToRange();
      parameters.Value(N(max));
      parameters.Offset(1, 0).Value(N(cut90));
      parameters.Offset(2, 0).Value(N(cut70));
    }
    auto key = book.Names().Item("ExamKey").RefersToRange();
    for (std::size_t r = 0; r < records.size(); ++r) {
      key.Offset(static_cast<int>(r) + 1, 0).Value(T(records[r]));
    }
    excel.Calculate();
    book.Save();
  }

  // An analyzer: RawData with records from row 12 (number in I), the maximum and the cut-offs
  // in B2:B4 and, below the last record in H, the make-up block.
  void Analyzer(const std::string& name, const std::vector<Record>& records,
                std::vector<Value> block = {}) {
    Application excel;
    auto book = excel.Workbooks().Add();
    auto raw = book.Sheets().Item(1);
    raw.Name("RawData");
    raw.Range("A6").Value(T("Lab"));
    raw.Range("B2").Value(N(50));
    raw.Range("B3").Value(N(45));
    raw.Range("B4").Value(N(35));
    for (std::size_t i = 0; i < records.size(); ++i) {
      const int row = 12 + static_cast<int>(i);
      const Record& r = records[i];
      if (r.number.IsText()) raw.Cells(row, 9).NumberFormat("@");
      raw.Cells(row, 9).Value(r.number);
      raw.Cells(row, 7).Value(r.raw);
      raw.Cells(row, 8).Value(T(r.name));
      raw.Cells(row, 10).Value(T(r.version));
      raw.Cells(row, 11).Value(T(r.screen));
      for (std::size_t q = 0; q < r.questions.size(); ++q) {
        raw.Cells(row, 13 + static_cast<int>(q)).Value(N(r.questions[q]));
      }
    }
    const int last = 11 + static_cast<int>(records.size());
    for (std::size_t b = 0; b < block.size(); ++b) {
      raw.Cells(last + 3 + static_cast<int>(b), 8).Value(block[b]);
    }
    book.Names().Add("student_number", "=RawData!$I$12:$I$" + std::to_string(last));
    book.Names().Add("max_points", "=RawData!$B$2");
    book.SaveAs(grades + "/" + name);
  }

  void Run(const std::string& exam) {
    CourseContext cx = Context();
    cmdImportAnalyzer(cx, exam);
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
    EXPECT_FALSE(progress.Loaded() && progress->Visible()) << "the progress window is hidden";
  }

  std::string RosterPath() const { return grades + "/" + kRoster; }
  Workbook Open(const std::string& name) {
    readers.push_back(std::make_unique<Application>());
    return readers.back()->Workbooks().Open(grades + "/" + name);
  }
  // Roster row i's cell at an offset from its student number.
  static Value At(const Workbook& roster, int i, int offset) {
    return roster.Names()
        .Item("student_number")
        .RefersToRange()
        .Item(i, 1)
        .Offset(0, offset)
        .Value();
  }
  static Value Raw(const Workbook& analyzer, int row, int column) {
    return analyzer.Sheets().Item("RawData").Cells(row, column).Value();
  }
  std::string Log() const {
    return fs::exists(grades + "/Report.txt") ? TempDir::ReadFile(grades + "/Report.txt") : "";
  }
  static std::string Title() {
    return ShortDate(kNow) + " Execute transfer of scores from test analyzer into roster\r\n";
  }
  // The closing box; `inspect` lists the records the teacher has to correct in the analyzer.
  static std::string Summary(int matched, int mismatched, const std::string& analyzer = "",
                             const std::vector<std::string>& inspect = {}) {
    std::string text =
        "The data transfer is finished.\r\n"
        "  number of grades successfully transferred: " +
        std::to_string(matched) +
        "\r\n              number of mismatched scores:  " + std::to_string(mismatched) +
        "\r\n                       = total number of scores      " +
        std::to_string(matched + mismatched);
    if (!inspect.empty()) {
      text += "\r\n\r\nNot transferred; inspect these records in the file " + analyzer +
              " that is in your grades folder:";
      for (const std::string& line : inspect) text += "\r\n    " + line;
    }
    if (mismatched > 0) text += "\r\n\r\nSee Report.txt for specific mismatches";
    return text;
  }

  std::vector<std::unique_ptr<Application>> readers;
};

TEST_F(AnalyzerTransferTest, CancelOpensAndLogsNothing) {
  Roster({N(1001), N(1002)});
  const std::string before = TempDir::ReadFile(RosterPath());
  host.ExpectMsgBox(ui::vbCancel, "You have requested to transfer data for exam 2 into the");
  Run("2");
  EXPECT_EQ(host.Boxes().at(0).title, "Go get the data for exam 2?");
  EXPECT_EQ(host.Boxes().at(0).buttons, ui::vbYesNoCancel);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(TempDir::ReadFile(RosterPath()), before);
}

TEST_F(AnalyzerTransferTest, RosterTypesAndExamsWithoutRosterColumnsAreRefusedBeforeAnything) {
  Roster({N(1001), N(1002)});
  for (const auto& [type, exam] : std::vector<std::pair<std::string, std::string>>{
           {"eExam+eQuiz", "1"}, {kProject, "5"}, {kProject, "01"}}) {
    SCOPED_TRACE(type + " " + exam);
    course.sRosterType = type;
    host.ExpectMsgBox(ui::vbOK, "cannot be transferred into a roster of type " + type);
    Run(exam);
  }
  EXPECT_EQ(shown, std::vector<std::string>{});
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(ExamRawPointsOffset("pExam+eBonus+pQuiz", "4"), 59);
  EXPECT_EQ(ExamRawPointsOffset(kLab, "3"), 29);
}

// YES with parameters already in the roster asks nothing and writes the analyzer's parameters;
// the first of two equal roster numbers takes the first record of the number and a second record
// of it is reported, not written over the first; a text number with leading zeros is the student
// of that number, and empty raw points empty the roster's cell. The roster's formulas score the
// transferred points.
TEST_F(AnalyzerTransferTest, YesTransfersByNumberAsTextAndTheRosterScoresThePoints) {
  Roster({N(1001), N(1002), N(1002), N(1003), T("1004")}, 2, 60, 50, 40);
  {
    // Exam 2 raw points already present for 1004: an empty record empties them.
    auto book = Open(kRoster);
    book.Names().Item("student_number").RefersToRange().Item(5, 1).Offset(0, 18).Value(N(33));
    book.Save();
    book.Close(false);
  }
  Analyzer("exam2_Fall 2026.xls", {{N(1001), N(45), "One, Al", "3"},
                                   {N(1002), N(30), "Two, Bo", "2"},
                                   {T("01003"), N(44), "Three, Cy", "4"},
                                   {N(1002), N(40), "Two, Bo", "6"},
                                   {N(1004), Value(), "Four, Di", "1"}});
  host.ExpectMsgBox(ui::vbYes, "YES to continue and accept standard settings.\r\n");
  const std::string summary =
      Summary(4, 1, "exam2_Fall 2026.xls",
              {"Two, Bo 1002  (scanned twice: 30 points replaced by the later record's 40)"});
  host.ExpectMsgBox(ui::vbOK, summary);
  Run("2");

  EXPECT_EQ(host.Boxes().back().prompt, summary);
  EXPECT_EQ(host.Boxes().back().title, "Corvane");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKOnly | ui::kFixedPitchPrompt)
      << "the summary's columns line up in a fixed-width font";
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_EQ(course.sAnalyzerFile, "exam2_Fall 2026.xls");
  auto roster = Open(kRoster);
  auto parameters = roster.Names().Item("max_points2").RefersToRange();
  EXPECT_EQ(parameters.Value(), N(50));
  EXPECT_EQ(parameters.Offset(1, 0).Value(), N(45));
  EXPECT_EQ(parameters.Offset(2, 0).Value(), N(35));
  EXPECT_EQ(At(roster, 1, 18), N(45));
  EXPECT_EQ(S(At(roster, 1, 17)), "3");
  EXPECT_EQ(At(roster, 2, 18), N(40)) << "the later record of the number is kept";
  EXPECT_EQ(S(At(roster, 2, 17)), "6");
  EXPECT_TRUE(At(roster, 3, 18).IsEmpty()) << "the second row of the number stays as it was";
  EXPECT_EQ(At(roster, 4, 18), N(44)) << "01003 is 1003";
  EXPECT_TRUE(At(roster, 5, 18).IsEmpty()) << "empty raw points empty the cell";
  EXPECT_EQ(S(At(roster, 5, 17)), "1");
  // Exam 2's score: 70 at 35, 90 at 45, linear.
  readers.back()->Calculate();
  EXPECT_EQ(At(roster, 1, 26), N(90));
  EXPECT_EQ(At(roster, 2, 26), N(80));
  EXPECT_EQ(Log(), Title() +
                       "          SSN REPEATED: Two, Bo 1002  (RawPoints/Ver)=(30/2) replaced by "
                       "the later record #4 (40/6)\r\n");
}

// A student scanned twice keeps the record that comes later in the analyzer, whether it has more
// points or fewer; the course log and the summary give both records' points.
TEST_F(AnalyzerTransferTest, AStudentScannedTwiceKeepsTheLaterRecord) {
  struct Case {
    int earlier;
    int later;
  };
  for (const Case c : {Case{69, 36}, Case{36, 69}}) {
    const std::string earlier = std::to_string(c.earlier);
    const std::string later = std::to_string(c.later);
    SCOPED_TRACE(earlier + " then " + later);
    fs::remove(grades + "/Report.txt");
    Roster({N(1001), N(1002)});
    Analyzer("exam2_Fall 2026.xls", {{N(1002), N(c.earlier), "Twice, Tu", "1"},
                                     {N(1001), N(20), "Once, On", "2"},
                                     {T("01002"), N(c.later), "Twice, Tu", "3"}});
    host.ExpectMsgBox(ui::vbYes);
    host.ExpectMsgBox(ui::vbOK, Summary(2, 1, "exam2_Fall 2026.xls",
                                        {"Twice, Tu 1002  (scanned twice: " + earlier +
                                         " points replaced by the later record's " + later + ")"}));
    Run("2");
    auto roster = Open(kRoster);
    EXPECT_EQ(At(roster, 1, 18), N(20));
    EXPECT_EQ(At(roster, 2, 18), N(c.later));
    EXPECT_EQ(S(At(roster, 2, 17)), "3");
    EXPECT_EQ(Log(), Title() + "          SSN REPEATED: Twice, Tu 1002  (RawPoints/Ver)=(" +
                         earlier + "/1) replaced by the later record #3 (" + later + "/3)\r\n");
  }
}

// Spellings of one number are one student: the record goes into the first roster row of the
// number, whichever spelling that row has, and the later rows stay as they were.
TEST_F(AnalyzerTransferTest, ARecordGoesIntoTheFirstRosterRowOfItsNumberHoweverSpelled) {
  Roster({T("01002"), N(1002), T(" 1003"), N(1003), N(1004)});
  Analyzer(
      "exam2_Fall 2026.xls",
      {{N(1003), N(30), "B", "2"}, {T("1002"), N(45), "A", "3"}, {T("'0001004"), N(20), "C", "1"}});
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, Summary(3, 0, "exam2_Fall 2026.xls", {}));
  Run("2");
  auto roster = Open(kRoster);
  EXPECT_EQ(At(roster, 1, 18), N(45));
  EXPECT_TRUE(At(roster, 2, 18).IsEmpty());
  EXPECT_EQ(At(roster, 3, 18), N(30));
  EXPECT_TRUE(At(roster, 4, 18).IsEmpty());
  EXPECT_EQ(At(roster, 5, 18), N(20));
}

// The roster open in another program, whose lock file stands beside it: the teacher is asked,
// naming both files; No ends the transfer with no workbook and no log line written, Yes goes on.
TEST_F(AnalyzerTransferTest, ARosterOpenInAnotherProgramIsWrittenOnlyAfterTheTeachersYes) {
  Roster({N(1001)});
  Analyzer("exam1_Fall 2026.xls", {{N(1001), N(45), "One, Al"}});
  const std::string lock = dir.WriteFile(std::string("grades/.~lock.") + kRoster + "#",
                                         "Teacher,host,teacher,15.12.2026 10:00,file:///x;\n");
  const std::string roster = TempDir::ReadFile(RosterPath());
  const std::string analyzer = TempDir::ReadFile(grades + "/exam1_Fall 2026.xls");
  host.ExpectMsgBox(ui::vbYes, "You have requested");
  host.ExpectMsgBox(ui::vbNo, "The roster " + grades + "/" + kRoster +
                                  " is open in another program: its lock file " + lock +
                                  " stands beside it.");
  Run("1");
  EXPECT_EQ(host.Boxes().at(1).title, "Roster open in another program");
  EXPECT_EQ(shown.back(), "course menu");
  EXPECT_EQ(TempDir::ReadFile(RosterPath()), roster);
  EXPECT_EQ(TempDir::ReadFile(grades + "/exam1_Fall 2026.xls"), analyzer);
  EXPECT_EQ(Log(), "");

  host.ExpectMsgBox(ui::vbYes, "You have requested");
  host.ExpectMsgBox(ui::vbYes, "is open in another program");
  host.ExpectMsgBox(ui::vbOK, Summary(1, 0));
  Run("1");
  EXPECT_EQ(At(Open(kRoster), 1, 7), N(45));
}

TEST_F(AnalyzerTransferTest, NoWithParametersPresentAsksAndARefusalChangesNothing) {
  Roster({N(1001), N(1002)}, 1, 60, 50, 40);
  Analyzer("exam1_Fall 2026.xls", {{N(1001), N(45), "One, Al"}});
  const std::string before = TempDir::ReadFile(RosterPath());
  host.ExpectMsgBox(ui::vbNo, "You have requested");
  host.ExpectMsgBox(ui::vbNo,
                    "Scaling parameters and raw points for exam #1 are transferring into the "
                    "master roster.  But already the roster has scaling parameters. If you are "
                    "updating the old numbers for this exam# then no problem. Be sure.\r\n\r\n"
                    "Do you wish to continue?");
  Run("1");
  EXPECT_EQ(host.Boxes().at(1).title, "Go get the data for exam 1?");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "hide transfer", "course menu"}));
  EXPECT_EQ(Log(), Title());
  EXPECT_EQ(TempDir::ReadFile(RosterPath()), before);

  // Continuing writes the analyzer's parameters over the old ones.
  host.ExpectMsgBox(ui::vbNo, "You have requested");
  host.ExpectMsgBox(ui::vbYes, "But already the roster has scaling parameters.");
  host.ExpectMsgBox(ui::vbOK, Summary(1, 0));
  Run("1");
  auto roster = Open(kRoster);
  EXPECT_EQ(roster.Names().Item("max_points1").RefersToRange().Offset(1, 0).Value(), N(45));
  EXPECT_EQ(At(roster, 1, 7), N(45));
  EXPECT_EQ(Log(), Title() + Title() +
                       "          No exceptions reported during transfer from analyzer to "
                       "roster\r\n");
}

// A record whose raw points are no number (the error value of a sheet whose version matches no
// key, or a text) is reported by name and number, in the box and the log, and every other record
// is transferred. The progress caption names every tenth record.
TEST_F(AnalyzerTransferTest, ARecordWithoutANumberIsReportedAndTheOthersTransfer) {
  struct Case {
    int records;
    std::vector<int> bad;
    Value points;  // of the bad records
    std::string caption;
    double bar;
  };
  const Value na = Value::Error(office::excel::ErrorCode::kNA);
  for (const Case& c : std::vector<Case>{
           {3, {2}, na, "Progress: Preparing to import student scores ...... ", 1},
           {30, {1, 25}, T("n/a"), "Progress: Importing scores for student #...... 30", 97},
           {15, {}, {}, "Progress: Importing scores for student #...... 10", 60}}) {
    SCOPED_TRACE(c.records);
    std::vector<Value> numbers;
    std::vector<Record> records;
    std::vector<std::string> inspect;
    std::string exceptions;
    const auto is_bad = [&](int r) { return std::count(c.bad.begin(), c.bad.end(), r) > 0; };
    for (int r = 1; r <= c.records; ++r) {
      const std::string name = "S" + std::to_string(r);
      const std::string number = std::to_string(2000 + r);
      numbers.push_back(N(2000 + r));
      records.push_back({N(2000 + r), is_bad(r) ? c.points : T(std::to_string(r)), name, "9"});
      if (is_bad(r)) {
        inspect.push_back(name + " " + number + "  (no raw points)");
        exceptions += "          NO RAW POINTS: " + name + " " + number + "  (RawPoints/Ver)=(" +
                      (c.points.IsError() ? "#N/A" : "n/a") + "/9)\r\n";
      }
    }
    Roster(numbers);
    Analyzer("exam3_Fall 2026.xls", records);
    tick = 0;
    host.ExpectMsgBox(ui::vbYes);
    const int bad = static_cast<int>(c.bad.size());
    host.ExpectMsgBox(ui::vbOK, Summary(c.records - bad, bad, "exam3_Fall 2026.xls", inspect));
    Run("3");
    EXPECT_EQ(progress->Caption(), c.caption);
    EXPECT_EQ(progress->PBarMakeDoc.Value(), c.bar);
    auto roster = Open(kRoster);
    for (int r = 1; r <= c.records; ++r) {
      SCOPED_TRACE(r);
      if (is_bad(r)) {
        EXPECT_TRUE(At(roster, r, 29).IsEmpty());
      } else {
        EXPECT_EQ(S(At(roster, r, 29)), std::to_string(r)) << "numeric texts are numbers";
      }
    }
    EXPECT_EQ(Log(), Title() + (bad ? exceptions
                                    : "          No exceptions reported during transfer from "
                                      "analyzer to roster\r\n"));
    fs::remove(grades + "/Report.txt");
  }
}

// Exam 1 of the project type writes screen names: asterisks become blanks, four leading ones
// the number's last four digits, kept as text with their zeros; a name is never taken for a
// formula. The lowest version-1 exam-key record of the exam names the analyzer.
TEST_F(AnalyzerTransferTest, ExamOneWritesScreenNamesFromTheAnalyzerTheLowestKeyRecordNames) {
  Roster({T("00012345"), N(1002), N(1003), T("00010042"), N(1005)}, 0, 0, 0, 0,
         {"ex1spring_Ver1.doc/\\x", "ex2fall_Ver1.doc/\\x", "ex1fall_Ver2.doc/\\x",
          "ex1fall_Ver1.doc/\\x"});
  Analyzer("ex1fall_Analysis.xls", {{T("00012345"), N(40), "A", "1", "****xx"},
                                    {N(1002), N(41), "B", "1", "**ab*"},
                                    {N(1003), N(42), "C", "1", "*"},
                                    {T("00010042"), N(43), "D", "1", "****"},
                                    {N(1005), N(44), "E", "1", "'=A1"}});
  host.ExpectMsgBox(ui::vbNo, "Exam Analysis file: ex1fall_Analysis.xls\r\n\r\n");
  host.ExpectMsgBox(ui::vbOK, Summary(5, 0));
  Run("1");
  EXPECT_EQ(course.sAnalyzerFile, "ex1fall_Analysis.xls");
  auto roster = Open(kRoster);
  EXPECT_EQ(S(At(roster, 1, 4)), "2345");
  EXPECT_EQ(At(roster, 2, 4), T("ab"));
  EXPECT_EQ(S(At(roster, 3, 4)), "");
  EXPECT_EQ(At(roster, 4, 4), T("0042"));
  EXPECT_EQ(At(roster, 5, 4), T("=A1"));
  EXPECT_EQ(roster.Names().Item("max_points1").RefersToRange().Value(), N(50));
}

// A library exam imported again with its keys on the scan sheets: the analyzer that import wrote
// (and the teacher scaled) is the one transferred, named in the first question; Cancel leaves
// the hand-over alone.
TEST_F(AnalyzerTransferTest, TheAnalyzerTheLastImportWroteIsNamedAndTransferred) {
  Roster({N(1001)}, 0, 0, 0, 0, {"ex1fall_Ver1.doc/\\x"});
  Analyzer("ex1fall_Analysis.xls", {{N(1001), N(40), "A"}});
  Analyzer("exam1_Fall 2026.xls", {{N(1001), N(44), "A"}});
  RememberExamAnalyzer(grades, "1", "exam1_Fall 2026.xls");
  course.sAnalyzerFile = "before";
  host.ExpectMsgBox(ui::vbCancel, "Exam Analysis file: exam1_Fall 2026.xls\r\n\r\n");
  Run("1");
  EXPECT_EQ(course.sAnalyzerFile, "before");

  host.ExpectMsgBox(ui::vbYes, "Exam Analysis file: exam1_Fall 2026.xls\r\n\r\n");
  host.ExpectMsgBox(ui::vbOK, Summary(1, 0));
  Run("1");
  EXPECT_EQ(course.sAnalyzerFile, "exam1_Fall 2026.xls");
  auto roster = Open(kRoster);
  EXPECT_EQ(At(roster, 1, 7), N(44));
}

// The Part 2 type sends Part 2 points and the exam total, rounded to one decimal, back into the
// analyzer's first column.
TEST_F(AnalyzerTransferTest, Part2SendsPart2AndTheExamTotalBackIntoTheAnalyzer) {
  course.sRosterType = kPart2;
  Roster({N(1001), N(1002)});
  {
    auto book = Open(kRoster);
    book.Names().Item("student_number").RefersToRange().Item(2, 1).Offset(0, 12).Value(N(12.46));
    book.Save();
    book.Close(false);
  }
  // Cut-offs 45 and 35: 42.5 raw points score 85, 40 score 80, plus 12.46 bonus points in the
  // Part 2 column.
  Analyzer("exam1_Fall 2026.xls",
           {{N(1001), N(42.5), "A", "1", "aa"}, {N(1002), N(40), "B", "2", "bb"}});
  host.ExpectMsgBox(ui::vbNo, "To the roster from the analyzer the procedure transfers Part 1");
  host.ExpectMsgBox(ui::vbOK, Summary(2, 0));
  Run("1");
  auto analyzer = Open("exam1_Fall 2026.xls");
  EXPECT_EQ(Raw(analyzer, 6, 1), T("from Roster"));
  EXPECT_EQ(Raw(analyzer, 12, 1), T("0/\\85"));
  EXPECT_EQ(Raw(analyzer, 13, 1), T("12.5/\\92.5"));
  auto roster = Open(kRoster);
  EXPECT_EQ(At(roster, 1, 4), T("aa"));
}

// Exam 4 analysed with six keys: students without exam 3 raw points may get the final's exam-3
// questions as a make-up; the make-up part's maximum and mean are read once. The list keeps the
// student numbers as text, so that the roster finds one with leading zeros and scores its make-up.
TEST_F(AnalyzerTransferTest, TheFinalRecordsMakeUpsForStudentsWithoutExamThree) {
  course.sExamProtocol = "SixKeys";
  Roster({N(1001), N(1002), N(1003), N(1004), T("00001005")}, 3, 60, 50, 40);
  {
    auto book = Open(kRoster);
    auto numbers = book.Names().Item("student_number").RefersToRange();
    numbers.Item(2, 1).Offset(0, 29).Value(N(0));
    numbers.Item(3, 1).Offset(0, 29).Value(N(30));
    book.Save();
    book.Close(false);
  }
  // Questions 1 to 4; exam 3's part is questions 3 and 4, worth 8, class mean 5.
  Analyzer("exam4_Fall 2026.xls",
           {{N(1001), N(9), "A", "1", "", {1, 2, 3, 1}},
            {N(1002), N(5), "B", "1", "", {2, 2, 1, 0}},
            {N(1003), N(6), "C", "1", "", {1, 1, 2, 2}},
            {N(1004), N(7), "D", "1", "", {1, 2, 4, 0}},
            {T("00001005"), N(9), "E", "1", "", {1, 2, 3, 1}},
            {N(1004), N(8), "D", "2", "", {1, 2, 3, 2}}},
           {N(4), N(3), N(8), N(5)});
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbYes,
                    "Student #1001 took the final but does not have an exam 3 score.  Do you "
                    "want to automatically impute and record a score for the make-up exam (yes "
                    "is recommended)?");
  host.ExpectMsgBox(ui::vbNo, "Student #1002 took the final");
  host.ExpectMsgBox(ui::vbYes, "Student #1004 took the final");
  host.ExpectMsgBox(ui::vbYes, "Student #00001005 took the final");
  // 1004 scanned again: not asked twice, the later sheet's make-up points replace the earlier's.
  host.ExpectMsgBox(
      ui::vbOK, Summary(5, 1, "exam4_Fall 2026.xls",
                        {"D 1004  (scanned twice: 7 points replaced by the later record's 8)"}));
  Run("4");
  EXPECT_EQ(host.Boxes().at(1).title, "Make-up exam 3...");
  auto roster = Open(kRoster);
  auto list = roster.Names().Item("first_ex3_makeup").RefersToRange();
  EXPECT_EQ(S(list.Value()), "1001");
  EXPECT_EQ(list.Offset(0, 1).Value(), N(4));
  EXPECT_EQ(S(list.Offset(1, 0).Value()), "1004");
  EXPECT_EQ(list.Offset(1, 1).Value(), N(5));
  EXPECT_EQ(list.Offset(2, 0).Value(), T("00001005"));
  EXPECT_EQ(list.Offset(2, 1).Value(), N(4));
  EXPECT_TRUE(list.Offset(3, 0).Value().IsEmpty());
  auto final_parameters = roster.Names().Item("max_points4").RefersToRange();
  EXPECT_EQ(final_parameters.Offset(35, -1).Value(), N(8));
  EXPECT_EQ(final_parameters.Offset(35, 1).Value(), N(5));
  EXPECT_EQ(At(roster, 1, 28), T("make-up"));
  EXPECT_TRUE(At(roster, 2, 28).IsEmpty()) << "declined";
  EXPECT_EQ(At(roster, 2, 29), N(0));
  EXPECT_TRUE(At(roster, 3, 28).IsEmpty()) << "has an exam 3 score";
  EXPECT_EQ(At(roster, 4, 28), T("make-up"));
  EXPECT_EQ(At(roster, 4, 40), N(8));
  // Exam 3's score, imputed from the same make-up points for 1001 and for 00001005, as saved:
  // the last record's make-up is in the roster's stored values too.
  EXPECT_TRUE(At(roster, 1, 37).IsNumber());
  EXPECT_EQ(At(roster, 5, 37), At(roster, 1, 37));
}

// The lab type, exam 1, NO: with the first record unmatched neither screen-name question is
// asked and no screen name moves; the lab code still goes back into the analyzer.
TEST_F(AnalyzerTransferTest, LabTypeWithTheFirstRecordUnmatchedAsksNoScreenNameQuestions) {
  course.sRosterType = kLab;
  Roster({N(1001), N(1002)});
  {
    auto book = Open(kRoster);
    book.Names().Item("student_number").RefersToRange().Item(1, 1).Offset(0, 4).Value(T("al1"));
    book.Save();
    book.Close(false);
  }
  Analyzer("exam1_Fall 2026.xls",
           {{N(9999), N(40), "Nobody", "1", "zz"}, {N(1001), N(41), "One, Al", "2", "new"}});
  host.ExpectMsgBox(ui::vbNo, "transfers the student labsection to the analyzer.");
  host.ExpectMsgBox(ui::vbOK, Summary(1, 1));
  Run("1");
  auto roster = Open(kRoster);
  EXPECT_EQ(At(roster, 1, 4), T("al1"));
  EXPECT_EQ(At(roster, 1, 7), N(41));
  auto analyzer = Open("exam1_Fall 2026.xls");
  EXPECT_EQ(Raw(analyzer, 13, 11), T("new"));
  EXPECT_EQ(S(Raw(analyzer, 13, 1)), S(At(roster, 1, 3))) << "the lab code, as the roster has it";
  EXPECT_EQ(S(Raw(analyzer, 12, 1)), "") << "an unmatched record is left alone";
  EXPECT_EQ(Log(), Title() + "          SSN MISMATCH: Nobody 9999  (RawPoints/Ver)=(40/1)\r\n");
}

// A sheet without points sorts first in the analyzer; the one-time screen-name questions belong to
// the first record with points, so that one bad sheet does not keep the screen names back.
TEST_F(AnalyzerTransferTest, ASheetWithoutPointsLeavesTheScreenNameQuestionsToTheNextRecord) {
  course.sRosterType = kLab;
  Roster({N(1001), N(1002)});
  Analyzer("exam1_Fall 2026.xls",
           {{N(1002), Value::Error(office::excel::ErrorCode::kNA), "Nine, Ned", "9", "nn"},
            {N(1001), N(41), "One, Al", "2", "new"}});
  host.ExpectMsgBox(ui::vbNo, "transfers the student labsection to the analyzer.");
  host.ExpectMsgBox(ui::vbYes, "from the exam analyzer into the roster?");
  host.ExpectMsgBox(ui::vbNo, "from the roster into the exam analyzer");
  host.ExpectMsgBox(ui::vbOK,
                    Summary(1, 1, "exam1_Fall 2026.xls", {"Nine, Ned 1002  (no raw points)"}));
  Run("1");
  auto roster = Open(kRoster);
  EXPECT_EQ(At(roster, 1, 4), T("new"));
  EXPECT_EQ(At(roster, 1, 7), N(41));
  EXPECT_TRUE(At(roster, 2, 7).IsEmpty());
}

TEST_F(AnalyzerTransferTest, FailuresEndOnTheCourseMenuWithExcelQuit) {
  // No analyzer: the file cannot be opened.
  Roster({N(1001), N(1002)});
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, "There is a problem opening some excel file.");
  Run("1");
  EXPECT_EQ(host.Boxes().back().title,
            "CorvaneTell Quill to improve this errortrap in frmTransferExamData");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(shown.back(), "course menu");
  EXPECT_TRUE(launched.empty());

  // Part 2 points that are no number: the teacher gets copies of the open workbooks, nothing
  // is saved.
  course.sRosterType = kPart2;
  {
    auto book = Open(kRoster);
    book.Names().Item("student_number").RefersToRange().Item(1, 1).Offset(0, 12).Value(T("x"));
    book.Save();
    book.Close(false);
  }
  Analyzer("exam1_Fall 2026.xls", {{N(1001), N(40), "A"}});
  const std::string before = TempDir::ReadFile(RosterPath());
  shown.clear();
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, "error #: 13\rError: ");
  Run("1");
  EXPECT_EQ(host.Boxes().back().title, "CorvaneUnknown error");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(launched.size(), 2u);
  EXPECT_EQ(TempDir::ReadFile(RosterPath()), before);
}

}  // namespace
}  // namespace course
