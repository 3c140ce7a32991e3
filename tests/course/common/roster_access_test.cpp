// The roster's access: its file name from course number and term, the lock file of another program
// that holds it, its student rows, and the exam-key records (the lowest, newest match wins, letter
// case counts, a gap ends the list).
#include "course/common/roster_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;

TEST(RosterAccess, NameDropsOnlyTheTermsFirstBlank) {
  EXPECT_EQ(RosterName("Mk215", "Spring 2010"), "roster-Mk215-Spring2010.xls");
  EXPECT_EQ(RosterName("Mk215", "Fall Term 2011"), "roster-Mk215-FallTerm 2011.xls");
  EXPECT_EQ(RosterName("Mk215", "Summer"), "roster-Mk215-Summer.xls");
}

// Whatever stands at the lock file's name holds the roster, looked at without following it: a
// file, a folder, a dangling link, a loop of links. The teacher is asked, and No keeps the roster
// unwritten; with nothing there nobody is asked.
TEST(RosterAccess, AnyEntryAtTheLockFilesNameHoldsTheRoster) {
  namespace fs = std::filesystem;
  const std::pair<const char*, std::function<void(const std::string&)>> entries[] = {
      {"a file", [](const std::string& lock) { std::ofstream(lock) << "Teacher,host;\n"; }},
      {"a folder", [](const std::string& lock) { fs::create_directory(lock); }},
      {"a dangling link", [](const std::string& lock) { fs::create_symlink("gone", lock); }},
      {"a loop of links",
       [](const std::string& lock) {
         fs::create_symlink(lock + ".other", lock);
         fs::create_symlink(lock, lock + ".other");
       }},
  };
  for (const auto& [what, make] : entries) {
    SCOPED_TRACE(what);
    TempDir dir;
    ui::testing::ScriptedHost host;
    EXPECT_TRUE(MayWriteRoster(host, dir.Path(), "roster.xls"));
    EXPECT_TRUE(host.Boxes().empty());
    const std::string lock = OtherProgramLockFile(dir.File("roster.xls"));
    make(lock);
    host.ExpectMsgBox(ui::vbNo, "its lock file " + lock);
    EXPECT_FALSE(MayWriteRoster(host, dir.Path(), "roster.xls"));
  }
}

TEST(RosterAccess, OpensTheRosterWithManualCalculationAndWalksItsStudentsAndRecords) {
  TempDir dir;
  {
    Application excel;
    auto book = excel.Workbooks().Add();
    excel.Range("E8").Value(Value::Text("1001"));
    excel.Range("E9").Value(Value::Text("1002"));
    book.Names().Add("student_number", "=Sheet1!$E$8:$E$9");
    book.Names().Add("ExamKey", "=Sheet1!$F$20");
    const char* records[] = {"ex1_Ver1/\\a/\\b", "EX2_Ver1/\\x", "ex2_Ver3/\\first",
                             "ex2_Ver3/\\second"};
    int row = 21;
    for (const char* record : records)
      excel.Range("F" + std::to_string(row++)).Value(Value::Text(record));
    excel.Range("F26").Value(Value::Text("ex4_Ver1/\\after the gap"));
    book.SaveAs(dir.File("roster-Mk215-Spring2010.xls"));
  }
  Application excel;
  const auto roster = OpenRoster(excel, dir.Path(), "roster-Mk215-Spring2010.xls");
  EXPECT_EQ(excel.Calculation(), -4135);
  const auto numbers = StudentNumbers(roster);
  ASSERT_EQ(numbers.Count(), 2);
  EXPECT_EQ(numbers.Cells(2, 1).Text(), "1002");
  EXPECT_EQ(StudentCell(numbers, 2, 0).Text(), "1002");
  EXPECT_EQ(StudentCell(numbers, 2, -4).Address(), "$A$9");
  EXPECT_EQ(StudentCell(numbers, 1, 92).Address(), "$CS$8");
  EXPECT_THROW(StudentCell(numbers, 1, -5), office::Error);

  const auto records = ReadExamKeyRecords(roster);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(FindExamKeyRecord(records, "1", "1"), 0u);
  EXPECT_EQ(FindExamKeyRecord(records, "2", "3"), 3u);            // the lower, newer of two
  EXPECT_EQ(FindExamKeyRecord(records, "2", "1"), std::nullopt);  // "EX2" is not exam 2
  EXPECT_EQ(FindExamKeyRecord(records, "4", "1"), std::nullopt);  // below the gap
  EXPECT_EQ(ExamKeyFields(records[3]), (std::vector<std::string>{"ex2_Ver3", "second"}));
  EXPECT_EQ(ExamKeyFields("single"), std::vector<std::string>{"single"});
}

}  // namespace
}  // namespace course
