// The Exam Analyzer templates, grown as the scan-sheet import grows them (rows inserted at the
// second student row and filled down, columns inserted at the third question column and filled
// right), filled with keys and a small class and recalculated: the scores, the weights, the keys
// that score two versions, the distribution, the suggested cut-offs and the item analysis.
#include "course_template_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "support/temp_dir.h"

namespace tools {
namespace {

using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Range;
using office::excel::Value;
using office::excel::Workbook;
using office::excel::Worksheet;

struct Sheet {
  int first_key_row;
  int first_student_row;
};
constexpr Sheet kFour{8, 12};
constexpr Sheet kSix{10, 16};

// A template built into a temporary folder, opened, and grown to hold the students and
// questions.
class Analyzer {
 public:
  Analyzer(bool six_keys, int students, int questions)
      : layout_(six_keys ? kSix : kFour), questions_(questions) {
    const std::string path = dir_.File(six_keys ? "master_analyzer6.xls" : "master_analyzer.xls");
    six_keys ? BuildAnalyzer6Template(path) : BuildAnalyzerTemplate(path);
    book_.emplace(excel_.Workbooks().Open(path));
    excel_.Calculation(-4135);
    const std::string insertion = std::to_string(layout_.first_student_row + 1);
    for (int j = 1; j <= students - 2; ++j) {
      excel_.Sheets().Item("RawData").Select();
      excel_.Rows(insertion + ":" + insertion).Select();
      excel_.Selection().Insert(-4121);
      excel_.Selection().FillDown();
    }
    for (int j = 1; j <= questions - 3; ++j) {
      excel_.Sheets().Item("RawData").Select();
      excel_.Columns("O").Select();
      excel_.Range("O8").Activate();
      excel_.Selection().Insert(-4161);
      excel_.Columns("N:O").Select();
      excel_.Range("O8").Activate();
      excel_.Selection().FillRight();
      excel_.Sheets().Item("Analysis").Select();
      excel_.Columns("M").Select();
      excel_.Range("M8").Activate();
      excel_.Selection().Insert(-4161);
      excel_.Columns("L:M").Select();
      excel_.Range("L8").Activate();
      excel_.Selection().FillRight();
    }
  }

  Worksheet Raw() { return book_->Sheets().Item("RawData"); }
  Worksheet Analysis() { return book_->Sheets().Item("Analysis"); }
  Range Name(const std::string& name) { return book_->Names().Item(name).RefersToRange(); }

  void Key(int k, const std::string& version, const std::string& answers) {
    Row(layout_.first_key_row + k - 1, "KEY" + version, version, answers);
  }
  void Student(int s, const std::string& version, const std::string& answers) {
    Row(layout_.first_student_row + s - 1, "Student " + std::to_string(s), version, answers);
  }
  void Weight(int q, double points) { Raw().Cells(1, 12 + q).Value(Value::Number(points)); }
  void Calculate() { excel_.Calculate(); }

  // Column G (raw points) of student s.
  Value Points(int s) { return Raw().Cells(layout_.first_student_row + s - 1, 7).Value(); }
  double Number(Range cell) { return cell.Value().number(); }

 private:
  void Row(int row, const std::string& name, const std::string& version,
           const std::string& answers) {
    Raw().Cells(row, 8).Value(Value::Text(name));
    Raw().Cells(row, 10).Value(Value::Text(version));
    Raw().Cells(row, 12).Value(Value::Text(answers));
  }

  TempDir dir_;
  Sheet layout_;
  int questions_;
  Application excel_;
  std::optional<Workbook> book_;
};

TEST(AnalyzerTemplate, ScoresEachSheetAgainstTheKeyOfItsVersion) {
  Analyzer a(false, 9, 5);
  a.Key(1, "15", "12345");
  a.Key(2, "26", "54321");
  a.Key(3, "37", "11111");
  a.Key(4, "48", "22222");
  a.Weight(3, 3);
  struct Case {
    std::string version, answers;
    double points;  // < 0: no key, so no score
  };
  const std::vector<Case> cases = {
      {"1", "12345", 7},   // the key's answers score the maximum
      {"5", "12345", 7},   // the key "15" also scores version 5
      {"2", "54321", 7},   //
      {"6", "54221", 4},   // a wrong 3-point answer costs 3
      {"48", "22223", 6},  // a version copied from a key's code finds that key
      {"3", "1111", 6},    // a short answer string misses the last question
      {"9", "12345", -1},  // no key for the version
      {"", "12345", -1},   // no version at all
      {"*", "12345", -1},  // a misread mark is no wildcard
  };
  for (std::size_t s = 0; s < cases.size(); ++s)
    a.Student(s + 1, cases[s].version, cases[s].answers);
  a.Calculate();
  for (std::size_t s = 0; s < cases.size(); ++s) {
    SCOPED_TRACE("student " + std::to_string(s + 1));
    const Value points = a.Points(s + 1);
    if (cases[s].points < 0) {
      EXPECT_TRUE(points.IsError());
    } else {
      ASSERT_TRUE(points.IsNumber());
      EXPECT_EQ(points.number(), cases[s].points);
    }
  }
  EXPECT_EQ(a.Number(a.Name("max_points")), 7);
  EXPECT_EQ(a.Name("student_number").Count(), 9);
  EXPECT_EQ(a.Name("only_sort_this_data").Rows().Count(), 9);
  EXPECT_EQ(a.Name("only_sort_this_data").Row(), 12);
  EXPECT_EQ(a.Name("weight1").Address(), "$M$1");
}

// A class of 50 students on 50 one-point questions, student i answering the first i correctly.
TEST(AnalyzerTemplate, DistributionMeanAndSuggestedCutOffsMatchAHandCount) {
  const int n = 50;
  Analyzer a(false, n, n);
  a.Key(1, "15", std::string(n, '1'));
  for (int i = 1; i <= n; ++i) a.Student(i, "1", std::string(i, '1') + std::string(n - i, '2'));
  a.Calculate();
  EXPECT_EQ(a.Number(a.Name("max_points")), n);
  EXPECT_EQ(a.Points(n).number(), n);
  EXPECT_EQ(a.Points(17).number(), 17);

  auto an = a.Analysis();
  const auto check_distribution = [&](double c90, double c70) {
    std::vector<int> bands(14, 0);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
      const double scaled = 70 + (i - c70) * 20 / (c90 - c70);
      sum += scaled;
      // Row 5 holds 100 and more, row 6 [95, 100), ..., row 17 [40, 45), row 18 below 40.
      const int band = scaled >= 100 ? 0
                       : scaled < 40 ? 13
                                     : static_cast<int>(std::ceil((100 - scaled) / 5));
      ++bands[band];
    }
    for (int b = 0; b < 14; ++b) {
      SCOPED_TRACE("band row " + std::to_string(5 + b));
      EXPECT_EQ(a.Number(an.Cells(5 + b, 4)), bands[b]);
      EXPECT_NEAR(a.Number(an.Cells(5 + b, 5)), bands[b] / double(n), 1e-12);
    }
    EXPECT_NEAR(a.Number(an.Range("D19")), sum / n, 1e-9);
  };
  check_distribution(45, 35);  // the template's defaults: 90 % and 70 % of the maximum

  an.Range("F6").Value(Value::Number(40));
  an.Range("F7").Value(Value::Number(25));
  a.Calculate();
  check_distribution(40, 25);

  // The suggested cut-offs put about 18 % at 90 or more and about 14 % below 60.
  an.Range("F6").Value(an.Range("F13").Value());
  an.Range("F7").Value(an.Range("F18").Value());
  a.Calculate();
  int top = 0, failing = 0;
  for (int i = 1; i <= n; ++i) {
    const double scaled = a.Number(a.Raw().Cells(11 + i, 5));
    top += scaled >= 90;
    failing += scaled < 60;
  }
  EXPECT_NEAR(top / double(n), 0.18, 0.021);
  EXPECT_NEAR(failing / double(n), 0.14, 0.021);
}

TEST(AnalyzerTemplate, ItemAnalysisCountsPerQuestionAndPerKey) {
  Analyzer a(false, 4, 4);
  a.Key(1, "15", "1234");
  a.Key(2, "26", "4321");
  a.Student(1, "1", "1234");  // all right on key 1
  a.Student(2, "5", "1111");  // key 1: only question 1 right
  a.Student(3, "2", "4321");  // all right on key 2
  a.Student(4, "6", "1311");  // key 2: questions 1 and 3 wrong
  a.Calculate();
  auto an = a.Analysis();
  // Share correct over the class, question by question (K to N).
  const double share[] = {0.75, 0.75, 0.5, 0.75};
  for (int q = 1; q <= 4; ++q) EXPECT_NEAR(a.Number(an.Cells(3, 10 + q)), share[q - 1], 1e-12);
  EXPECT_EQ(an.Range("N1").Text(), "Q4");
  // Key 1's block (rows 8 to 15): two students, question 4 right once, choice A on question 1
  // by both.
  EXPECT_EQ(a.Number(an.Range("K9")), 2);
  EXPECT_NEAR(a.Number(an.Range("N10")), 0.5, 1e-12);
  EXPECT_NEAR(a.Number(an.Range("K11")), 1.0, 1e-12);
  EXPECT_NEAR(a.Number(an.Range("N11")), 0.5, 1e-12);
  // Key 2's block starts at row 22.
  EXPECT_EQ(a.Number(an.Range("K23")), 2);
  EXPECT_NEAR(a.Number(an.Range("K24")), 0.5, 1e-12);
  // Question 3, right only for the two best sheets, discriminates strongly.
  EXPECT_GT(a.Number(an.Range("M4")), 0.5);
}

TEST(AnalyzerTemplate, SixKeysHoldKeysInRowsTenToFifteenAndCountTheScoredStudents) {
  Analyzer a(true, 5, 3);
  for (int k = 1; k <= 6; ++k) a.Key(k, std::to_string(k), std::string(3, char('0' + k % 5 + 1)));
  a.Student(1, "6", "222");
  a.Student(2, "3", "444");
  a.Student(3, "3", "441");
  a.Student(4, "7", "444");  // no key
  a.Student(5, "1", "222");
  a.Calculate();
  EXPECT_EQ(a.Points(1).number(), 3);
  EXPECT_EQ(a.Points(2).number(), 3);
  EXPECT_EQ(a.Points(3).number(), 2);
  EXPECT_TRUE(a.Points(4).IsError());
  EXPECT_EQ(a.Number(a.Raw().Range("A9")), 4);
  EXPECT_EQ(a.Name("student_number").Row(), 16);
  EXPECT_EQ(a.Name("student_number").Count(), 5);
  EXPECT_EQ(a.Raw().Shapes().Item("Text Box 2").Name(), "Text Box 2");
  EXPECT_NE(a.Raw().Shapes().Item("Text Box 2").TextFrame().Characters().Text().find("raw points"),
            std::string::npos);
}

}  // namespace
}  // namespace tools
