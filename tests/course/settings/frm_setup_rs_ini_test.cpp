// The new-roster wizard driven as a teacher drives it: the folder lists and the check box, Make
// Roster from the settings file to the hand-over, and every way it ends early.
#include "course/settings/frm_setup_rs_ini.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "class_list_fixture.h"
#include "new_roster_fixture.h"
#include "support/temp_dir.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using office::excel::Value;
using testing::kHeadings;
using testing::Rows;
using testing::Student;

// Titles of the first box of Make Roster and of its question about a default copy of the settings
// file; that question is the ninth box of the full run.
constexpr const char* kTemplateTitle = "Rostellan concatenates all downloaded files";
constexpr const char* kDefaultTitle = "Working a lot with this course???";

// Drives the wizard with a recording roster build: whatever Make Roster hands over is kept in
// handed_over for the tests to inspect.
class WizardTest : public testing::NewRosterTest {
 protected:
  WizardTest() {
    // The build checks that it gets the fixture's course and that Excel is still running, then
    // keeps the hand-over; no other building happens.
    roster_build = [this](const CourseContext& context, RosterHandOver hand_over) {
      EXPECT_EQ(&context.course, &course);
      EXPECT_NE(xl_app, nullptr);
      handed_over = std::move(hand_over);
    };
  }

  // Writes class lists into the grades folder and selects them in the window.
  void SelectClassLists(const std::vector<std::pair<std::string, Rows>>& lists) {
    // Each list is written into the grades folder before selection, because the file list shows
    // only the workbooks present when it is refreshed.
    std::vector<std::string> names;
    for (const auto& [name, rows] : lists) {
      testing::WriteClassList(grades + "/" + name, rows);
      names.push_back(name);
    }
    Select(names);
  }
  // Selects files of the grades folder in the window.
  void Select(const std::vector<std::string>& names) {
    // The grades list is pointed at the folder and the file list refreshed first. Then every entry
    // whose name matches exactly is selected, and a name that is not found is passed over without
    // a word.
    wizard->dirsDirGrades.SetPath(grades);
    wizard->flstMyData.Refresh();
    for (const std::string& name : names) {
      for (int i = 0; i < wizard->flstMyData.ListCount(); ++i) {
        if (wizard->flstMyData.List(i) == name) wizard->flstMyData.SetSelected(i, true);
      }
    }
  }
  // The settings file Make Roster writes into the grades folder, read back whole.
  std::string Settings() const { return TempDir::ReadFile(grades + "/Rostellan01.ini"); }
  // The settings file's first eight lines for this term, course header and number, with the
  // documents folder.
  std::string Head(const std::string& term, const std::string& course_header,
                   const std::string& number, const std::string& docs) const {
    // Only the first blank of the term is dropped in the roster's name: Spring 2010 gives
    // roster-Mk215-Spring2010.xls, while the TERM and COURSE# lines keep the term as typed. Every
    // line ends in CRLF, and both folders end in a slash.
    std::string roster_term = term;
    if (const auto blank = roster_term.find(' '); blank != std::string::npos) {
      roster_term.erase(blank, 1);
    }
    return "#Rostellan created on 12/14/2026  7:05:09 PM\r\nROSTER:roster-" + number + "-" +
           roster_term + ".xls\r\nROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab\r\nTERM:" + term +
           "\r\nCOURSE#:" + number + "-" + term + "\r\nCOURSE:" + course_header +
           "\r\nDIRGRADES::" + grades + "/\r\nDIRDOCS::" + docs + "/\r\n";
  }

  // Empty until a run reaches the hand-over.
  std::optional<RosterHandOver> handed_over;
};

TEST_F(WizardTest, TheWindowAsItOpens) {
  frmSetupRSini& w = *wizard;
  EXPECT_EQ(w.Caption(), "Make new roster");
  EXPECT_EQ(w.BackColor(), 0xFFE0C0u);
  EXPECT_EQ(w.Label1.Caption(), "Type the Semester & Year");
  EXPECT_EQ(w.txtsTerm.Text(), "Spring 2010");
  EXPECT_EQ(w.txtsTerm.TextAlignment(), ui::Alignment::kCenter);
  EXPECT_EQ(w.txtsCourse.Text(), "Mk215 Business Finance");
  EXPECT_EQ(w.txtsCourseNumber.Text(), "Mk215");
  EXPECT_EQ(w.chkSetDirDoc.Value(), ui::vbUnchecked);
  EXPECT_EQ(w.flstMyData.MultiSelection(), ui::MultiSelect::kExtended);
  EXPECT_EQ(w.flstMyData.Pattern(), "*.xls");
  EXPECT_EQ(w.dirsDirGrades.Path(), user_docs);
  EXPECT_EQ(w.flstMyData.Path(), user_docs);
  EXPECT_EQ(w.dirsUserDocDir.Path(), user_docs);
  // Sixteen controls, and the window stays hidden until Show.
  EXPECT_EQ(w.Controls().size(), 16u);
  EXPECT_FALSE(w.Visible());
}

TEST_F(WizardTest, TheFolderListsAndTheCheckBoxSetTheDocumentsFolder) {
  fs::create_directories(dir.File("elsewhere"));
  fs::create_directories(dir.File("grades2"));
  dir.WriteFile("grades/list.xls", "");
  dir.WriteFile("grades/notes.txt", "");
  frmSetupRSini& w = *wizard;
  w.dirsDirGrades.SetPath(grades);
  EXPECT_EQ(w.flstMyData.ListCount(), 1);  // only the workbooks of the grades folder
  EXPECT_EQ(doc_dir, user_docs);

  // Checking the box ties the documents folder to the grades folder and moves the documents list
  // there.
  w.chkSetDirDoc.SetValue(ui::vbChecked);
  EXPECT_EQ(doc_dir, grades);
  EXPECT_EQ(w.dirsUserDocDir.Path(), grades);

  // While the box is checked, moving the documents list brings up a box, and the documents folder
  // keeps its value.
  host.ExpectMsgBox(ui::vbOK, "Unfreeze this folder choice by unchecking the box at left.");
  w.dirsUserDocDir.SetPath(dir.File("elsewhere"));
  EXPECT_EQ(host.Boxes().back().title, "Uncheck the box...");
  EXPECT_EQ(doc_dir, grades);  // frozen, although the list moved
  w.dirsDirGrades.SetPath(dir.File("grades2"));
  EXPECT_EQ(doc_dir, grades);  // the documents folder does not follow the grades list

  // The grayed state changes nothing. Only unchecking releases the folder, which then takes the
  // documents list's current path, elsewhere.
  w.chkSetDirDoc.SetValue(ui::vbGrayed);
  EXPECT_EQ(doc_dir, grades);
  w.chkSetDirDoc.SetValue(ui::vbUnchecked);
  EXPECT_EQ(doc_dir, dir.File("elsewhere"));

  w.Show();
  // Cancel hides the wizard and shows the main menu, the only window this test shows.
  w.cmdCancel.Click();
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(shown, std::vector<std::string>{"frmMain"});
}

TEST_F(WizardTest, MakeRosterWritesTheSettingsCombinesTheListsAndHandsOver) {
  SelectClassLists(
      {{"sec001.xls",
        {kHeadings, Student("Abel", "001"), Student("Baker", "001"), Student("Cole", "001")}},
       {"sec901.xls",
        {kHeadings, Student("Abel", "901"), Student("Baker", "901"), Student("Dunn", "901")}}});
  frmSetupRSini& w = *wizard;
  w.chkSetDirDoc.SetValue(ui::vbChecked);
  w.Show();

  // The boxes come in this order: the input files, the number of lab instructors, five label
  // suffixes, the Section Designer, the default copy, then one question per section. So box 8 is
  // the default copy and box 9 asks about section 001.
  host.ExpectMsgBox(ui::vbOK);  // the input files
  host.ExpectInputBox("5");     // lab instructors
  for (const char* suffix : {"a", "b", "c", "d", "e"}) host.ExpectInputBox(suffix);
  host.ExpectInputBox("eLearner");                    // the Section Designer
  host.ExpectMsgBox(ui::vbYes, "Click YES to make");  // the default copy
  host.ExpectInputBox("lecture", "Here is one.\r\n    001\r\n");
  host.ExpectInputBox("a10am", "Here is one.\r\n    901\r\n");
  w.cmdMakeRoster.Click();

  EXPECT_FALSE(w.Visible());
  const std::string settings = Settings();
  // Five instructors plus the Section Designer give the count %6 and six numbered labels. With the
  // box checked, DIRDOCS is the grades folder.
  EXPECT_EQ(settings, Head("Spring 2010", "Mk215 Business Finance", "Mk215", grades) +
                          "%6\r\n1:a\r\n2:b\r\n3:c\r\n4:d\r\n5:e\r\n6:eLearner\r\n");
  // The Yes to the default copy puts an identical copy in the user documents folder.
  EXPECT_EQ(TempDir::ReadFile(dir.File("UserDocuments/Rostellan01.ini")), settings);

  const auto& boxes = host.Boxes();
  EXPECT_EQ(boxes[0].title, kTemplateTitle);
  EXPECT_EQ(boxes[0].prompt,
            "You have requested to create a new roster.  The current procedure makes one from "
            "these input files:\r\n(a) " +
                dir.File("Corvane/Rostellan/master_roster.xls") +
                "\r\n(b) one or more files downloaded from student services were selected above. "
                "Multiple sections & labs will automatically be combined into one Excel file "
                "with column headings in row 1 or 2. No editings are necessary.\r\n\r\nAfter "
                "these conditions are met, you may later make one or more unique lab rosters."
                "\r\n\r\nYou may combine several sections into the same roster, e.g. -001, -320, "
                "-901, -902 & 909, as long as the grades may properly be pooled together."
                "\r\n\r\n");
  EXPECT_EQ(boxes[0].buttons, ui::vbOKOnly);
  EXPECT_EQ(boxes[8].title, kDefaultTitle);
  // Box 9, the question about section 001, shows how to answer with an example label and lists the
  // suffixes on one line.
  EXPECT_NE(boxes[9].prompt.find("\r\n     a type a10am and click OK."), std::string::npos);
  EXPECT_NE(boxes[9].prompt.find("\r\n     a  b  c  d  e\r\n"), std::string::npos);

  // The course globals as read back from the file.
  EXPECT_TRUE(course.bMakingRoster);
  // These globals come from reading the file back, so both folders carry the trailing slash.
  EXPECT_EQ(course.sDirGrades, grades + "/");
  EXPECT_EQ(doc_dir, grades + "/");
  EXPECT_EQ(course.sCourseNumber, "Mk215-Spring 2010");
  EXPECT_EQ(course.sRoster, "roster-Mk215-Spring2010.xls");
  EXPECT_EQ(course.sLabels, (std::vector<std::string>{"a", "b", "c", "d", "e", "eLearner"}));

  const Rows combined = {kHeadings,
                         Student("Abel", "001"),
                         Student("Baker", "001"),
                         Student("Cole", "001"),
                         Student("Abel", "901"),
                         Student("Baker", "901"),
                         Student("Dunn", "901")};
  EXPECT_EQ(testing::ReadClassList(dir.File("grades/roster-rawSpring 2010.xls")), combined);

  ASSERT_TRUE(handed_over);
  const RosterHandOver& h = *handed_over;
  EXPECT_EQ(h.working_workbook.Name(), "roster-rawSpring 2010.xls");
  // At the hand-over the working workbook is active, it is the only one open, and alerts are on.
  EXPECT_EQ(xl_app->ActiveWorkbook(), h.working_workbook);
  EXPECT_EQ(xl_app->Workbooks().Count(), 1);
  EXPECT_TRUE(xl_app->DisplayAlerts());
  EXPECT_EQ(h.headings.anchor, "A1");
  EXPECT_EQ(std::vector<int>({h.headings.lname, h.headings.fname(), h.headings.mi(), h.headings.id,
                              h.headings.sec, h.headings.email}),
            std::vector<int>({2, 3, 4, 5, 6, 7}));
  // Answering lecture for 001 makes its entry the designer's label followed by the section,
  // eLearner001. Lab section 901 keeps the typed a10am.
  EXPECT_EQ(h.sections, (std::vector<SectionEntry>{{Value::Text("001"), "eLearner001"},
                                                   {Value::Text("901"), "a10am"}}));
  // The three 001 rows are lectures with no ID or section. Each 901 row is a lab whose ID has lost
  // the apostrophe the download put before it, so '9Abel becomes 9Abel.
  const ClassListRow lecture{ClassListRowKind::kLecture, "", ""};
  EXPECT_EQ(h.rows, (std::vector<ClassListRow>{lecture,
                                               lecture,
                                               lecture,
                                               {ClassListRowKind::kLab, "9Abel", "901"},
                                               {ClassListRowKind::kLab, "9Baker", "901"},
                                               {ClassListRowKind::kLab, "9Dunn", "901"}}));
  EXPECT_EQ(h.lecture_count, 3);
  // end_row 7 is the heading row plus six students.
  EXPECT_EQ(h.end_row, 7);
  // No menu is shown when the build takes over.
  EXPECT_TRUE(shown.empty());
}

TEST_F(WizardTest, WithoutTheRosterBuildTheOperationEndsAtTheMainMenuWithExcelQuit) {
  // The grades folder is the user documents folder: no default copy is offered.
  grades = user_docs;
  Rows list = {kHeadings};
  for (int i = 0; i < 12; ++i) list.push_back(Student("S" + std::to_string(i), "001"));
  SelectClassLists({{"list.xls", list}});
  wizard->roster_build = nullptr;
  wizard->Show();
  host.ExpectMsgBox(ui::vbOK);  // the input files
  host.ExpectInputBox("0");     // no labs: every section a lecture, nothing asked
  wizard->cmdMakeRoster.Click();

  // Zero labs still writes one label, Courier, with the count %1.
  EXPECT_EQ(Settings(), Head("Spring 2010", "Mk215 Business Finance", "Mk215", user_docs) +
                            "%1\r\n1:Courier\r\n");
  // Only two boxes: the input files and the lab count.
  EXPECT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(xl_app, nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"frmMain"});
  EXPECT_FALSE(wizard->Visible());
  EXPECT_FALSE(handed_over);
  ASSERT_TRUE(progress.Loaded());  // shown at the tenth row, hidden at the end
  EXPECT_FALSE(progress->Visible());
  // Twelve students were counted, yet the caption stops at 10, so it is set when the tenth row is
  // reached and not after.
  EXPECT_EQ(progress->Caption(), "Counting students in section 001, 10");
}

// Class lists downloaded in the old binary workbook format open only after conversion, which
// takes the converter seconds a run: all of them go through one run, and the progress window
// names them meanwhile.
TEST_F(WizardTest, LegacyClassListsAreConvertedInOneRunWhileTheProgressWindowNamesThem) {
  // The stand-in converter copies each list's workbook from the sources folder and logs the
  // names it was given, then "run".
  const std::string sources = dir.File("sources");
  fs::create_directories(sources);
  const std::string log = dir.File("converter.log");
  // The script takes the value after --convert-to as the new extension and the value after
  // --outdir as the target folder, and it ignores other options. For each file argument it logs
  // the base name and copies the matching .xlsx from the sources folder under that extension. It
  // logs run once, after all arguments.
  const std::string soffice = dir.WriteFile(
      "soffice",
      "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n  case \"$1\" in\n"
      "    --convert-to) ext=$2; shift ;;\n    --outdir) out=$2; shift ;;\n    -*) ;;\n"
      "    *) name=$(basename \"$1\"); echo \"$name\" >> '" +
          log + "'\n       cp '" + sources +
          "'/\"${name%.*}.xlsx\" \"$out/${name%.*}.$ext\" ;;\n  esac\n  shift\ndone\n"
          "echo run >> '" +
          log + "'\n");
  // Owner permissions alone are enough for the script to be executed.
  fs::permissions(soffice, fs::perms::owner_all);
  // The same bytes are written under each list's .xls name. The check after the run shows the file
  // in the grades folder left as it was.
  const std::string legacy = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" +
                             std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16) + " BIFF records";
  Rows combined = {kHeadings};
  std::vector<std::string> names;
  // Nine students: fewer than the ten at which the counting takes the progress window over; the
  // last list with three, so that its heading row goes.
  for (const char* section : {"001", "002", "901", "902"}) {
    // Traced: the combined rows are headings, two students, headings, two, headings, two,
    // headings, three, thirteen rows in all. The last headings fall at row 10, outside the last
    // three rows, so they go. With two students in 902 they would be row 10 of 12 and would stay.
    const std::string initials = section == std::string("902") ? "ABC" : "AB";
    Rows rows = {kHeadings};
    for (const char name : initials) rows.push_back(Student(name + std::string(section), section));
    // The expected combined rows take each list's students without its heading row.
    combined.insert(combined.end(), rows.begin() + 1, rows.end());
    testing::WriteClassList(sources + "/sec" + section + ".xlsx", rows);
    names.push_back("sec" + std::string(section) + ".xls");
    dir.WriteFile("grades/" + names.back(), legacy);
  }
  // Every Excel the wizard starts runs its conversions through the script.
  cx.start_excel = [soffice] {
    auto excel = std::make_unique<office::excel::Application>();
    excel->Conversion().soffice = soffice;
    return excel;
  };
  Select(names);
  host.ExpectMsgBox(ui::vbOK);  // the input files
  host.ExpectInputBox("0");     // no labs: every section a lecture, nothing asked
  host.ExpectMsgBox(ui::vbNo);  // no default copy
  wizard->cmdMakeRoster.Click();

  // All four names come before a single run entry, so the lists reached the converter in one call.
  EXPECT_EQ(TempDir::ReadFile(log), "sec001.xls\nsec002.xls\nsec901.xls\nsec902.xls\nrun\n");
  ASSERT_TRUE(progress.Loaded());
  EXPECT_EQ(progress->Caption(),
            "Converting the class lists sec001.xls, sec002.xls, sec901.xls, sec902.xls, please "
            "wait ......");
  const auto& events = host.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "refresh frmPercentage"), events.end());
  EXPECT_FALSE(progress->Visible());
  EXPECT_EQ(testing::ReadClassList(dir.File("grades/roster-rawSpring 2010.xls")), combined);
  EXPECT_EQ(TempDir::ReadFile(dir.File("grades/sec902.xls")), legacy);
  ASSERT_TRUE(handed_over);
  // Nine lecture rows, one per student, because no labs were given.
  EXPECT_EQ(handed_over->lecture_count, 9);
}

TEST_F(WizardTest, EmptiedBoxesAndTermsWithBlanks) {
  struct Case {
    std::string term, course, number;
    std::string head_term, head_course, head_number;
  };
  // Emptied boxes are written as Spring 2525, with Mk215 for both the course and the number. The
  // second case keeps the blanks of its term in the TERM line.
  const Case cases[] = {
      {"", "", "", "Spring 2525", "Mk215", "Mk215"},
      {"Fall Term 2011", "Fin 3", "Fi3-001", "Fall Term 2011", "Fin 3", "Fi3-001"}};
  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  wizard->roster_build = nullptr;
  for (const Case& c : cases) {
    // Removing the settings file before each case keeps the existing-file warning out of the
    // expected boxes.
    fs::remove(dir.File("grades/Rostellan01.ini"));
    wizard->txtsTerm.SetText(c.term);
    wizard->txtsCourse.SetText(c.course);
    wizard->txtsCourseNumber.SetText(c.number);
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectInputBox("0");
    host.ExpectMsgBox(ui::vbNo, "Click YES to make");
    wizard->cmdMakeRoster.Click();
    EXPECT_EQ(Settings(),
              Head(c.head_term, c.head_course, c.head_number, user_docs) + "%1\r\n1:Courier\r\n");
    // The box keeps what was typed, even when it is empty, though the file holds the fallback.
    EXPECT_EQ(wizard->txtsTerm.Text(), c.term);
  }
  // The last case's roster drops only the term's first blank: Fall Term 2011 gives FallTerm 2011.
  EXPECT_EQ(course.sRoster, "roster-Fi3-001-FallTerm 2011.xls");
  EXPECT_TRUE(course.bMakingRoster);
}

// Cancel anywhere in the lab block writes nothing: the window comes back, the grades folder holds
// no settings file of the cancelled course's, and the next try is not warned about one.
TEST_F(WizardTest, CancelInTheLabBlockLeavesNoSettingsFile) {
  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  // Cancels at the lab count, at the second of two suffixes, and at the Section Designer after one
  // instructor's suffix.
  const std::vector<std::vector<std::string>> answers = {{""}, {"2", "a", ""}, {"1", "a", ""}};
  for (const auto& typed : answers) {
    SCOPED_TRACE(typed.size());
    host.ExpectMsgBox(ui::vbOK);
    for (const std::string& answer : typed) host.ExpectInputBox(answer);
    wizard->cmdMakeRoster.Click();
    EXPECT_FALSE(fs::exists(grades + "/Rostellan01.ini"));
    EXPECT_TRUE(wizard->Visible());
    EXPECT_EQ(xl_app, nullptr);
  }
  // No run warned about an existing settings file, so no cancelled run left one behind.
  for (const ui::testing::BoxRecord& box : host.Boxes())
    EXPECT_NE(box.title, "AVOID DATA MIS-MERGES");
}

TEST_F(WizardTest, AnExistingSettingsFileIsOnlyReplacedAfterTheTeachersOk) {
  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  wizard->roster_build = nullptr;
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("0");
  host.ExpectMsgBox(ui::vbNo, "Click YES to make");
  wizard->cmdMakeRoster.Click();
  // The first run leaves a settings file; shown is cleared so that only the second run's windows
  // count.
  const std::string earlier = Settings();
  shown.clear();

  host.ExpectMsgBox(ui::vbOK);
  // The second run warns right after the input-files box, before any lab question, and Cancel ends
  // it there.
  host.ExpectMsgBox(ui::vbCancel);
  wizard->cmdMakeRoster.Click();
  EXPECT_EQ(host.Boxes().back().title, "AVOID DATA MIS-MERGES");
  EXPECT_EQ(host.Boxes().back().prompt,
            "Grades folder " + grades +
                " already contains a settings file!\r\n\r\nYou are recommended to click Cancel "
                "and clear out unused files from that directory.\r\n\r\nClick OK if you're "
                "certain this directory contains no potential grade contaminant files.");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKCancel);
  // The earlier file is kept, the wizard hides and the main menu returns.
  EXPECT_EQ(Settings(), earlier);
  EXPECT_EQ(shown, std::vector<std::string>{"frmMain"});
  EXPECT_FALSE(wizard->Visible());
}

TEST_F(WizardTest, DocumentsFolderFrozenByTheCheckBoxIsWritten) {
  fs::create_directories(dir.File("elsewhere"));
  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  wizard->roster_build = nullptr;
  // With the box checked, the documents folder stays the grades folder even after the list moves
  // to elsewhere, and DIRDOCS is written with it.
  wizard->chkSetDirDoc.SetValue(ui::vbChecked);
  host.ExpectMsgBox(ui::vbOK, "Unfreeze");
  wizard->dirsUserDocDir.SetPath(dir.File("elsewhere"));
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("0");
  host.ExpectMsgBox(ui::vbNo, "Click YES to make");
  wizard->cmdMakeRoster.Click();
  EXPECT_EQ(Settings(),
            Head("Spring 2010", "Mk215 Business Finance", "Mk215", grades) + "%1\r\n1:Courier\r\n");
}

TEST_F(WizardTest, RefusalsBeforeAnythingIsWritten) {
  // Nothing selected; then a term or number that would put the roster into another folder, or
  // that the settings file would give back cut (the roster then named without its extension).
  wizard->dirsDirGrades.SetPath(grades);
  wizard->Show();
  host.ExpectMsgBox(ui::vbOK, "Please select a classlist file to write into the roster.");
  wizard->cmdMakeRoster.Click();
  EXPECT_EQ(host.Boxes().back().title, "Corvane");

  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  struct Case {
    const char* term;
    const char* number;
    const char* named;
  };
  // A term or number holding a slash, a backslash, a comma or a colon is refused with one box per
  // try, naming the field and the text typed.
  const Case cases[] = {
      {"Spring/2010", "Mk215", "The term \"Spring/2010\""},
      {"..\\Spring", "Mk215", "The term \"..\\Spring\""},
      {"Fall, 2026", "Mk215", "The term \"Fall, 2026\""},
      {"Fall: 2026", "Mk215", "The term \"Fall: 2026\""},
      {"Spring 2010", "../Mk215", "The course number \"../Mk215\""},
      {"Spring 2010", "Mk215,001", "The course number \"Mk215,001\""},
  };
  for (const Case& c : cases) {
    wizard->txtsTerm.SetText(c.term);
    wizard->txtsCourseNumber.SetText(c.number);
    host.ExpectMsgBox(ui::vbOK, c.named);
    wizard->cmdMakeRoster.Click();
  }

  // After every refusal the window stays open, no settings file exists, bMakingRoster stays false
  // and no menu is shown.
  EXPECT_TRUE(wizard->Visible());
  EXPECT_FALSE(fs::exists(dir.File("grades/Rostellan01.ini")));
  EXPECT_FALSE(course.bMakingRoster);
  EXPECT_TRUE(shown.empty());
}

TEST_F(WizardTest, FilesThatCannotBeWrittenStopTheOperationAndNameTheFile) {
  SelectClassLists({{"list.xls", {kHeadings, Student("Abel", "001")}}});
  // The default copy's place is taken by a folder.
  fs::create_directory(dir.File("UserDocuments/Rostellan01.ini"));
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("0");
  host.ExpectMsgBox(ui::vbYes, "Click YES");
  // Yes to the default copy fails because a folder stands at the copy's name. The message names
  // the destination, and the window comes back with Excel not running.
  host.ExpectMsgBox(ui::vbOK, "could not be copied to " + user_docs + "/Rostellan01.ini");
  wizard->cmdMakeRoster.Click();
  EXPECT_TRUE(wizard->Visible());
  EXPECT_EQ(xl_app, nullptr);

  // The settings file's place is taken by a folder.
  fs::remove(dir.File("grades/Rostellan01.ini"));
  // The first try had already written the settings file in the grades folder, so it is removed
  // before a folder takes its place.
  fs::create_directory(dir.File("grades/Rostellan01.ini"));
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("0");
  // This time writing the settings file itself fails, and it is named before the default-copy
  // question comes up.
  host.ExpectMsgBox(ui::vbOK, "The course settings file " + grades + "/Rostellan01.ini");
  wizard->cmdMakeRoster.Click();
  EXPECT_TRUE(wizard->Visible());
  EXPECT_TRUE(fs::is_directory(dir.File("grades/Rostellan01.ini")));
}

TEST_F(WizardTest, ClassListsThatCannotBeUsedEndAtTheCourseMenuWithExcelQuit) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Rows>> lists;
    std::string title, prompt_contains;
  };
  const Case cases[] = {
      {"no EMAIL heading",
       {{"list.xls", {{"TERM", "LNAME", "FNAME", "MI", "ID", "SEC"}, {"Spring 2010", "Abel"}}}},
       "Is the downloaded roster file really ready?",
       "Check your downloaded roster file and make sure these include the column HEADINGS in "
       "row 2\r\nlastname, first, MI (headers = LNAME, FNAME, MI)\r\nlab or lecture section "
       "number (header = SEC)\r\nCWID (header = ID)\r\nuserID (header = EMAIL)\r\n\r\nThese "
       "don't seem to be the headings."},
      {"a wider second list",
       {{"a.xls", {kHeadings, Student("Abel", "001")}},
        {"b.xls", {{"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL", "MORE"}}}},
       "Corvane",
       "The class list " + dir.File("grades/b.xls") + " could not be read into the roster."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The grades folder is emptied for each case, so earlier lists are not listed and the first
    // case's settings file raises no warning in the second.
    for (const auto& entry : fs::directory_iterator(grades)) fs::remove(entry.path());
    shown.clear();
    SelectClassLists(c.lists);
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectInputBox("0");
    // Each case declines the default copy, and the failure box follows.
    host.ExpectMsgBox(ui::vbNo);
    host.ExpectMsgBox(ui::vbOK, c.prompt_contains);
    wizard->cmdMakeRoster.Click();
    EXPECT_EQ(host.Boxes().back().title, c.title);
    EXPECT_EQ(xl_app, nullptr);
    // Both failures end at the course menu with Excel quit, and the settings file written before
    // them stays.
    EXPECT_EQ(shown, std::vector<std::string>{"frmRSMain"});
    EXPECT_TRUE(fs::exists(dir.File("grades/Rostellan01.ini")));
  }
}

}  // namespace
}  // namespace course
