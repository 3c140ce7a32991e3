// The courier workbooks made from analyzers grown from the analyzer template: the question, the
// rows shared out by label, the columns each roster type writes, the summary and its counts, and
// the failures that must not make it false.
#include "course/exams/label_files/courier_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "course/common/exam_analyzer.h"
#include "label_files_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::AnalyzerStudent;

constexpr const char* kOtherType = "pExam+eBonus+eQuiz+Project+Lab";

std::string Summary(int exported, int unmatched, int total) {
  return "The export procedure is finished.\r\n\r\nNumber of exam scores exported: " +
         std::to_string(exported) +
         "\r\n          Number of mismatches: " + std::to_string(unmatched) +
         "\r\n   Total number of exam scores: " + std::to_string(total);
}

std::string CourierFile(const std::string& label) {
  return "exam2_" + label + "_Fall 2026.xls";
}

class CourierFiles : public testing::LabelRunTest {
 protected:
  void Course(const std::string& type, const std::vector<std::string>& labels,
              const std::vector<AnalyzerStudent>& rows) {
    folder.Settings(type, labels);
    folder.Roster({{"Abel, Bo", "1", "x"}});
    folder.Analyzer("2", rows);
    course.sDirGrades = folder.Grades() + "/";
  }
  void Run(ui::MsgBoxResult answer = ui::vbYes) {
    host.ExpectMsgBox(answer, "You have requested to transfer data for exam 2");
    if (answer == ui::vbYes) host.ExpectMsgBox(ui::vbOK);
    CourseContext cx = Context();
    cmdExportScores(cx, "2");
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
  }
  // The workbook's student rows from row 7, columns A to J joined by "|", until H is empty.
  std::vector<std::string> Rows(const std::string& label) {
    const auto sheet = folder.Open(CourierFile(label)).Sheets().Item(1);
    std::vector<std::string> rows;
    for (int row = 7; !sheet.Cells(row, 8).Text().empty(); ++row) {
      std::string line;
      for (int column = 1; column <= 10; ++column) {
        line += (column > 1 ? "|" : "") + sheet.Cells(row, column).Text();
      }
      rows.push_back(line);
    }
    return rows;
  }
  std::string Cell(const std::string& label, const std::string& address) {
    return folder.Open(CourierFile(label)).Sheets().Item(1).Range(address).Text();
  }
};

TEST_F(CourierFiles, NoOpensNothing) {
  Course(kOtherType, {"AB"}, {{"AB1", "Abel", "1"}});
  Run(ui::vbNo);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "Distribute the data for exam 2?");
  EXPECT_EQ(host.Boxes()[0].prompt,
            "You have requested to transfer data for exam 2\r\n  from the exam analyzer into one "
            "or more label files.\r\n\r\nLater you may open and read printing instructions in "
            "\r\n  the label file that this procedure creates.\r\n\r\nDo you wish to continue?");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbYesNo);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(excel_started, 0);
  EXPECT_FALSE(fs::exists(folder.File(CourierFile("AB"))));
}

TEST_F(CourierFiles, RowsGoToTheirLabelsSortedByNameAndTheSummaryCountsThem) {
  // Four rows of AB, three of CD, three of no label, mixed.
  const char* labels[] = {"AB1", "cd2", "XY", "ab3", "CD1", "", "AB2", "zz", "CD9", "AB1"};
  std::vector<AnalyzerStudent> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back({labels[i], "Name" + std::to_string(9 - i), std::to_string(100 + i)});
  }
  rows[0].raw_fraction = xl::Value::Number(0.12345);
  rows[3].raw_fraction = xl::Value::Text("n/a");
  Course(kOtherType, {"AB", "CD", "EF"}, rows);
  Run();
  EXPECT_EQ(host.Boxes().back().prompt, Summary(7, 3, 10));
  EXPECT_EQ(host.Boxes().back().title, "Corvane");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKOnly | ui::kFixedPitchPrompt)
      << "the summary's colons line up in a fixed-width font";
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(course.sAnalyzerFile, "exam2_Fall 2026.xls");

  // A the label text, B C D the analyzer's C D E, E the fraction as a number of two decimals,
  // F the raw points, G H I the name, number and version; sorted by name.
  EXPECT_EQ(Rows("AB"),
            (std::vector<std::string>{
                "AB1|c9|d9|79|0.5|40|Name0|109|2|", "AB2|c6|d6|76|0.5|40|Name3|106|3|",
                "ab3|c3|d3|73|0|40|Name6|103|4|", "AB1|c0|d0|70|0.12|40|Name9|100|1|"}));
  EXPECT_EQ(Rows("CD"), (std::vector<std::string>{"CD9|c8|d8|78|0.5|40|Name1|108|1|",
                                                  "CD1|c4|d4|74|0.5|40|Name5|104|1|",
                                                  "cd2|c1|d1|71|0.5|40|Name8|101|2|"}));
  EXPECT_EQ(Cell("AB", "B1"), "Exam 2");
  EXPECT_EQ(Cell("AB", "B2"), "Fall 2026");
  EXPECT_EQ(Cell("AB", "D3") + "|" + Cell("AB", "D4") + "|" + Cell("AB", "D5"), "50|45|35");
  // The template's formulas reach the inserted rows.
  EXPECT_EQ(Cell("AB", "K10"), "80");
  // A label without rows keeps the template's two rows and still gets its heading cells.
  EXPECT_TRUE(Rows("EF").empty());
  EXPECT_EQ(Cell("EF", "B1"), "Exam 2");
  EXPECT_EQ(Cell("EF", "D5"), "35");
  EXPECT_EQ(Cell("EF", "B9"), "");
}

TEST_F(CourierFiles, EachRosterTypeWritesItsColumns) {
  struct Case {
    const char* type;
    std::vector<std::string> labels;
    const char* file_label;
    std::string label_text;
    std::vector<std::string> rows;
    const char* headings;  // D6, E6, F6
    int exported;
  };
  // Ann's row carries the case's label text, Bob's "zz" (no label but in the Part 2 type).
  const std::vector<Case> cases = {
      {"pExam+eBonus+eQuiz+Project",
       {"AB"},
       "AB",
       "AB1",
       {"AB1|c0|d0|70|0.86||Ann|100|1|"},
       "Score|Raw fraction|Raw points",
       1},
      {"pExam+Part2+eBonus+eQuiz",
       {"ignored"},
       "labels",
       "61.5/\\B2/\\x",
       {"|c0|d0|61.5|70|85.67|Ann|100|1|B2", "|c1|d1|zz|71|50|Bob|101|2|"},
       "Part 2 Score|Part 1 Score|Part 1 Raw%",
       2},
      {"pExam+Part2+eBonus+eQuiz",
       {"ignored"},
       "labels",
       "no separator",
       {"|c0|d0|no separator|70|85.67|Ann|100|1|", "|c1|d1|zz|71|50|Bob|101|2|"},
       "Part 2 Score|Part 1 Score|Part 1 Raw%",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.label_text);
    fs::remove(folder.File(CourierFile(c.file_label)));
    AnalyzerStudent row{c.label_text, "Ann", "100"};
    row.raw_fraction = xl::Value::Number(0.8567);
    Course(c.type, c.labels, {row, {"zz", "Bob", "101"}});
    Run();
    EXPECT_EQ(host.Boxes().back().prompt, Summary(c.exported, 2 - c.exported, 2));
    EXPECT_EQ(Rows(c.file_label), c.rows);
    EXPECT_EQ(
        Cell(c.file_label, "D6") + "|" + Cell(c.file_label, "E6") + "|" + Cell(c.file_label, "F6"),
        c.headings);
  }
  // One row: the template's second row is left as it was.
  EXPECT_EQ(Cell("AB", "H8"), "");
  EXPECT_NE(folder.Open(CourierFile("AB")).Sheets().Item(1).Range("K8").Formula(), "");
}

TEST_F(CourierFiles, EveryRowGoesToTheLongestLabelItHoldsAndAnEmptyLabelTakesNoOne) {
  Course(kOtherType, {"AB", "ABC", ""},
         {{"abc1", "Ann", "1"},
          {"ABC2", "Bob", "2"},
          {"AB3", "Eve", "5"},
          {"zz", "Cy", "3"},
          {"", "Di", "4"}});
  Run();
  EXPECT_EQ(host.Boxes().back().prompt, Summary(3, 2, 5));
  EXPECT_EQ(Rows("AB").size(), 1u);
  EXPECT_EQ(Rows("ABC").size(), 2u);
  EXPECT_TRUE(Rows("").empty());
}

// A student scanned twice (the number written alike, or with leading zeros) goes to a label file
// once, with the later scan's points, as the roster keeps them; the earlier scan goes to no label
// file, and the summary counts it apart from the mismatches and names it.
TEST_F(CourierFiles, AStudentScannedTwiceGoesToOneLabelFileWithTheLaterScan) {
  const xl::Value half = xl::Value::Number(0.5);
  Course(kOtherType, {"AB", "CD"},
         {{"AB1", "Ann", "101", half, 30},
          {"CD1", "Bob", "0102", half, 20},
          {"AB1", "Ann", "101", half, 45},
          {"AB2", "Bob", "102", half, 25},
          {"CD1", "Cy", "103", half, 33},
          {"zz", "Di", "104", half, 12}});
  Run();
  // Each row's number and raw points (columns H and F).
  const auto scores = [&](const std::string& label) {
    std::vector<std::string> scores;
    for (const std::string& row : Rows(label)) {
      std::vector<std::string> cells;
      for (std::size_t at = 0;; ++at) {
        const std::size_t bar = row.find('|', at);
        cells.push_back(row.substr(at, bar - at));
        if (bar == std::string::npos) break;
        at = bar;
      }
      scores.push_back(cells.at(7) + ":" + cells.at(5));
    }
    std::sort(scores.begin(), scores.end());
    return scores;
  };
  EXPECT_EQ(scores("AB"), (std::vector<std::string>{"101:45", "102:25"}));
  EXPECT_EQ(scores("CD"), (std::vector<std::string>{"103:33"}));
  const std::string& summary = host.Boxes().back().prompt;
  EXPECT_TRUE(summary.starts_with(Summary(3, 1, 6).substr(0, Summary(3, 1, 6).rfind("\r\n"))))
      << summary;
  EXPECT_NE(summary.find(": 2\r\n   Total number of exam scores: 6"), std::string::npos) << summary;
  for (const char* earlier : {"Ann 101", "Bob 0102"})
    EXPECT_NE(summary.find(earlier), std::string::npos) << earlier;
}

// Sheets whose number was not read (none bubbled, "?????????", "*", zeros) name no one: students
// who share such a number each keep their own row, and none is called scanned twice.
TEST_F(CourierFiles, StudentsWhoShareAnUnreadNumberAreNotOneStudent) {
  const xl::Value half = xl::Value::Number(0.5);
  Course(kOtherType, {"AB", "CD"},
         {{"AB1", "Ann", "", half, 30},
          {"CD1", "Bob", "", half, 20},
          {"AB2", "Cy", "", half, 25},
          {"AB1", "Di", "?????????", half, 31},
          {"CD2", "Ed", "?????????", half, 32},
          {"CD1", "Fa", "*", half, 33},
          {"AB1", "Gu", "*", half, 34},
          {"AB2", "Hy", "0000", half, 35},
          {"CD1", "Io", "0", half, 36}});
  Run();
  std::vector<std::string> names;  // column G of each label file's rows, some without a number
  for (const char* label : {"AB", "CD"}) {
    const auto sheet = folder.Open(CourierFile(label)).Sheets().Item(1);
    for (int row = 7; !sheet.Cells(row, 7).Text().empty(); ++row)
      names.push_back(sheet.Cells(row, 7).Text());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Ann", "Bob", "Cy", "Di", "Ed", "Fa", "Gu", "Hy", "Io"}));
  EXPECT_EQ(host.Boxes().back().prompt, Summary(9, 0, 9));
}

TEST_F(CourierFiles, TheCaptionCountsRowsWrittenPlusFour) {
  std::vector<AnalyzerStudent> rows;
  for (int i = 0; i < 20; ++i) rows.push_back({"AB", "N" + std::to_string(i), std::to_string(i)});
  Course(kOtherType, {"AB"}, rows);
  Run();
  EXPECT_EQ(progress.Get().Caption(), "Progress: Exporting to .... AB, 23 scores");
  EXPECT_DOUBLE_EQ(progress.Get().PBarMakeDoc.Value(), 19 * 90.0 / 20);
  EXPECT_EQ(Rows("AB").size(), 20u);
}

TEST_F(CourierFiles, AFileNotWrittenIsNamedAndItsRowsNotCounted) {
  Course(kOtherType, {"AB", "CD"}, {{"AB", "Ann", "1"}, {"CD", "Bob", "2"}, {"CD", "Cy", "3"}});
  std::ofstream(folder.File(CourierFile("CD"))) << "kept";
  host.ExpectMsgBox(ui::vbYes, "You have requested to transfer data for exam 2");
  host.ExpectMsgBox(ui::vbNo, "already exists");
  host.ExpectMsgBox(ui::vbOK);
  CourseContext cx = Context();
  cmdExportScores(cx, "2");
  EXPECT_EQ(host.Boxes().back().prompt, Summary(1, 0, 3) +
                                            "\r\n\r\nThese label files were not written:\r\n" +
                                            folder.File(CourierFile("CD")));
  EXPECT_EQ(TempDir::ReadFile(folder.File(CourierFile("CD"))), "kept");
  EXPECT_EQ(Rows("AB").size(), 1u);
  EXPECT_EQ(xl_app, nullptr);
}

// A library exam's analyzer is the one its exam-key record names; an exam imported since is read
// from the analyzer that import wrote.
TEST_F(CourierFiles, TheAnalyzerIsTheLibrarysOrTheLastImports) {
  Course(kOtherType, {"AB"}, {{"AB1", "Ann", "1"}, {"AB2", "Bo", "2"}});
  fs::rename(folder.File("exam2_Fall 2026.xls"), folder.File("ex2lib_Analysis.xls"));
  {
    auto roster = folder.Open("roster.xls");
    roster.Names().Item("ExamKey").RefersToRange().Offset(1, 0).Value(
        xl::Value::Text("ex2lib_Ver1.doc/\\t/\\15/\\3 90 70 1 1/\\ABC"));
    roster.Save();
    roster.Close(false);
  }
  Run();
  EXPECT_EQ(host.Boxes().back().prompt, Summary(2, 0, 2));
  EXPECT_EQ(course.sAnalyzerFile, "ex2lib_Analysis.xls");

  folder.Analyzer("2", {{"AB1", "Ann", "1"}, {"AB2", "Bo", "2"}, {"AB3", "Cy", "3"}});
  RememberExamAnalyzer(folder.Grades(), "2", "exam2_Fall 2026.xls");
  fs::remove(folder.File(CourierFile("AB")));
  Run();
  EXPECT_EQ(host.Boxes().back().prompt, Summary(3, 0, 3));
  EXPECT_EQ(course.sAnalyzerFile, "exam2_Fall 2026.xls");
  EXPECT_EQ(Rows("AB").size(), 3u);
}

TEST_F(CourierFiles, AMissingAnalyzerOrTemplateIsNamedAndNothingIsWritten) {
  Course(kOtherType, {"AB"}, {{"AB", "Ann", "1"}});
  const std::string analyzer = folder.File("exam2_Fall 2026.xls");
  const std::string analyzer_bytes = TempDir::ReadFile(analyzer);
  fs::remove(analyzer);
  Run();
  EXPECT_EQ(host.Boxes().back().prompt.rfind("The Exam Analyzer " + analyzer +
                                                 " could not be opened, so no label file was "
                                                 "made.\r\n\r\n",
                                             0),
            0u)
      << host.Boxes().back().prompt;
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));

  std::ofstream(analyzer, std::ios::binary) << analyzer_bytes;
  fs::remove(folder.Templates() + "/master_courier.xls");
  shown.clear();
  Run();
  EXPECT_NE(host.Boxes().back().prompt.find("master_courier.xls could not be opened"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(folder.File(CourierFile("AB"))));
  EXPECT_EQ(TempDir::ReadFile(analyzer), analyzer_bytes) << "the analyzer is never written";
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_FALSE(ProgressShown());
}

}  // namespace
}  // namespace course
