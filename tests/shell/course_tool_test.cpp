// The main menu's way into the course tool and back: the course button with and without a course
// settings file, choosing a grades folder and making it the default, and leaving the course tool.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_setup.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "office/word/object_model/document.h"
#include "office/word/object_model/range.h"
#include "shell/course_context.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/command_button.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testing::DataFolder;
using testing::Lines;
using testing::TwoTitles;

constexpr const char* kNoDefault =
    "There is no default Grades Folder. That's because you either need to select it now or you "
    "are going to make a roster for a new grades folder.\r\n\r\nClick YES to make a new "
    "roster.\r\nClick NO to select a grades folder that already was set up.\r\nClick Cancel to "
    "return.";
constexpr const char* kReadyToRoll =
    "You have requested to create a roster. The current procedure makes one new roster from the "
    "Excel file downloaded from Student Services (myquad).\r\n\r\nIf you've got only one section "
    "then the file you downloaded is ready to go as-is. To run this procedure you must know the "
    "filename & folder with the downloaded roster.\r\n\r\nIf you've got more than one section "
    "then before running this procedure combine multiple sections into one Excel file with column "
    "headings in row 1 or row 2. No other editings are necessary. Combining like sections "
    "increases the efficiency of assessment estimates.\r\n\r\nClick YES to continue.  Click NO to "
    "return.";

// A grades folder in the data folder's documents, with its settings file and roster.
std::string GradesFolder(const DataFolder& data, const std::string& name) {
  const std::string folder = data.Documents() + "/" + name;
  fs::create_directories(folder);
  std::ofstream(folder + "/Rostellan01.ini", std::ios::binary)
      << Lines({"ROSTER:roster.xls", "COURSE:Mk215 Principles of Finance",
                "DIRGRADES::" + folder + "/", "DIRDOCS::" + folder + "/", "%1", "1:Courier"});
  std::ofstream(folder + "/roster.xls") << "roster";
  return folder;
}

class CourseToolButton : public ::testing::Test {
 protected:
  CourseToolButton() { program.frmMain->Show(); }

  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles{data};
  Program program{host};
};

TEST_F(CourseToolButton, WithoutSettingsTheTeacherChoosesWhereToGo) {
  struct Case {
    const char* what;
    std::vector<ui::MsgBoxResult> answers;
    bool stand_in;      // whether a stand-in takes the program's new-roster wizard's place
    const char* shown;  // the window shown afterwards ("" : the stand-in's)
  };
  const std::vector<Case> cases = {
      {"Cancel", {ui::vbCancel}, true, "frmMain"},
      {"No", {ui::vbNo}, true, "frmSetup"},
      {"Yes then No", {ui::vbYes, ui::vbNo}, true, "frmMain"},
      {"Yes then Yes", {ui::vbYes, ui::vbYes}, true, ""},
      {"Yes then Yes, the program's wizard", {ui::vbYes, ui::vbYes}, false, "frmSetupRSini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::testing::ScriptedHost host;
    DataFolder data;
    TwoTitles titles(data);
    Program program(host);
    program.frmMain->Show();
    int wizard_opened = 0;
    if (c.stand_in) {
      program.course_windows.operations.show_roster_wizard = [&] {
        ++wizard_opened;
        EXPECT_FALSE(program.course.bMakingRoster);
      };
    }
    program.course.bMakingRoster = true;
    for (ui::MsgBoxResult answer : c.answers) host.ExpectMsgBox(answer);
    program.frmMain->cmdRostellan.Click();

    ASSERT_EQ(host.Boxes().size(), c.answers.size());
    EXPECT_EQ(host.Boxes()[0].prompt, kNoDefault);
    EXPECT_EQ(host.Boxes()[0].title, "New semester or old...");
    EXPECT_EQ(host.Boxes()[0].buttons, ui::vbYesNoCancel);
    if (c.answers.size() == 2) {
      EXPECT_EQ(host.Boxes()[1].prompt, kReadyToRoll);
      EXPECT_EQ(host.Boxes()[1].title, "Ready to roll???");
      EXPECT_EQ(host.Boxes()[1].buttons, ui::vbYesNo);
      EXPECT_FALSE(program.course.bMakingRoster);
    }
    EXPECT_EQ(wizard_opened, std::string(c.shown).empty() ? 1 : 0);
    for (const char* form : {"frmMain", "frmSetup", "frmRSMain", "frmSetupRSini"}) {
      EXPECT_EQ(host.IsShown(form), std::string(c.shown) == form) << form;
    }
  }
}

TEST_F(CourseToolButton, GoesStraightToTheCourseMenuWhenASettingsFileIsFound) {
  // In the grades folder.
  program.course.sDirGrades = GradesFolder(data, "grades") + "/";
  program.frmMain->cmdRostellan.Click();
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmMain"));
  program.course_windows.frmRSMain->cmdCancel.Click();

  // The default copy in the user documents folder is looked for first.
  program.course.sDirGrades = data.Documents() + "/nowhere/";
  fs::copy_file(data.Documents() + "/grades/Rostellan01.ini",
                data.UserDocuments() + "/Rostellan01.ini");
  program.frmMain->cmdRostellan.Click();
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CourseToolButton, AnUnsetGradesFolderIsNotLookedForInTheWorkingFolder) {
  const fs::path before = fs::current_path();
  GradesFolder(data, "cwd");
  fs::current_path(data.Documents() + "/cwd");
  for (const std::optional<std::string>& grades :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    program.course.sDirGrades = grades;
    host.ExpectMsgBox(ui::vbCancel, "There is no default Grades Folder");
    program.frmMain->cmdRostellan.Click();
    EXPECT_FALSE(host.IsShown("frmRSMain"));
  }
  fs::current_path(before);
}

// From the main menu to a grades folder made the default, through the course menu and its windows,
// and back; the next visit goes straight to the course menu.
TEST_F(CourseToolButton, ChoosingAGradesFolderAndComingBack) {
  const std::string grades = GradesFolder(data, "grades");
  host.ExpectMsgBox(ui::vbNo, "There is no default Grades Folder");
  program.frmMain->cmdRostellan.Click();
  course::frmSetup& setup = *program.course_windows.frmSetup;
  EXPECT_TRUE(host.IsShown("frmSetup"));
  EXPECT_EQ(setup.dirRoster.Path(), data.UserDocuments());
  setup.dirRoster.SetPath(grades);
  host.ExpectMsgBox(ui::vbOK, "The active grades folder is now set to " + grades + "/");
  setup.cmdSave.Click();
  host.ExpectMsgBox(ui::vbYes, "Mk215 Principles of Finance");
  setup.cmdCancel.Click();
  EXPECT_EQ(data.Read("UserDocuments/Rostellan01.ini"),
            testing::Lines({"ROSTER:roster.xls", "COURSE:Mk215 Principles of Finance",
                            "DIRGRADES::" + grades + "/", "DIRDOCS::" + grades + "/", "%1",
                            "1:Courier"}));
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmSetup"));
  course::frmRSMain& menu = *program.course_windows.frmRSMain;
  EXPECT_EQ(menu.Caption(), "Active Grades folder =    " + grades + "/");

  // The course context shows the course windows.
  const course::CourseContext cx = CourseContextOf(program);
  cx.show_transfer_window();
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  program.course_windows.frmTransferExamData->cmdCancel.Click();

  // "a." then "Quit": the main menu.
  menu.cmdMakeRoster.Click();
  EXPECT_TRUE(host.IsShown("frmRoster"));
  program.course_windows.frmRoster->cmdQuit.Click();
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_FALSE(host.IsShown("frmRSMain"));

  // In again, straight to the menu; "Exit Rostellan" saves and closes what Word has open and
  // leaves Word running.
  program.frmMain->cmdRostellan.Click();
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  office::word::Document doc = program.wdApp->Documents().Add();
  doc.SaveAs(grades + "/notes.doc");
  doc.Content().InsertAfter("unsaved words");
  program.wdApp->Documents().Add().SaveAs(grades + "/other.doc");
  program.course_windows.frmRSMain->cmdCancel.Click();
  ASSERT_NE(program.wdApp, nullptr);
  EXPECT_EQ(program.wdApp->Documents().Count(), 0);
  EXPECT_NE(
      program.wdApp->Documents().Open(grades + "/notes.doc").Content().Text().find("unsaved words"),
      std::string::npos);
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_FALSE(program.course_windows.frmRSMain.Loaded());
}

TEST_F(CourseToolButton, TheCourseMenuAndTransferWindowStartTheirOperations) {
  program.course.sDirGrades = GradesFolder(data, "grades") + "/";
  program.frmMain->cmdRostellan.Click();
  course::CourseWindows& windows = program.course_windows;

  // "b.": the exam stacks ask for the exam; Cancel brings the course menu back.
  host.ExpectInputBox("", "The exam is presumably in this folder");
  windows.frmRSMain->cmdAddLead.Click();
  EXPECT_EQ(host.Boxes().back().title, "To 4 versions add coversheet, formula sheet...");
  EXPECT_TRUE(host.IsShown("frmRSMain"));

  // "d.": the standings ask first; No brings the course menu back, the roster type set.
  host.ExpectMsgBox(ui::vbNo, "You have requested to generate the class standings");
  windows.frmRSMain->cmdStandings.Click();
  EXPECT_EQ(host.Boxes().back().title, "And the standings are...");
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(program.course.sRosterType, "eExam+eQuiz");
  EXPECT_EQ(program.xlApp, nullptr);

  // "a." on the transfer window: the scan import asks where the answers of exam 1 are.
  windows.frmRSMain->cmdImportAnalyzer.Click();
  // Its publishing list asks before a function runs; Cancel keeps the entry chosen.
  host.ExpectMsgBox(ui::vbCancel, "Do you want to run this function:\r\nPublish TG scores");
  windows.frmTransferExamData->lstRosterFunction.SetListIndex(3);
  EXPECT_EQ(windows.frmTransferExamData->lstRosterFunction.ListIndex(), 3);
  host.ExpectMsgBox(ui::vbCancel, "You have requested to import data for exam 1");
  windows.frmTransferExamData->cmdGetScantrons.Click();
  EXPECT_EQ(host.Boxes().back().title, "Where are the answers for exam 1?");
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  EXPECT_TRUE(host.IsShown("frmRSMain"));

  // "d." refuses the final exam and leaves the window on exam 3.
  windows.frmRSMain->cmdImportAnalyzer.Click();
  course::frmTransferExamData& transfer = *windows.frmTransferExamData;
  transfer.vscrExamNum.SetValue(1);
  host.ExpectMsgBox(ui::vbOK, "Extra credit is not available on the Final Exam!");
  transfer.cmdImportLabs.Click();
  EXPECT_EQ(transfer.txtExamNum.Text(), "3");
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));

  // "e." asks for the number of quizzes; Cancel brings the course menu back.
  host.ExpectInputBox("", "Transfer data at the end of the semester");
  transfer.cmdQuizOnly.Click();
  EXPECT_EQ(host.Boxes().back().title, "How many quizzes...");
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  EXPECT_TRUE(host.IsShown("frmRSMain"));

  // "f." on the transfer window: the gradebook import asks for the download; Cancel brings the
  // transfer window back.
  std::ofstream(program.course.sDirGrades.value() + "Rostellan01.ini", std::ios::app)
      << "ROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab\r\n";
  windows.frmRSMain->cmdImportAnalyzer.Click();
  host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
  host.ExpectInputBox("", "The current procedure imports raw points from eExams and eQuizzes");
  windows.frmTransferExamData->cmdImportWebCT.Click();
  EXPECT_EQ(host.Boxes().back().title, " inputfile=\"exportedcourse2010mmdd\".xls ");
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_EQ(program.xlApp, nullptr);
}

// The exam number builds the names of the files the transfers write ("exam" + N + "_" + term +
// ".xls"): a transfer takes only 1 to 4 and refuses anything else on the transfer window, before
// any workbook opens.
TEST_F(CourseToolButton, TransfersRefuseAnExamNumberOtherThanOneToFour) {
  const std::string grades = GradesFolder(data, "grades");
  program.course.sDirGrades = grades + "/";
  program.frmMain->cmdRostellan.Click();
  course::CourseWindows& windows = program.course_windows;
  windows.frmRSMain->cmdImportAnalyzer.Click();
  course::frmTransferExamData& transfer = *windows.frmTransferExamData;
  const std::vector<ui::CommandButton*> buttons = {
      &transfer.cmdGetScantrons, &transfer.cmdImportAnalyzer, &transfer.cmdExportScores};
  const auto files = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(data.Documents())) {
      found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::vector<fs::path> before = files();
  for (ui::CommandButton* button : buttons) {
    for (const char* exam : {"1/../../x", "0", "5", "", "2.5", " 2"}) {
      SCOPED_TRACE(button->Name() + " with " + exam);
      transfer.txtExamNum.SetText(exam);
      host.ExpectMsgBox(ui::vbOK, "The exam number to transfer is \"" + std::string(exam) + "\"");
      button->Click();
      EXPECT_EQ(host.Boxes().back().title, "For your information...");
      EXPECT_TRUE(host.IsShown("frmTransferExamData"));
      EXPECT_EQ(program.xlApp, nullptr);
    }
  }
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace shell
