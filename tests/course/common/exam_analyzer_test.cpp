// Which Exam Analyzer holds an exam: the one its last scan import wrote while it is there, else
// the one a library exam's newest version-1 exam-key record names, else the scanned-keys name.
#include "course/common/exam_analyzer.h"

#include <gtest/gtest.h>

#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;

constexpr const char* kRoster = "roster.xls";

class ExamAnalyzer : public ::testing::Test {
 protected:
  // A roster whose "ExamKey" lists these records.
  void Roster(const std::vector<std::string>& records) {
    Application excel;
    auto book = excel.Workbooks().Add();
    book.Names().Add("ExamKey", "=Sheet1!$F$20");
    int row = 21;
    for (const auto& record : records)
      excel.Range("F" + std::to_string(row++)).Value(Value::Text(record));
    book.SaveAs(dir.File(kRoster));
  }
  std::string Of(const std::string& exam) {
    return ExamAnalyzerFile(dir.Path(), kRoster, exam, "Fall 2026", [this] {
      ++started;
      return std::make_unique<Application>();
    });
  }

  TempDir dir;
  int started = 0;
};

TEST_F(ExamAnalyzer, TheLastImportWinsWhileItsFileIsThere) {
  EXPECT_EQ(LibraryAnalyzerName("ex1_Fall_Ver1.doc"), "ex1_Fall_Analysis.xls");
  EXPECT_EQ(Of("1"), "exam1_Fall 2026.xls") << "no roster, nothing remembered";

  Roster(
      {"ex1old_Ver1.doc/\\t", "ex1lib_Ver2.doc/\\t", "ex1lib_Ver1.doc/\\t", "ex2x_Ver1.doc/\\t"});
  struct Case {
    const char* exam;
    const char* want;
  };
  for (const Case& c : {Case{"1", "ex1lib_Analysis.xls"}, Case{"2", "ex2x_Analysis.xls"},
                        Case{"3", "exam3_Fall 2026.xls"}}) {
    EXPECT_EQ(Of(c.exam), c.want) << c.exam;
  }

  // Exam 1 imported again with its keys on the scan sheets, then exam 2 from the library: each
  // exam keeps its own last import.
  RememberExamAnalyzer(dir.Path(), "1", "exam1_Fall 2026.xls");
  RememberExamAnalyzer(dir.Path(), "2", "ex2x_Analysis.xls");
  EXPECT_EQ(Of("1"), "ex1lib_Analysis.xls") << "the remembered file is not there";
  dir.WriteFile("exam1_Fall 2026.xls", "scaled");
  dir.WriteFile("ex2x_Analysis.xls", "library");
  started = 0;
  EXPECT_EQ(Of("1"), "exam1_Fall 2026.xls");
  EXPECT_EQ(Of("2"), "ex2x_Analysis.xls");
  EXPECT_EQ(started, 0) << "a remembered analyzer needs no roster";

  RememberExamAnalyzer(dir.Path(), "1", "ex1lib_Analysis.xls");
  dir.WriteFile("ex1lib_Analysis.xls", "library again");
  EXPECT_EQ(Of("1"), "ex1lib_Analysis.xls");
  EXPECT_EQ(TempDir::ReadFile(dir.File(kExamAnalyzersFile)),
            "2=ex2x_Analysis.xls\r\n1=ex1lib_Analysis.xls\r\n");
}

}  // namespace
}  // namespace course
