// The course tool's windows on a course context of their own: the course menu's load, its buttons
// and its exit, the grades-folder set-up, the roster menu and the transfer window's exam number.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/common/course_look.h"
#include "course/menus/course_windows.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_setup.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/document.h"
#include "office/word/object_model/range.h"
#include "platform/error.h"
#include "support/temp_dir.h"
#include "ui/label.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using ui::testing::ScriptedHost;

constexpr const char* kRoster = "roster-Mk215-Spring2010.xls";

// A program around the course windows: the course state and folders, a main menu that counts its
// showings and, when a test starts one, a Word instance.
class CourseTool : public ::testing::Test {
 protected:
  CourseTool() { fs::create_directories(user_docs); }

  // A grades folder holding a settings file for the course and its roster workbook; the file's
  // DIRGRADES names `names` (the folder itself when empty). Returns the folder.
  std::string Grades(const std::string& name, const std::string& course_title,
                     std::string names = {}) const {
    const std::string folder = dir.File(name);
    fs::create_directories(folder);
    if (names.empty()) names = folder;
    std::ofstream(folder + "/Rostellan01.ini", std::ios::binary)
        << "ROSTER:" << kRoster << "\r\nCOURSE:" << course_title << "\r\nDIRGRADES::" << names
        << "/\r\nDIRDOCS::" << names << "/docs/\r\n%1\r\n1:Courier\r\n";
    std::ofstream(folder + "/" + kRoster) << "roster";
    return folder;
  }

  std::vector<std::string> Events() const { return host.Events(); }

  TempDir dir;
  ScriptedHost host;
  CourseState course;
  std::string user_docs = dir.File("UserDocuments");
  std::string sUserDocDir = user_docs;
  int main_menu_shown = 0;
  std::unique_ptr<office::word::Application> word;
  CourseWindows windows{host,
                        [this] {
                          return CourseContext{.host = host,
                                               .course = course,
                                               .sUserDocDir = sUserDocDir,
                                               .show_main_menu = [this] { ++main_menu_shown; },
                                               .sDefaultDocDir = user_docs};
                        },
                        [this] { return word.get(); }};
};

TEST_F(CourseTool, WindowsHaveTheCourseColourAndBoldCaptions) {
  course.sDirGrades = Grades("g", "Mk215");
  const std::vector<ui::Form*> forms = {&*windows.frmRSMain, &*windows.frmSetup,
                                        &*windows.frmRoster, &*windows.frmTransferExamData};
  for (ui::Form* form : forms) {
    EXPECT_EQ(form->BackColor(), kCourseBackground) << form->Name();
    for (ui::Control* control : form->Controls()) {
      if (control->Kind() == ui::ControlKind::kCommandButton) {
        EXPECT_TRUE(static_cast<ui::CommandButton*>(control)->FontBold()) << control->Name();
      } else if (control->Kind() == ui::ControlKind::kLabel) {
        EXPECT_TRUE(static_cast<ui::Label*>(control)->FontBold()) << control->Name();
      }
    }
  }
  // The course menu's buttons a to f narrow from top to bottom; the exit button is the tallest.
  frmRSMain& menu = *windows.frmRSMain;
  const std::vector<ui::CommandButton*> stack = {&menu.cmdMakeRoster,     &menu.cmdAddLead,
                                                 &menu.cmdImportAnalyzer, &menu.cmdStandings,
                                                 &menu.cmdSetup,          &menu.cmdScreenNames};
  for (std::size_t i = 1; i < stack.size(); ++i) {
    EXPECT_LT(stack[i]->Width(), stack[i - 1]->Width()) << stack[i]->Name();
  }
  for (const ui::CommandButton* button : stack)
    EXPECT_GT(menu.cmdCancel.Height(), button->Height());
}

TEST_F(CourseTool, CourseMenuLoadsOnceUntilExitUnloadsIt) {
  const std::string grades = Grades("g", "Mk215");
  course.sDirGrades = grades;
  course.bMakingRoster = true;
  frmRSMain& menu = *windows.frmRSMain;
  EXPECT_FALSE(course.bMakingRoster);
  EXPECT_EQ(course.sCourse, "Mk215");
  EXPECT_EQ(menu.Caption(), grades + "/ = GradesFolder");
  EXPECT_EQ(menu.cmdMakeRoster.Caption(), "a. Make roster/courier files (new semester)");
  EXPECT_EQ(menu.cmdCancel.Caption(), "Exit Rostellan");

  // A button that only hides the menu: showing it again runs no second load.
  menu.Show();
  course.sCourse = "changed in memory";
  menu.cmdSetup.Click();
  EXPECT_FALSE(host.IsShown("frmRSMain"));
  EXPECT_TRUE(host.IsShown("frmSetup"));
  windows.frmSetup->cmdCancel.Click();  // no default copy: the main menu
  EXPECT_EQ(main_menu_shown, 1);
  windows.frmRSMain->Show();
  EXPECT_EQ(course.sCourse, "changed in memory");

  // "Exit Rostellan" unloads it: the next showing loads the settings again.
  windows.frmRSMain->cmdCancel.Click();
  EXPECT_FALSE(windows.frmRSMain.Loaded());
  EXPECT_EQ(main_menu_shown, 2);
  windows.frmRSMain->Show();
  EXPECT_EQ(course.sCourse, "Mk215");
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CourseTool, CourseMenuWithoutSettingsShowsTheMainMenuToo) {
  course.sDirGrades = user_docs + "/";
  windows.frmRSMain->Show();
  EXPECT_EQ(main_menu_shown, 1);
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(windows.frmRSMain->Caption(), user_docs + "/ = GradesFolder");
}

TEST_F(CourseTool, ExitRostellanClosesWordDocumentsSavedAndLeavesWordRunning) {
  course.sDirGrades = Grades("g", "Mk215");
  word = std::make_unique<office::word::Application>();
  std::vector<std::string> paths;
  for (const char* name : {"one.doc", "two.doc"}) {
    office::word::Document doc = word->Documents().Add();
    doc.SaveAs(dir.File(name));
    doc.Content().InsertAfter(std::string("edited ") + name);
    paths.push_back(dir.File(name));
  }
  windows.frmRSMain->Show();
  windows.frmRSMain->cmdCancel.Click();
  EXPECT_EQ(word->Documents().Count(), 0);
  office::word::Application reader;
  for (const std::string& path : paths) {
    EXPECT_NE(reader.Documents().Open(path).Content().Text().find("edited"), std::string::npos)
        << path;
  }
  EXPECT_EQ(main_menu_shown, 1);
  EXPECT_FALSE(host.IsShown("frmRSMain"));

  // Nothing open, and no Word at all: the main menu only.
  for (bool with_word : {true, false}) {
    if (!with_word) word.reset();
    windows.frmRSMain->Show();
    windows.frmRSMain->cmdCancel.Click();
  }
  EXPECT_EQ(main_menu_shown, 3);
  EXPECT_TRUE(host.Boxes().empty());
}

// The buttons whose operations other parts of the course tool provide: unset, a click does
// nothing; set, each starts its own.
TEST_F(CourseTool, OperationButtonsStartTheirOwnOperation) {
  course.sDirGrades = Grades("g", "Mk215");
  frmRSMain& menu = *windows.frmRSMain;
  frmRoster& roster = *windows.frmRoster;
  frmTransferExamData& transfer = *windows.frmTransferExamData;
  struct Case {
    std::function<void()> click;
    std::function<void()> CourseOperations::*operation;
  };
  const std::vector<Case> cases = {
      {[&] { menu.cmdAddLead.Click(); }, &CourseOperations::make_exam_stacks},
      {[&] { menu.cmdStandings.Click(); }, &CourseOperations::write_standings},
      {[&] { menu.cmdScreenNames.Click(); }, &CourseOperations::import_screen_names},
      {[&] { roster.cmdLabs.Click(); }, &CourseOperations::make_lab_files},
      {[&] { roster.cmdMakeLecture.Click(); }, &CourseOperations::show_roster_wizard},
      {[&] { transfer.cmdGetScantrons.Click(); }, &CourseOperations::scan_sheets_to_analyzer},
      {[&] { transfer.cmdImportAnalyzer.Click(); }, &CourseOperations::analyzer_to_roster},
      {[&] { transfer.cmdExportScores.Click(); }, &CourseOperations::analyzer_to_label_files},
      {[&] { transfer.cmdImportLabs.Click(); }, &CourseOperations::buyback_from_labs},
      {[&] { transfer.cmdQuizOnly.Click(); }, &CourseOperations::courier_and_section_data},
      {[&] { transfer.cmdImportWebCT.Click(); }, &CourseOperations::import_escores},
      {[&] {
         transfer.lstRosterFunction.SetListIndex(transfer.lstRosterFunction.ListIndex() % 4 + 1);
       },
       &CourseOperations::publish_from_roster},
  };
  const std::size_t events_before = Events().size();
  for (const Case& c : cases) c.click();
  EXPECT_EQ(Events().size(), events_before);

  std::vector<std::string> started;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    windows.operations.*
        cases[i].operation = [&started, i] { started.push_back(std::to_string(i)); };
  }
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].click();
    expected.push_back(std::to_string(i));
  }
  EXPECT_EQ(started, expected);
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CourseTool, RosterMenu) {
  course.sDirGrades = Grades("g", "Mk215");
  frmRoster& roster = *windows.frmRoster;
  EXPECT_EQ(roster.Caption(), "Make a grade roster");

  // The wizard opens with the flag cleared and the menu hidden.
  bool hidden_at_wizard = false;
  windows.operations.show_roster_wizard = [&] {
    hidden_at_wizard = !host.IsShown("frmRoster");
    EXPECT_FALSE(course.bMakingRoster);
  };
  roster.Show();
  course.bMakingRoster = true;
  roster.cmdMakeLecture.Click();
  EXPECT_TRUE(hidden_at_wizard);

  // A wizard that cannot open: the failure box, and the roster menu again.
  windows.operations.show_roster_wizard = [] {
    throw office::Error(office::err::kPathNotFound, "Path not found");
  };
  host.ExpectMsgBox(ui::vbOK);
  roster.Show();
  roster.cmdMakeLecture.Click();
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt, "error #: 76\rError: Path not found");
  EXPECT_EQ(host.Boxes()[0].title, "Corvane: warning from cmdMakeLecture");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_TRUE(host.IsShown("frmRoster"));

  // Quit leads to the main menu, not to the course menu.
  roster.cmdQuit.Click();
  EXPECT_FALSE(host.IsShown("frmRoster"));
  EXPECT_FALSE(host.IsShown("frmRSMain"));
  EXPECT_EQ(main_menu_shown, 1);
}

TEST_F(CourseTool, SetUpLoadShowsTheGradesFolderAndItsSettings) {
  const std::string grades = Grades("g", "Mk215");
  course.sDirGrades = grades + "/";
  course.sRoster = kRoster;
  frmSetup& setup = *windows.frmSetup;
  EXPECT_EQ(setup.Caption(), "Grade folder setings");
  EXPECT_EQ(setup.OldGradesDir(), grades + "/");
  EXPECT_EQ(setup.dirRoster.Path(), grades);
  EXPECT_EQ(setup.txtLectureFileName.Text(), kRoster);
  EXPECT_EQ(setup.txtUserDocDir.Text(), user_docs);
  EXPECT_EQ(setup.txtLabFileNames.Text(), "<<none set>>");
  EXPECT_FALSE(setup.txtLectureFileName.Enabled());
  EXPECT_TRUE(setup.txtLabFileNames.MultiLine());
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CourseTool, SetUpListFallsBackToTheUserDocumentsFolder) {
  // Unset: the user documents folder, without a word.
  frmSetup& unset = *windows.frmSetup;
  EXPECT_EQ(unset.OldGradesDir(), "");
  EXPECT_EQ(unset.dirRoster.Path(), user_docs);
  EXPECT_TRUE(host.Boxes().empty());
  unset.cmdCancel.Click();

  // A folder that is gone: the teacher is told which folder the list shows instead.
  course.sDirGrades = dir.File("gone") + "/";
  host.ExpectMsgBox(ui::vbOK, "does not exist");
  EXPECT_EQ(windows.frmSetup->dirRoster.Path(), user_docs);
  EXPECT_EQ(windows.frmSetup->OldGradesDir(), dir.File("gone") + "/");
}

TEST_F(CourseTool, RefreshWithoutSettingsChangesNothing) {
  const std::string grades = Grades("g", "Mk215");
  course.sDirGrades = grades + "/";
  course.sRoster = kRoster;
  fs::create_directories(dir.File("empty"));
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(dir.File("empty"));
  host.ExpectMsgBox(ui::vbOK);
  setup.cmdSave.Click();
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt, "Could not find any Grade settings in this folder:\r\n" +
                                        dir.File("empty") +
                                        "/Rostellan01.ini\r\n\r\nSelect another folder or Return.");
  EXPECT_EQ(host.Boxes()[0].title, "Corvane");
  EXPECT_EQ(course.sDirGrades, grades + "/");
  EXPECT_EQ(setup.dirRoster.Path(), dir.File("empty"));
  EXPECT_FALSE(windows.frmRSMain.Loaded());
}

TEST_F(CourseTool, RefreshMovesToTheFolderTheSettingsName) {
  const std::string real = Grades("real", "Mk215 Finance");
  const std::string copy = Grades("copy", "Mk215 Finance", real);
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(copy);
  host.ExpectMsgBox(ui::vbOK);
  setup.cmdSave.Click();
  EXPECT_EQ(course.sDirGrades, real + "/");
  EXPECT_EQ(setup.dirRoster.Path(), real);
  EXPECT_EQ(setup.txtLectureFileName.Text(), kRoster);
  EXPECT_EQ(setup.txtUserDocDir.Text(), real + "/docs/");
  // The course menu was loaded for its caption, which then names the active folder.
  EXPECT_TRUE(windows.frmRSMain.Loaded());
  EXPECT_FALSE(host.IsShown("frmRSMain"));
  EXPECT_EQ(windows.frmRSMain->Caption(), "Active Grades folder =    " + real + "/");
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "OK.\r\n\r\nThe active grades folder is now set to " + real + "/");
  EXPECT_EQ(host.Boxes()[0].title, "OK");
  EXPECT_FALSE(fs::exists(user_docs + "/Rostellan01.ini"));
}

// A settings file that stops the reading halfway (a label line without its colon) is not taken
// half read: after the load's box, which names the line, the course stays where it was.
TEST_F(CourseTool, RefreshOnASettingsFileThatCannotBeReadWholeKeepsTheCourse) {
  const std::string first = Grades("first", "Mk215");
  course.sDirGrades = first + "/";
  host.ExpectMsgBox(ui::vbOK, "OK.");
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(first);
  setup.cmdSave.Click();
  const CourseState before = course;
  const std::string docs_before = sUserDocDir;
  const std::string caption = windows.frmRSMain->Caption();

  const std::string bad = dir.File("bad");
  fs::create_directories(bad);
  std::ofstream(bad + "/Rostellan01.ini", std::ios::binary)
      << "ROSTER:" << kRoster << "\r\nDIRGRADES::" << bad << "/\r\nDIRDOCS::" << bad
      << "/\r\n%2\r\n1:a\r\nb\r\n";
  std::ofstream(bad + "/" + kRoster) << "roster";
  setup.dirRoster.SetPath(bad);
  host.ExpectMsgBox(ui::vbOK, "Line 6 of " + bad + "/Rostellan01.ini reads:\r\nb\r\n");
  setup.cmdSave.Click();

  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[1].title, "Corvane: warning from RSModule");
  EXPECT_EQ(course, before);
  EXPECT_EQ(sUserDocDir, docs_before);
  EXPECT_EQ(windows.frmRSMain->Caption(), caption);
  EXPECT_EQ(setup.txtUserDocDir.Text(), docs_before);
  // "Return" then asks nothing: the active folder is still the first.
  setup.cmdCancel.Click();
  EXPECT_EQ(host.Boxes().size(), 2u);
}

TEST_F(CourseTool, RefreshToAFolderThatIsGoneEndsSilently) {
  const std::string copy = Grades("copy", "Mk215", dir.File("gone"));
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(copy);
  host.ExpectMsgBox(ui::vbOK, "There is no file with name");  // the load's own roster check
  setup.cmdSave.Click();
  EXPECT_EQ(course.sDirGrades, dir.File("gone") + "/");
  EXPECT_EQ(setup.dirRoster.Path(), copy);
  EXPECT_EQ(host.Boxes().size(), 1u);
}

// "Return": when it asks to make the grades folder the default, what it copies, and where it
// goes.
TEST_F(CourseTool, ReturnAsksOnlyForANewFolderOtherThanTheUserDocuments) {
  const std::string first = Grades("first", "Mk215");
  const std::string other = Grades("other", "Mk300 Options");
  Grades("UserDocuments", "Mk100 Basics");  // the user documents folder as a grades folder
  const std::string default_copy = user_docs + "/Rostellan01.ini";
  const std::string basics = TempDir::ReadFile(default_copy);
  struct Case {
    const char* what;
    std::string choose;  // "" : Return right after opening
    bool asks;
  };
  const std::vector<Case> cases = {
      {"right after opening", "", false},
      {"after refreshing the active folder", first, false},
      {"on the user documents folder", user_docs, false},
      {"on another folder", other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    course.sDirGrades = first + "/";
    frmSetup& setup = *windows.frmSetup;
    if (!c.choose.empty()) {
      setup.dirRoster.SetPath(c.choose);
      host.ExpectMsgBox(ui::vbOK, "OK.");
      setup.cmdSave.Click();
    }
    const std::size_t boxes = host.Boxes().size();
    if (c.asks) host.ExpectMsgBox(ui::vbNo);
    setup.cmdCancel.Click();
    ASSERT_EQ(host.Boxes().size(), boxes + (c.asks ? 1 : 0));
    EXPECT_EQ(TempDir::ReadFile(default_copy), basics);
    EXPECT_FALSE(windows.frmSetup.Loaded());
    EXPECT_TRUE(host.IsShown("frmRSMain"));  // a default copy exists
    windows.frmRSMain->Hide();
  }
  const ui::testing::BoxRecord& question = host.Boxes().back();
  EXPECT_EQ(question.title, "Working a lot with this course???");
  EXPECT_EQ(question.buttons, ui::vbYesNo);
  EXPECT_EQ(question.prompt,
            "The grade settings for \r\nMk300 Options\r\n\r\nare saved in folder:\r\n" + other +
                "/\r\n\r\nDo you want to set that folder as the default everytime you run "
                "Rostellan. The default can be changed later.\r\n\r\nClick YES to make this "
                "folder the default.\r\n\r\nClick NO to don't change the default. If you click NO "
                "then work with the grades in this folder this session but next session the "
                "default reverts.");
}

TEST_F(CourseTool, ReturnOnALinkToTheUserDocumentsFolderAsksNothing) {
  course.sDirGrades = Grades("first", "Mk215") + "/";
  const std::string link = dir.File("link");
  fs::create_directory_symlink(user_docs, link);
  Grades("UserDocuments", "Mk100 Basics", link);
  const std::string default_copy = TempDir::ReadFile(user_docs + "/Rostellan01.ini");
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(link);
  host.ExpectMsgBox(ui::vbOK, "OK.");
  setup.cmdSave.Click();
  EXPECT_EQ(course.sDirGrades, link + "/");
  setup.cmdCancel.Click();
  EXPECT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(TempDir::ReadFile(user_docs + "/Rostellan01.ini"), default_copy);
  EXPECT_TRUE(host.IsShown("frmRSMain"));
}

TEST_F(CourseTool, ReturnWithYesWritesTheDefaultCopyAndOpensTheCourseMenu) {
  const std::string grades = Grades("g", "Mk215");
  frmSetup& setup = *windows.frmSetup;
  setup.dirRoster.SetPath(grades);
  host.ExpectMsgBox(ui::vbOK, "OK.");
  setup.cmdSave.Click();

  // Without a default copy "Return" leads to the main menu, even after a folder was loaded.
  host.ExpectMsgBox(ui::vbNo, "as the default everytime");
  setup.cmdCancel.Click();
  EXPECT_EQ(main_menu_shown, 1);
  EXPECT_FALSE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(fs::exists(user_docs + "/Rostellan01.ini"));

  // Opened on the user documents folder, the set-up asks again for the grades folder; Yes
  // copies its settings file over the default copy.
  course.sDirGrades = user_docs;
  frmSetup& again = *windows.frmSetup;
  again.dirRoster.SetPath(grades);
  host.ExpectMsgBox(ui::vbOK, "OK.");
  again.cmdSave.Click();
  host.ExpectMsgBox(ui::vbYes, "as the default everytime");
  again.cmdCancel.Click();
  EXPECT_EQ(TempDir::ReadFile(user_docs + "/Rostellan01.ini"),
            TempDir::ReadFile(grades + "/Rostellan01.ini"));
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(main_menu_shown, 1);
}

TEST_F(CourseTool, TransferWindowKeepsTheExamNumberInRange) {
  const std::string grades = Grades("g", "Mk215");
  course.sDirGrades = grades + "/";
  frmRSMain& menu = *windows.frmRSMain;
  menu.Show();
  menu.cmdImportAnalyzer.Click();
  frmTransferExamData& transfer = *windows.frmTransferExamData;
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_FALSE(host.IsShown("frmRSMain"));
  EXPECT_EQ(transfer.Caption(), grades + "/ = GradesFolder");
  EXPECT_EQ(transfer.vscrExamNum.Value(), 4);
  EXPECT_EQ(transfer.txtExamNum.Text(), "1");
  EXPECT_EQ(transfer.txtExamNum.TextAlignment(), ui::Alignment::kCenter);
  EXPECT_EQ(transfer.txtExamNum.ToolTipText(), "Select exam number for procedures a-to-d");
  ASSERT_EQ(transfer.lstRosterFunction.ListCount(), 5);
  EXPECT_EQ(transfer.lstRosterFunction.List(0), "Click function below");
  EXPECT_EQ(transfer.lstRosterFunction.List(4), "Export CourseGrade.csv");
  EXPECT_EQ(transfer.cmdImportWebCT.Caption(), "f.  Import eExam and eQuiz scores");

  // The up arrow lowers the value and counts the exam up; past 4 the range message and exam 1.
  const auto up = [&] { transfer.vscrExamNum.SetValue(transfer.vscrExamNum.Value() - 1); };
  const auto down = [&] { transfer.vscrExamNum.SetValue(transfer.vscrExamNum.Value() + 1); };
  up();
  EXPECT_EQ(transfer.txtExamNum.Text(), "2");
  down();
  std::vector<std::string> seen;
  host.ExpectMsgBox(ui::vbOK, "The legitimate range is 1 to 4!");
  for (int step = 0; step < 4; ++step) {
    up();
    seen.push_back(transfer.txtExamNum.Text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "4", "1"}));
  EXPECT_EQ(transfer.vscrExamNum.Value(), 4);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "For your information...");
  host.ExpectMsgBox(ui::vbOK, "The legitimate range is 1 to 4!");
  down();
  EXPECT_EQ(transfer.txtExamNum.Text(), "1");
  EXPECT_EQ(transfer.vscrExamNum.Value(), 4);

  // A typed number is the transfers' to judge.
  transfer.txtExamNum.SetText("7");
  EXPECT_EQ(transfer.txtExamNum.Text(), "7");

  // Back to the course menu and in again: the number stays, the caption names today's folder.
  up();
  up();
  transfer.cmdCancel.Click();
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  course.sDirGrades = dir.File("elsewhere/");
  menu.cmdImportAnalyzer.Click();
  EXPECT_EQ(transfer.txtExamNum.Text(), "3");
  EXPECT_EQ(transfer.Caption(), dir.File("elsewhere/") + " = GradesFolder");
  EXPECT_EQ(host.Boxes().size(), 2u);
}

}  // namespace
}  // namespace course
