// The two label operations inside the program: the course menu's roster menu and the transfer
// window, with the shell's course context, its Excel and its data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "course/exams/label_files/mail_domain.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "label_files_fixture.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;

class LabelFilesInProgram : public ::testing::Test {
 protected:
  LabelFilesInProgram() {
    program.frmMain->Show();
    // The shell's course context is pointed at the label folder's grades directory, and the path
    // ends in a separator.
    program.course.sDirGrades = folder.Grades() + "/";
  }
  // The course button, with the course's settings found: the course menu.
  void OpenCourseMenu() {
    // The course button opens the course menu only when the course's settings are found.
    program.frmMain->cmdRostellan.Click();
    // A fatal assertion inside a void helper returns only from the helper, so the calling test
    // carries on unless it checks for failure itself.
    ASSERT_TRUE(host.IsShown("frmRSMain"));
  }

  // Members are built in declaration order, so this order is needed: the host exists before the
  // program that takes it, and the data folder exists before the titles and the label folder that
  // read it.
  ui::testing::ScriptedHost host;
  shell::testing::DataFolder data;
  shell::testing::TwoTitles titles{data};
  shell::Program program{host};
  testing::LabelFolder folder{data.Path()};
};

TEST_F(LabelFilesInProgram, RosterMenuMakesTheLabWorkbooks) {
  folder.Settings("pExam+eBonus+eQuiz+Project+Lab", {"ABC", "ABD"});
  // Each section holds its lab code, so ABC10am falls under ABC and ABD2pm falls under ABD.
  folder.Roster({{"Abel, Bo", "1001", "ABC10am", "abel"}, {"Cole, Di", "1003", "ABD2pm", "cole"}});
  OpenCourseMenu();
  program.course_windows.frmRSMain->cmdMakeRoster.Click();
  ASSERT_TRUE(host.IsShown("frmRoster"));

  // Expected boxes are queued before the click and answered in the order they appear: the domain
  // is asked once, then one instructor name per lab code in settings order.
  host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
  host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
  host.ExpectInputBox("school.edu", "What is the domain");
  host.ExpectInputBox("Prof. Ash", "The instructor name for this lab code is ABC.");
  host.ExpectInputBox("Prof. Birch", "The instructor name for this lab code is ABD.");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  program.course_windows.frmRoster->cmdLabs.Click();

  // When the operation ends, only the course menu is shown and the program's Excel has been
  // released.
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmRoster"));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  EXPECT_EQ(program.xlApp, nullptr);
  // The domain typed in is stored in the program's data folder for later runs.
  EXPECT_EQ(ReadStudentMailDomain(program.sAppDataDir), "school.edu");
  const std::pair<const char*, const char*> files[] = {{"ABC", "abel@school.edu"},
                                                       {"ABD", "cole@school.edu"}};
  for (const auto& [code, mail] : files) {
    auto book = folder.Open(std::string("lab_") + code + "_Fall 2026.xls");
    EXPECT_EQ(book.Sheets().Item("Quizzes").Range("Y11").Text(), mail) << code;
  }
  // The section's text after its lab code names the attendance sheet: ABD2pm leaves 2pm, which
  // gives Sign-Up 2pm.
  EXPECT_EQ(folder.Open("lab_ABD_Fall 2026.xls").Sheets().Item(2).Name(), "Sign-Up 2pm");
}

TEST_F(LabelFilesInProgram, TransferWindowMakesTheCourierWorkbooks) {
  folder.Settings("pExam+eBonus+eQuiz+Project+Lab", {"AB", "CD"});
  folder.Roster({{"Abel, Bo", "1", "AB1"}});
  // AB1 and CD2 match the labels AB and CD, but XY matches neither, so the summary reports 2
  // exported, 1 mismatch and 3 in total.
  folder.Analyzer("3", {{"AB1", "Ann", "1"}, {"CD2", "Bob", "2"}, {"XY", "Cy", "3"}});
  OpenCourseMenu();
  program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
  auto& transfer = *program.course_windows.frmTransferExamData;
  ASSERT_TRUE(host.IsShown("frmTransferExamData"));
  transfer.txtExamNum.SetText("3");

  host.ExpectMsgBox(ui::vbYes, "You have requested to transfer data for exam 3");
  host.ExpectMsgBox(ui::vbOK);
  transfer.cmdExportScores.Click();

  EXPECT_EQ(host.Boxes().back().prompt,
            "The export procedure is finished.\r\n\r\nNumber of exam scores exported: 2\r\n   "
            "       Number of mismatches: 1\r\n   Total number of exam scores: 3");
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  EXPECT_EQ(program.xlApp, nullptr);
  for (const char* label : {"AB", "CD"}) {
    EXPECT_TRUE(fs::exists(folder.File(std::string("exam3_") + label + "_Fall 2026.xls"))) << label;
  }
  // Bob's record goes only to the CD workbook, in cell G7 of its first sheet.
  EXPECT_EQ(folder.Open("exam3_CD_Fall 2026.xls").Sheets().Item(1).Range("G7").Text(), "Bob");
}

}  // namespace
}  // namespace course
