// Excel made visible for the teacher: copies of the open workbooks opened after a failure, the
// originals untouched; a workbook edited by the teacher on disk and read back behind the same
// handle; and the replace question asked through the host.
#include "course/common/teacher_workbooks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "course/common/host_alert_prompts.h"
#include "support/error_number.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;
using office::excel::Workbook;

TEST(TeacherWorkbooks, AfterAFailureCopiesOpenWhileTheOriginalsStayAsTheyAre) {
  TempDir dir;
  Application excel;
  Workbook roster = excel.Workbooks().Add();
  excel.Range("A1").Value(Value::Number(1));
  roster.SaveAs(dir.File("roster.xls"));
  excel.Range("A1").Value(Value::Number(2));  // unsaved, as a failure leaves it
  excel.Workbooks().Add();
  excel.Range("A1").Value(Value::Text("never saved"));
  const std::string saved = TempDir::ReadFile(dir.File("roster.xls"));
  std::vector<std::string> opened;
  ui::testing::ScriptedHost host;

  const std::vector<std::string> copies =
      ShowWorkbooksToTeacher(excel, host, [&](const std::string& path) {
        opened.push_back(path);
        return true;
      });

  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(opened, copies);
  const fs::path folder = fs::path(copies[0]).parent_path();
  EXPECT_EQ(fs::path(copies[1]).parent_path(), folder);
  EXPECT_NE(folder, fs::path(dir.Path()));
  EXPECT_EQ(fs::path(copies[0]).filename(), "roster.xls");
  EXPECT_EQ(fs::path(copies[1]).filename(), "Book2.xlsx");
  // The originals: open under their names, changes kept, the file on disk untouched.
  EXPECT_EQ(excel.Workbooks().Count(), 2);
  EXPECT_EQ(roster.FullName(), dir.File("roster.xls"));
  EXPECT_EQ(roster.Worksheets().Item(1).Range("A1").Value(), Value::Number(2));
  EXPECT_EQ(TempDir::ReadFile(dir.File("roster.xls")), saved);
  // The copies hold what the workbooks hold now.
  Application reader;
  reader.Workbooks().Open(copies[0]);
  EXPECT_EQ(reader.Range("A1").Value(), Value::Number(2));
  reader.Workbooks().Open(copies[1]);
  EXPECT_EQ(reader.Range("A1").Value(), Value::Text("never saved"));
  fs::remove_all(folder);
}

// The teacher's edit, saved on disk while the OK box waits, is what the caller goes on with,
// through the handle it already held.
TEST(TeacherWorkbooks, AnEditMadeOnDiskBeforeTheOkIsHeldAfterIt) {
  TempDir dir;
  ui::testing::ScriptedHost host;
  Application excel;
  Workbook standings = excel.Workbooks().Add();
  excel.Range("A1").Value(Value::Number(1));
  standings.SaveAs(dir.File("Standings.xls"));
  excel.Range("A1").Value(Value::Number(2));
  const std::string prompt = "DON'T CLICK OK until editing is complete.\r\nDo NOT Quit Excel.";
  std::vector<std::string> opened;
  auto teacher = [&](const std::string& path) {
    opened.push_back(path);
    Application other;
    Workbook edited = other.Workbooks().Open(path);
    EXPECT_EQ(other.Range("A1").Value(), Value::Number(2));  // saved before it was opened
    other.Range("A1").Value(Value::Number(3));
    edited.Save();
    return true;
  };
  host.ExpectMsgBox(ui::vbOK, "DON'T CLICK OK until editing is complete.");

  LetTeacherEditWorkbook(standings, host, teacher, prompt);

  EXPECT_EQ(opened, std::vector<std::string>{dir.File("Standings.xls")});
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt, prompt);
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly);
  EXPECT_EQ(excel.Workbooks().Count(), 1);
  EXPECT_EQ(standings.Worksheets().Item(1).Range("A1").Value(), Value::Number(3));
  standings.Save();  // the handle still saves the workbook in its file
  Application reader;
  reader.Workbooks().Open(dir.File("Standings.xls"));
  EXPECT_EQ(reader.Range("A1").Value(), Value::Number(3));
}

// Where no program opens a workbook, the teacher is told which file it is and in which folder,
// before the box that waits for the teacher.
TEST(TeacherWorkbooks, AWorkbookNothingOpensIsNamedWithItsFolder) {
  TempDir dir;
  ui::testing::ScriptedHost host;
  Application excel;
  Workbook analyzer = excel.Workbooks().Add();
  analyzer.SaveAs(dir.File("exam1_Fall 2026.xls"));
  const auto nothing_opens = [](const std::string&) { return false; };

  host.ExpectMsgBox(ui::vbOK, "In the folder " + dir.Path() + ":\r\n  exam1_Fall 2026.xls");
  host.ExpectMsgBox(ui::vbOK, "DON'T click OK");
  LetTeacherEditWorkbook(analyzer, host, nothing_opens, "DON'T click OK until finished.");

  host.ExpectMsgBox(ui::vbOK, ":\r\n  exam1_Fall 2026.xls\r\n  Book2.xlsx");
  excel.Workbooks().Add();
  const std::vector<std::string> copies = ShowWorkbooksToTeacher(excel, host, nothing_opens);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(host.Boxes().back().prompt.find(fs::path(copies[0]).parent_path().string()),
            std::string::npos);
  fs::remove_all(fs::path(copies[0]).parent_path());
}

TEST(TeacherWorkbooks, TheReplaceQuestionIsAskedThroughTheHost) {
  TempDir dir;
  const std::string path = dir.WriteFile("coursegrades.csv", "old");
  ui::testing::ScriptedHost host;
  HostAlertPrompts prompts(host);
  Application excel;
  excel.SetPrompts(&prompts);
  Workbook grades = excel.Workbooks().Add();
  excel.Range("A1").Value(Value::Text("Username"));

  host.ExpectMsgBox(ui::vbNo, "A file named 'coursegrades.csv' already exists");
  EXPECT_EQ(ErrorNumberOf([&] { grades.SaveAs(path, 6); }), 1004);
  EXPECT_EQ(TempDir::ReadFile(path), "old");
  host.ExpectMsgBox(ui::vbYes, "Do you want to replace it?");
  grades.SaveAs(path, 6);
  EXPECT_EQ(TempDir::ReadFile(path), "Username\r\n");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbYesNo | ui::vbExclamation);
}

}  // namespace
}  // namespace course
