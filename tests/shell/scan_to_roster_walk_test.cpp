// An exam's road from the test center's scan file into a new term's roster, driven by the course
// windows' buttons: the scan import into a new Exam Analyzer, the grade scaling window on it with
// Autofit, the transfer of the scaled exam into the roster, screen names both ways, and the label
// files made from what the transfer wrote back.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/common/course_log.h"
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
  int key;    // the key that scores it (1 to 4)
  int right;  // questions answered as the key
};

TEST(ScanToRosterWalk, TheScanFileThroughTheScaleIntoTheNewRoster) {
  testing::NewTerm term;
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  const std::string& grades = term.grades;
  testing::WriteClassLists(
      grades,
      {{"Spring 2010", "Lee", "Bo", "", "'90000011", "320", "blee@uni.edu"},
       {"Spring 2010", "Ruiz", "Ana", "M", "'90000013", "320", "aruiz@uni.edu"},
       {"Spring 2010", "Diaz", "Eva", "", "'90000014", "320", "ediaz@uni.edu"},
       {"Spring 2010", "Kim", "Cy", "J", "'90000012", "001", "ckim@uni.edu"}},
      {{"Spring 2010", "Lee", "Bo", "", "'90000011", "901", "blee@uni.edu"},
       {"Spring 2010", "Ruiz", "Ana", "M", "'90000013", "901", "aruiz@uni.edu"},
       {"Spring 2010", "Kim", "Cy", "J", "'90000012", "902", "ckim@uni.edu"},
       {"Spring 2010", "Diaz", "Eva", "", "'90000014", "902", "ediaz@uni.edu"}});
  ASSERT_NO_FATAL_FAILURE(testing::MakeRosterThroughTheWizard(term));
  const std::string roster = grades + "/roster-Mk215-Spring2010.xls";
  ASSERT_TRUE(fs::exists(roster));

  // Exam 1: five questions worth 2 points, four keys first; a sheet of someone not on the roster.
  const std::vector<std::string> keys = {"12345", "23451", "34512", "45123"};
  const std::vector<Sheet> sheets = {
      {"Lee, Bo", "****", "90000011", "1", 1, 2},     // 4 points: the first record after the sort
      {"Kim, Cy", "Kim*Cy", "90000012", "5", 1, 5},   // 10
      {"Ruiz, Ana", "", "90000013", "2", 2, 2},       // 4
      {"Diaz, Eva", "Evita", "90000014", "7", 3, 3},  // 6
      {"Stray, Sam", "Sam", "90000099", "4", 4, 5},   // 10, not on the roster
  };
  std::vector<std::string> lines;
  for (const char* pair : {"15", "26", "37", "48"}) {
    lines.push_back(ScanLine("KEY", "", "", pair, keys[lines.size()]));
  }
  std::map<std::string, double> points;
  std::vector<double> all_points;
  for (const Sheet& s : sheets) {
    const std::string answers = Answers(keys[s.key - 1], s.right);
    lines.push_back(ScanLine(s.name, s.screen_name, s.number, s.version, answers));
    points[s.number] = ScanPoints(answers, keys[s.key - 1], std::vector<double>(5, 2));
    all_points.push_back(points[s.number]);
  }
  platform::WriteTextLines(grades + "/ex1.sdf", lines);

  // The course menu's "c." and the transfer window's "a.".
  course::CourseWindows& windows = program.course_windows;
  program.frmMain->cmdRostellan.Click();
  ASSERT_TRUE(host.IsShown("frmRSMain"));
  windows.frmRSMain->cmdImportAnalyzer.Click();
  ASSERT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_EQ(windows.frmTransferExamData->txtExamNum.Text(), "1");
  host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
  host.ExpectInputBox("ex1.sdf", "What is the name of the file containing the scanned data?");
  host.ExpectInputBox("5", "How many questions are on the exam?");
  host.ExpectInputBox("2", "For the majority of questions");
  host.ExpectInputBox("", "If all questions are worth 2 points");
  host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
  host.ExpectMsgBox(ui::vbOK, "Choose OK to inspect and/or set distributional data");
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
  EXPECT_EQ(scale.txtMeanPercent.Text(), "68");
  EXPECT_EQ(scale.txtMeanPoints.Text(), "6.8");
  EXPECT_EQ(scale.txtMeanScaled.Text(), "68");
  EXPECT_EQ(host.GridShown("frmRSPreview", "olePreview"), Distribution(all_points, 9, 7));

  // Autofit: the 82nd percentile of the raw points (10) for a 90, and (2 x the 14th (4) + 10) / 3
  // for a 70.
  scale.optFit0.SetValue(true);
  scale.cmdRefresh.Click();
  EXPECT_TRUE(scale.optFit1.Value());
  EXPECT_EQ(scale.txtFor_90.Text(), "10");
  EXPECT_EQ(scale.txtFor_70.Text(), "6");
  EXPECT_EQ(scale.txtMeanScaled.Text(), "74");
  EXPECT_EQ(scale.txtMeanPercent.Text(), "68");
  EXPECT_EQ(scale.txtMeanPoints.Text(), "6.8");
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
  // into the roster and from the roster back into the analyzer.
  const std::time_t day = std::time(nullptr);
  windows.frmRSMain->cmdImportAnalyzer.Click();
  EXPECT_EQ(windows.frmTransferExamData->txtExamNum.Text(), "1");
  host.ExpectMsgBox(ui::vbNo, "NO to continue and prompt for settings.");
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
            "  number of grades successfully transferred: 4\r\n"
            "              number of mismatched scores:  1\r\n"
            "                       = total number of scores      5\r\n\r\n"
            "See Report.txt for specific mismatches");
  EXPECT_EQ(boxes.back().title, "Corvane");
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  EXPECT_EQ(program.xlApp, nullptr) << "the transfer quit Excel";

  // The transfer window's "c.": the lab codes that the transfer wrote back into the analyzer file
  // each student under the lab instructor's label; the stray sheet has none.
  host.ExpectMsgBox(ui::vbYes, "from the exam analyzer into one or more label files.");
  host.ExpectMsgBox(ui::vbOK);
  windows.frmTransferExamData->cmdExportScores.Click();
  EXPECT_EQ(host.Boxes().back().prompt,
            "The export procedure is finished.\r\n\r\n"
            "Number of exam scores exported: 4\r\n"
            "          Number of mismatches: 1\r\n"
            "   Total number of exam scores: 5");
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(program.xlApp, nullptr) << "the export quit Excel";

  // The course log: the import's block, then the transfer's with its one mismatch.
  const std::string log = corvane::testing::TempDir::ReadFile(grades + "/Report.txt");
  const auto block = [](std::time_t when) {
    const std::string date = course::ShortDate(when);
    return date + " Execute transfer of raw data from scantrons into test analyzer\r\n" +
           "          No exceptions reported during transfer from scantrons\r\n" + date +
           " Execute transfer of scores from test analyzer into roster\r\n" +
           "          SSN MISMATCH: Stray, Sam     90000099  (RawPoints/Ver)=(10/4)\r\n";
  };
  EXPECT_TRUE(log == block(day) || log == block(std::time(nullptr))) << log;

  // The roster: parameters as scaled, each student's raw points, version, screen name and score.
  xl::Application reader;
  auto roster_book = reader.Workbooks().Open(roster);
  auto parameters = roster_book.Names().Item("max_points1").RefersToRange();
  EXPECT_EQ(parameters.Value(), Value::Number(10));
  EXPECT_EQ(parameters.Offset(1, 0).Value(), Value::Number(10));
  EXPECT_EQ(parameters.Offset(2, 0).Value(), Value::Number(6));
  struct RosterRow {
    std::string number, lab_code, screen_name, version;
    double score;
  };
  // Rows in name order; scores 70 at 6 raw points and 90 at 10.
  const std::vector<RosterRow> rows = {{"90000014", "a9am", "Evita", "7", 70},
                                       {"90000012", "a9am", "Kim Cy", "5", 90},
                                       {"90000011", "a8am", "0011", "1", 60},
                                       {"90000013", "a8am", "0013", "2", 60}};
  auto numbers = roster_book.Names().Item("student_number").RefersToRange();
  std::map<std::string, RosterRow> by_number;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RosterRow& want = rows[i];
    SCOPED_TRACE(want.number);
    auto cell = numbers.Item(static_cast<int>(i) + 1, 1);
    EXPECT_EQ(S(cell.Value()), want.number);
    EXPECT_EQ(S(cell.Offset(0, 3).Value()), want.lab_code);
    EXPECT_EQ(S(cell.Offset(0, 4).Value()), want.screen_name);
    EXPECT_EQ(S(cell.Offset(0, 6).Value()), want.version);
    EXPECT_EQ(cell.Offset(0, 7).Value(), Value::Number(points[want.number]));
    EXPECT_EQ(cell.Offset(0, 15).Value(), Value::Number(want.score));
    by_number[want.number] = want;
  }

  // The label file of instructor "a" holds the four students with their scores as scaled.
  auto courier = reader.Workbooks().Open(grades + "/exam1_a_" + program.course.sTerm + ".xls");
  auto courier_numbers = courier.Names().Item("student_number").RefersToRange();
  std::map<std::string, Value> filed;
  for (int i = 1; i <= courier_numbers.Count(); ++i) {
    auto cell = courier_numbers.Item(i, 1);
    if (!cell.Value().IsEmpty()) filed[S(cell.Value())] = cell.Offset(0, -4).Value();
  }
  EXPECT_EQ(filed, (std::map<std::string, Value>{{"90000011", Value::Number(60)},
                                                 {"90000012", Value::Number(90)},
                                                 {"90000013", Value::Number(60)},
                                                 {"90000014", Value::Number(70)}}));

  // The analyzer: the cut-offs and the sort the window saved, lab codes and screen names from the
  // roster; the stray sheet keeps its own.
  auto analyzer = reader.Workbooks().Open(grades + "/" + analyzer_name);
  auto analysis = analyzer.Sheets().Item("Analysis");
  EXPECT_EQ(analysis.Range("F6").Value(), Value::Number(10));
  EXPECT_EQ(analysis.Range("F7").Value(), Value::Number(6));
  auto raw = analyzer.Sheets().Item("RawData");
  const std::vector<std::string> order = {"90000011", "90000012", "90000013", "90000014",
                                          "90000099"};
  for (int r = 0; r < 5; ++r) {
    const std::string number = raw.Cells(12 + r, 9).Text();
    SCOPED_TRACE(number);
    EXPECT_EQ(number, order[r]) << "sorted by key, then raw points";
    EXPECT_EQ(raw.Cells(12 + r, 7).Value(), Value::Number(points[number]));
    if (number == "90000099") {
      EXPECT_EQ(S(raw.Cells(12 + r, 1).Value()), "");
      EXPECT_EQ(raw.Cells(12 + r, 11).Text(), "Sam     ");
    } else {
      EXPECT_EQ(S(raw.Cells(12 + r, 1).Value()), by_number[number].lab_code);
      EXPECT_EQ(S(raw.Cells(12 + r, 11).Value()), by_number[number].screen_name);
    }
  }
}

}  // namespace
}  // namespace shell
