// An exam's road from the test center's scan file into a new term's roster, driven by the course
// windows' buttons: the scan import into a new Exam Analyzer, the grade scaling window on it with
// Autofit, the transfer of the scaled exam into the roster, screen names both ways, and the label
// files made from what the transfer wrote back. On the way: a student number the roster keeps
// without its leading zeros, a sheet whose version matches no key, and a library exam imported
// again with its keys on the scan sheets.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/common/course_log.h"
#include "course/common/student_numbers.h"
#include "course/exams/scaling/frm_rs_preview.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course_walk.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::ScanLine;
using testing::ScanPoints;
using xl::Value;

// A cell's value as the program reads it into a text.
std::string S(const Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

// The answers of a sheet that agrees with the key on its first `right` questions only.
std::string Answers(const std::string& key, std::size_t right) {
  std::string answers = key;
  for (std::size_t q = right; q < key.size(); ++q) answers[q] = char('1' + (key[q] - '1' + 1) % 5);
  return answers;
}

// The analyzer's distribution table (Analysis!B4:E18) as its cells display it: students by
// bands of five scaled points from 100 down to 40, then below 40, and each band's share.
ui::Grid::Rows Distribution(const std::vector<double>& raw_points, double cut90, double cut70) {
  std::vector<double> scaled;
  for (double p : raw_points) scaled.push_back(70 + (p - cut70) * 20 / (cut90 - cut70));
  const auto at_least = [&](double floor) {
    return std::count_if(scaled.begin(), scaled.end(), [&](double s) { return s >= floor; });
  };
  const auto share = [&](long students) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * students / double(scaled.size()));
    return std::string(text);
  };
  ui::Grid::Rows rows = {{"At least", "Below", "Students", "Share"}};
  for (int floor = 100; floor >= 40; floor -= 5) {
    const long students = at_least(floor) - (floor < 100 ? at_least(floor + 5) : 0);
    rows.push_back({std::to_string(floor), floor < 100 ? std::to_string(floor + 5) : "",
                    std::to_string(students), share(students)});
  }
  const long below = long(scaled.size()) - at_least(40);
  rows.push_back({"below", "40", std::to_string(below), share(below)});
  return rows;
}

struct Sheet {
  std::string name;
  std::string screen_name;  // as written on the sheet
  std::string number;
  std::string version;
  int key;    // the key that scores it (1 to 4; 0: none, its version matches no key)
  int right;  // questions answered as the key
};

// The keys of both exams: five questions, one key per version pair 15, 26, 37 and 48.
const std::vector<std::string> kKeys = {"12345", "23451", "34512", "45123"};

// A new term's roster of six, in name order Diaz, Kim, Lee, Oh, Park, Ruiz, made through the
// wizard; Oh is 777001, whose scan sheets say 00777001. The lab instructor "a" has every lab.
void MakeTheTermsRoster(testing::NewTerm& term) {
  testing::WriteClassLists(
      term.grades,
      {{"Spring 2010", "Lee", "Bo", "", "'90000011", "320", "blee@uni.edu"},
       {"Spring 2010", "Ruiz", "Ana", "M", "'90000013", "320", "aruiz@uni.edu"},
       {"Spring 2010", "Diaz", "Eva", "", "'90000014", "320", "ediaz@uni.edu"},
       {"Spring 2010", "Oh", "Zoe", "", "'777001", "320", "zoh@uni.edu"},
       {"Spring 2010", "Park", "Ida", "", "'90000015", "001", "ipark@uni.edu"},
       {"Spring 2010", "Kim", "Cy", "J", "'90000012", "001", "ckim@uni.edu"}},
      {{"Spring 2010", "Lee", "Bo", "", "'90000011", "901", "blee@uni.edu"},
       {"Spring 2010", "Ruiz", "Ana", "M", "'90000013", "901", "aruiz@uni.edu"},
       {"Spring 2010", "Oh", "Zoe", "", "'777001", "901", "zoh@uni.edu"},
       {"Spring 2010", "Kim", "Cy", "J", "'90000012", "902", "ckim@uni.edu"},
       {"Spring 2010", "Park", "Ida", "", "'90000015", "902", "ipark@uni.edu"},
       {"Spring 2010", "Diaz", "Eva", "", "'90000014", "902", "ediaz@uni.edu"}});
  ASSERT_NO_FATAL_FAILURE(testing::MakeRosterThroughTheWizard(term));
  ASSERT_TRUE(fs::exists(term.grades + "/roster-Mk215-Spring2010.xls"));
}

// The scan file of these sheets, the keys first when asked, ending in a blank line (a doubled
// final line end), which is no sheet; the points of each scored sheet by its number.
std::map<std::string, double> WriteScanFile(const std::string& path,
                                            const std::vector<Sheet>& sheets, bool keys_first) {
  std::vector<std::string> lines;
  if (keys_first) {
    for (const char* pair : {"15", "26", "37", "48"}) {
      lines.push_back(ScanLine("KEY", "", "", pair, kKeys[lines.size()]));
    }
  }
  std::map<std::string, double> points;
  for (const Sheet& s : sheets) {
    const std::string& key = kKeys[s.key > 0 ? s.key - 1 : 0];
    const std::string answers = Answers(key, s.right);
    lines.push_back(ScanLine(s.name, s.screen_name, s.number, s.version, answers));
    if (s.key > 0) points[s.number] = ScanPoints(answers, key, std::vector<double>(5, 2));
  }
  lines.push_back("");
  platform::WriteTextLines(path, lines);
  return points;
}

// The teacher's answers to the scan import of a five-question scan file with its keys first, every
// question worth 2 points, ending in the grade scaling window.
void ExpectAnImportWithKeysFirst(ui::testing::ScriptedHost& host, const std::string& scan_file) {
  host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
  host.ExpectInputBox(scan_file, "What is the name of the file containing the scanned data?");
  host.ExpectInputBox("5", "How many questions are on the exam?");
  host.ExpectInputBox("2", "For the majority of questions");
  host.ExpectInputBox("", "If all questions are worth 2 points");
  host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
  host.ExpectMsgBox(ui::vbOK, "Choose OK to inspect and/or set distributional data");
}

// The roster's scaling parameters of an exam: its maximum points and the raw points for a 90 and
// for a 70.
std::vector<Value> Parameters(const xl::Workbook& roster, int exam) {
  const auto cell = roster.Names().Item("max_points" + std::to_string(exam)).RefersToRange();
  return {cell.Value(), cell.Offset(1, 0).Value(), cell.Offset(2, 0).Value()};
}

// The cell of a workbook's student numbers that holds this one, as the course side matches them.
xl::Range NumberCell(const xl::Range& numbers, const std::string& number) {
  for (int i = 1; i <= numbers.Count(); ++i) {
    if (course::SameStudentNumber(S(numbers.Item(i, 1).Value()), number)) return numbers.Item(i, 1);
  }
  ADD_FAILURE() << number << " is not among the student numbers";
  return numbers.Item(1, 1);
}

// A new term's roster made through the wizard, the course tool's windows ready.
class ScanToRosterWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeTheTermsRoster(term)); }

  testing::NewTerm term;
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  const std::string& grades = term.grades;
  const std::string roster = grades + "/roster-Mk215-Spring2010.xls";
};

TEST_F(ScanToRosterWalk, TheScanFileThroughTheScaleIntoTheNewRoster) {
  // Exam 1: five questions worth 2 points, four keys first; a sheet of someone not on the roster,
  // a student number bubbled with leading zeros the roster does not keep, and a version bubbled
  // as 9, which no key scores: that sheet sorts first, is reported and keeps no other score back.
  const std::vector<Sheet> sheets = {
      {"Lee, Bo", "****", "90000011", "1", 1, 2},     // 4 points: the first scored record
      {"Kim, Cy", "Kim*Cy", "90000012", "5", 1, 5},   // 10
      {"Ruiz, Ana", "", "90000013", "2", 2, 2},       // 4
      {"Diaz, Eva", "Evita", "90000014", "7", 3, 3},  // 6
      {"Oh, Zoe", "Zoe", "00777001", "3", 3, 4},      // 8
      {"Park, Ida", "Ida", "90000015", "9", 0, 5},    // no key, no points
      {"Stray, Sam", "Sam", "90000099", "4", 4, 5},   // 10, not on the roster
  };
  std::map<std::string, double> points = WriteScanFile(grades + "/ex1.sdf", sheets, true);
  std::vector<double> all_points;
  for (const auto& [number, p] : points) all_points.push_back(p);

  // The course menu's "c." and the transfer window's "a.".
  course::CourseWindows& windows = program.course_windows;
  program.frmMain->cmdRostellan.Click();
  ASSERT_TRUE(host.IsShown("frmRSMain"));
  windows.frmRSMain->cmdImportAnalyzer.Click();
  ASSERT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_EQ(windows.frmTransferExamData->txtExamNum.Text(), "1");
  ExpectAnImportWithKeysFirst(host, "ex1.sdf");
  windows.frmTransferExamData->cmdGetScantrons.Click();

  // The grade scaling window on the open analyzer: the template's cut-offs, 90 % and 70 % of 10.
  const std::string analyzer_name = "exam1_" + program.course.sTerm + ".xls";
  EXPECT_EQ(program.course.sAnalyzerFile, analyzer_name);
  ASSERT_TRUE(host.IsShown("frmRSPreview"));
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  ASSERT_NE(program.xlApp, nullptr);
  course::frmRSPreview& scale = *windows.frmRSPreview;
  EXPECT_TRUE(scale.optFit1.Value());
  EXPECT_EQ(scale.txtMax_Points.Text(), "10");
  EXPECT_EQ(scale.txtFor_90.Text(), "9");
  EXPECT_EQ(scale.txtFor_70.Text(), "7");
  EXPECT_EQ(scale.txtMeanPercent.Text(), "70");
  EXPECT_EQ(scale.txtMeanPoints.Text(), "7");
  EXPECT_EQ(scale.txtMeanScaled.Text(), "70");
  EXPECT_EQ(host.GridShown("frmRSPreview", "olePreview"), Distribution(all_points, 9, 7));

  // Autofit: the 82nd percentile of the raw points (10) for a 90, and (2 x the 14th (4) + 10) / 3
  // for a 70.
  scale.optFit0.SetValue(true);
  scale.cmdRefresh.Click();
  EXPECT_TRUE(scale.optFit1.Value());
  EXPECT_EQ(scale.txtFor_90.Text(), "10");
  EXPECT_EQ(scale.txtFor_70.Text(), "6");
  EXPECT_EQ(scale.txtMeanScaled.Text(), "75");
  EXPECT_EQ(scale.txtMeanPercent.Text(), "70");
  EXPECT_EQ(scale.txtMeanPoints.Text(), "7");
  EXPECT_EQ(host.GridShown("frmRSPreview", "olePreview"), Distribution(all_points, 10, 6));

  host.ExpectMsgBox(ui::vbOK);
  scale.cmdSave.Click();
  EXPECT_EQ(host.Boxes().back().prompt,
            "The file " + analyzer_name +
                " has been saved and may be edited in Excel.\r\n\r\nThe Rostellan allows the "
                "scores to be transferred to the lecture and lab grade rosters.");
  EXPECT_EQ(host.Boxes().back().title, "Corvane");
  EXPECT_FALSE(windows.frmRSPreview.Loaded());
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(program.xlApp, nullptr) << "the window quit Excel";

  // The course menu's "c." again, then "b." for exam 1: NO, then screen names from the analyzer
  // into the roster and from the roster back into the analyzer, asked at the first scored record.
  const std::time_t day = std::time(nullptr);
  windows.frmRSMain->cmdImportAnalyzer.Click();
  EXPECT_EQ(windows.frmTransferExamData->txtExamNum.Text(), "1");
  host.ExpectMsgBox(ui::vbNo, "Exam Analysis file: " + analyzer_name + "\r\n");
  host.ExpectMsgBox(ui::vbYes,
                    "Do you wish to write student screennames from the exam analyzer into the "
                    "roster?");
  host.ExpectMsgBox(ui::vbYes,
                    "Do you wish to write student screennames from the roster into the exam "
                    "analyzer for later making standings?");
  host.ExpectMsgBox(ui::vbOK, "The data transfer is finished.");
  windows.frmTransferExamData->cmdImportAnalyzer.Click();
  const auto& boxes = host.Boxes();
  ASSERT_GE(boxes.size(), 4u);
  EXPECT_EQ(boxes[boxes.size() - 4].title, "Go get the data for exam 1?");
  EXPECT_EQ(boxes[boxes.size() - 3].title, "Say Yes only if scantron has screen name");
  EXPECT_EQ(boxes[boxes.size() - 2].title, "Say Yes");
  EXPECT_EQ(boxes.back().prompt,
            "The data transfer is finished.\r\n"
            "  number of grades successfully transferred: 5\r\n"
            "              number of mismatched scores:  2\r\n"
            "                       = total number of scores      7\r\n\r\n"
            "Not transferred; inspect these records in the file " +
                analyzer_name +
                " that is in your grades folder:\r\n"
                "    Park, Ida      90000015  (no raw points)\r\n\r\n"
                "See Report.txt for specific mismatches");
  EXPECT_EQ(boxes.back().title, "Corvane");
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  EXPECT_EQ(program.xlApp, nullptr) << "the transfer quit Excel";

  // The transfer window's "c.": the lab codes that the transfer wrote back into the analyzer file
  // each student under the lab instructor's label; the stray sheet and the unscored one have none.
  host.ExpectMsgBox(ui::vbYes, "from the exam analyzer into one or more label files.");
  host.ExpectMsgBox(ui::vbOK);
  windows.frmTransferExamData->cmdExportScores.Click();
  EXPECT_EQ(host.Boxes().back().prompt,
            "The export procedure is finished.\r\n\r\n"
            "Number of exam scores exported: 5\r\n"
            "          Number of mismatches: 2\r\n"
            "   Total number of exam scores: 7");
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(program.xlApp, nullptr) << "the export quit Excel";

  // The course log: the import's block, then the transfer's with the unscored sheet and the
  // mismatch.
  const std::string log = corvane::testing::TempDir::ReadFile(grades + "/Report.txt");
  const auto block = [](std::time_t when) {
    const std::string date = course::ShortDate(when);
    return date + " Execute transfer of raw data from scantrons into test analyzer\r\n" +
           "          No exceptions reported during transfer from scantrons\r\n" + date +
           " Execute transfer of scores from test analyzer into roster\r\n" +
           "          NO RAW POINTS: Park, Ida      90000015  (RawPoints/Ver)=(#N/A/9)\r\n" +
           "          SSN MISMATCH: Stray, Sam     90000099  (RawPoints/Ver)=(10/4)\r\n";
  };
  EXPECT_TRUE(log == block(day) || log == block(std::time(nullptr))) << log;

  // The roster: parameters as scaled, each student's raw points, version, screen name and score.
  xl::Application reader;
  auto roster_book = reader.Workbooks().Open(roster);
  EXPECT_EQ(Parameters(roster_book, 1),
            (std::vector<Value>{Value::Number(10), Value::Number(10), Value::Number(6)}));
  struct Row {
    std::string number, lab_code, screen_name, version;
    double score;  // 0: none
  };
  // Rows in name order; scores 70 at 6 raw points and 90 at 10.
  const std::vector<Row> rows = {
      {"90000014", "a9am", "Evita", "7", 70}, {"90000012", "a9am", "Kim Cy", "5", 90},
      {"90000011", "a8am", "0011", "1", 60},  {"00777001", "a8am", "Zoe", "3", 80},
      {"90000015", "a9am", "", "", 0},        {"90000013", "a8am", "0013", "2", 60}};
  auto numbers = roster_book.Names().Item("student_number").RefersToRange();
  ASSERT_EQ(numbers.Count(), 6);
  EXPECT_EQ(S(numbers.Item(4, 1).Value()), "777001");
  std::map<std::string, Row> by_number;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& want = rows[i];
    SCOPED_TRACE(want.number);
    auto cell = numbers.Item(static_cast<int>(i) + 1, 1);
    EXPECT_TRUE(course::SameStudentNumber(S(cell.Value()), want.number));
    EXPECT_EQ(S(cell.Offset(0, 3).Value()), want.lab_code);
    EXPECT_EQ(S(cell.Offset(0, 4).Value()), want.screen_name);
    EXPECT_EQ(S(cell.Offset(0, 6).Value()), want.version);
    if (want.score > 0) {
      EXPECT_EQ(cell.Offset(0, 7).Value(), Value::Number(points[want.number]));
      EXPECT_EQ(cell.Offset(0, 15).Value(), Value::Number(want.score));
    } else {
      EXPECT_TRUE(cell.Offset(0, 7).Value().IsEmpty());
      EXPECT_EQ(cell.Offset(0, 15).Text(), "");
    }
    by_number[want.number] = want;
  }

  // The label file of instructor "a" holds the four students with their scores as scaled.
  auto courier = reader.Workbooks().Open(grades + "/exam1_a_" + program.course.sTerm + ".xls");
  auto courier_numbers = courier.Names().Item("student_number").RefersToRange();
  std::map<std::string, Value> filed;
  for (int i = 1; i <= courier_numbers.Count(); ++i) {
    auto cell = courier_numbers.Item(i, 1);
    if (!cell.Value().IsEmpty()) {
      filed[course::StudentNumberKey(S(cell.Value()))] = cell.Offset(0, -4).Value();
    }
  }
  EXPECT_EQ(filed, (std::map<std::string, Value>{{"777001", Value::Number(80)},
                                                 {"90000011", Value::Number(60)},
                                                 {"90000012", Value::Number(90)},
                                                 {"90000013", Value::Number(60)},
                                                 {"90000014", Value::Number(70)}}));

  // The analyzer: the cut-offs and the sort the window saved, lab codes and screen names from the
  // roster; the stray sheet and the unscored one keep their own.
  auto analyzer = reader.Workbooks().Open(grades + "/" + analyzer_name);
  auto analysis = analyzer.Sheets().Item("Analysis");
  EXPECT_EQ(analysis.Range("F6").Value(), Value::Number(10));
  EXPECT_EQ(analysis.Range("F7").Value(), Value::Number(6));
  auto raw = analyzer.Sheets().Item("RawData");
  // Sorted by key, then raw points: the sheet no key scores first.
  const std::vector<std::string> order = {"90000015", "90000011", "90000012", "90000013",
                                          "90000014", "00777001", "90000099"};
  for (int r = 0; r < 7; ++r) {
    const std::string number = raw.Cells(12 + r, 9).Text();
    SCOPED_TRACE(number);
    EXPECT_EQ(number, order[r]);
    if (number == "90000015" || number == "90000099") {
      EXPECT_EQ(S(raw.Cells(12 + r, 1).Value()), "") << "nothing came back from the roster";
      EXPECT_EQ(raw.Cells(12 + r, 11).Text(), number == "90000015" ? "Ida     " : "Sam     ");
    } else {
      EXPECT_EQ(raw.Cells(12 + r, 7).Value(), Value::Number(points[number]));
      EXPECT_EQ(S(raw.Cells(12 + r, 1).Value()), by_number[number].lab_code);
      EXPECT_EQ(S(raw.Cells(12 + r, 11).Value()), by_number[number].screen_name);
    }
  }
  EXPECT_TRUE(raw.Cells(12, 7).Value().IsError());
}

// Exam 2 came from the exam library and was imported so, then imported again with its keys on top
// of the scan sheets and scaled: the transfer names and reads the analyzer the teacher scaled, not
// the library's, and so do the label files.
TEST_F(ScanToRosterWalk, ALibraryExamImportedAgainWithItsKeysLandsFromTheScaledAnalyzer) {
  {
    // The exam-stack maker's records of exam 2, whose library keys the printed exam did not keep.
    xl::Application excel;
    auto book = excel.Workbooks().Open(roster);
    auto key = book.Names().Item("ExamKey").RefersToRange();
    const char* pairs[] = {"15", "26", "37", "48"};
    for (int v = 1; v <= 4; ++v) {
      key.Offset(v, 0).Value(Value::Text("ex2_Walk_Ver" + std::to_string(v) +
                                         ".doc/\\9:00:00 AM 3/1/2010/\\" + pairs[v - 1] +
                                         "/\\5 9 7 2 2/\\AAAAA"));
    }
    book.Save();
  }
  const std::vector<Sheet> sheets = {{"Lee, Bo", "", "90000011", "1", 1, 5},
                                     {"Kim, Cy", "", "90000012", "2", 2, 4},
                                     {"Diaz, Eva", "", "90000014", "3", 3, 3},
                                     {"Oh, Zoe", "", "00777001", "8", 4, 2}};
  WriteScanFile(grades + "/ex2.sdf", sheets, false);
  const std::map<std::string, double> points = WriteScanFile(grades + "/ex2keys.sdf", sheets, true);

  course::CourseWindows& windows = program.course_windows;
  program.frmMain->cmdRostellan.Click();
  windows.frmRSMain->cmdImportAnalyzer.Click();
  course::frmTransferExamData& transfers = *windows.frmTransferExamData;
  transfers.vscrExamNum.SetValue(3);
  ASSERT_EQ(transfers.txtExamNum.Text(), "2");
  const std::string library = "ex2_Walk_Analysis.xls";
  const std::string scaled = "exam2_" + program.course.sTerm + ".xls";

  // From the library, then again with the keys first, scaled at 8 and 5.
  host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
  host.ExpectMsgBox(ui::vbOK, "Do you want to process the exam from file ex2_Walk_Ver1.doc");
  host.ExpectInputBox("ex2.sdf", "What is the name of the file containing the scanned data?");
  host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
  host.ExpectMsgBox(ui::vbOK,
                    "Scoring and analysis of 4 student submissions in ex2.sdf are "
                    "saved in " +
                        library);
  transfers.cmdGetScantrons.Click();
  ASSERT_TRUE(host.IsShown("frmTransferExamData"));
  ExpectAnImportWithKeysFirst(host, "ex2keys.sdf");
  transfers.cmdGetScantrons.Click();
  ASSERT_TRUE(host.IsShown("frmRSPreview"));
  course::frmRSPreview& scale = *windows.frmRSPreview;
  scale.txtFor_90.SetText("8");
  scale.txtFor_70.SetText("5");
  scale.cmdRefresh.Click();
  host.ExpectMsgBox(ui::vbOK, "The file " + scaled + " has been saved");
  scale.cmdSave.Click();

  // "b." for exam 2 names the scaled analyzer and transfers its scores.
  windows.frmRSMain->cmdImportAnalyzer.Click();
  EXPECT_EQ(transfers.txtExamNum.Text(), "2");
  host.ExpectMsgBox(ui::vbNo, "Exam Analysis file: " + scaled + "\r\n");
  host.ExpectMsgBox(ui::vbNo, "from the roster into the exam analyzer");
  host.ExpectMsgBox(ui::vbOK, "  number of grades successfully transferred: 4\r\n");
  transfers.cmdImportAnalyzer.Click();
  EXPECT_EQ(program.course.sAnalyzerFile, scaled);
  {
    xl::Application reader;
    auto book = reader.Workbooks().Open(roster);
    EXPECT_EQ(Parameters(book, 2),
              (std::vector<Value>{Value::Number(10), Value::Number(8), Value::Number(5)}));
    const auto numbers = book.Names().Item("student_number").RefersToRange();
    for (const Sheet& s : sheets) {
      SCOPED_TRACE(s.number);
      auto row = NumberCell(numbers, s.number);
      EXPECT_EQ(row.Offset(0, 18).Value(), Value::Number(points.at(s.number)));
      EXPECT_EQ(S(row.Offset(0, 17).Value()), s.version);
    }
    EXPECT_TRUE(NumberCell(numbers, "90000013").Offset(0, 18).Value().IsEmpty());
    // The library's analyzer, with its keys of A only, scored the same sheets otherwise.
    auto from_library = reader.Workbooks().Open(grades + "/" + library);
    const auto scored = from_library.Names().Item("student_number").RefersToRange();
    EXPECT_EQ(NumberCell(scored, "90000011").Offset(0, -2).Value(), Value::Number(2));
  }

  // "c." exports the scaled analyzer's rows.
  host.ExpectMsgBox(ui::vbYes, "from the exam analyzer into one or more label files.");
  host.ExpectMsgBox(ui::vbOK, "Number of exam scores exported: 4\r\n");
  transfers.cmdExportScores.Click();
  EXPECT_EQ(program.course.sAnalyzerFile, scaled);
  EXPECT_TRUE(fs::exists(grades + "/exam2_a_" + program.course.sTerm + ".xls"));
}

}  // namespace
}  // namespace shell
