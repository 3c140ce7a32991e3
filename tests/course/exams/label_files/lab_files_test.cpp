// The lab workbooks made from a roster grown from the roster template: the questions and their
// cancels, the grouping by instructor code and lab time, the attendance sheets, the copied cells,
// the template's formulas in every row, and the roster left as it was.
#include "course/exams/label_files/lab_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "course/exams/label_files/mail_domain.h"
#include "label_files_fixture.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::RosterStudent;

// The whole second prompt, compared character for character, so the list of codes it shows must
// match the codes given to Course. Here those are ABC, ABD and ABE, the codes of the Cancel test
// that reaches this box.
constexpr const char* kSecondBox =
    "You have requested to create lab rosters.  The current procedure makes one lab roster for "
    "each instructor code listed in file Rostellan.ini.  You may combine several lab sections "
    "into the same roster as long as they may properly be pooled under the same instructor code. "
    " The different instructor codes currently in Rostellan.ini include:\r\n     ABC  ABD  "
    "ABE\r\n\r\nClick OK to make the lab rosters, or CANCEL to exit and improvise.";

// The workbook name joins the code and the term, for example "ABC" gives "lab_ABC_Fall 2026.xls".
// The term matches the fixture's default kTerm, which Course passes on to Settings.
std::string LabFile(const std::string& code) {
  return "lab_" + code + "_Fall 2026.xls";
}

class LabFiles : public testing::LabelRunTest {
 protected:
  // Writes the settings file with the codes as labels, grows the roster from the template, then
  // points the course state at the grades folder. sDirGrades keeps a trailing slash because it is
  // joined directly with file names.
  void Course(const std::vector<std::string>& codes, const std::vector<RosterStudent>& students) {
    folder.Settings("pExam+eBonus+eQuiz+Project+Lab", codes);
    folder.Roster(students);
    course.sDirGrades = folder.Grades() + "/";
    course.sRoster = "roster.xls";
  }
  // The two boxes and the domain answered.
  void Confirm(const std::string& domain = "school.edu") {
    // The host answers in the order the expectations were queued, so these three must stay ahead
    // of any answer a test adds after calling Confirm.
    host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
    host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
    host.ExpectInputBox(domain, "What is the domain of the students' e-mail addresses");
  }
  // The context is rebuilt on every run, so the Excel-start counter and the scripted host carry
  // over between runs. After each run the operation must have released its Excel instance, whether
  // it finished or cancelled.
  void Run() {
    CourseContext cx = Context();
    cmdLabs(cx);
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
  }
  // Compares the displayed text, so numbers are checked as formatted strings such as "50".
  static std::string At(const xl::Worksheet& sheet, const std::string& cell) {
    return sheet.Range(cell).Text();
  }
  // Sheets are indexed from 1, so the loop runs from 1 through Count().
  static std::vector<std::string> SheetNames(const xl::Workbook& book) {
    std::vector<std::string> names;
    for (int s = 1; s <= book.Sheets().Count(); ++s) names.push_back(book.Sheets().Item(s).Name());
    return names;
  }
};

TEST_F(LabFiles, CancelsBeforeExcelOpenOrWriteNothing) {
  Course({"ABC", "ABD", "ABE"}, {{"Abel, Bo", "1001", "ABC10am"}});
  struct Case {
    const char* what;
    std::vector<ui::MsgBoxResult> boxes;
    bool domain_asked;
    const char* end;
  };
  // Cancel on the first box returns to the main menu. Cancel on the second box, or an empty domain
  // answer, returns to the course menu.
  const Case cases[] = {
      {"first box", {ui::vbCancel}, false, "main menu"},
      {"second box", {ui::vbOK, ui::vbCancel}, false, "course menu"},
      {"no domain", {ui::vbOK, ui::vbOK}, true, "course menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the menu record is cleared. The host's boxes accumulate across cases, so `before` marks
    // where this case's boxes begin.
    shown.clear();
    const std::size_t before = host.Boxes().size();
    for (ui::MsgBoxResult answer : c.boxes) host.ExpectMsgBox(answer);
    if (c.domain_asked) host.ExpectInputBox("");
    Run();
    // The number of boxes equals exactly the scripted answers, so nothing past the point of
    // cancelling is asked.
    ASSERT_EQ(host.Boxes().size(), before + c.boxes.size() + (c.domain_asked ? 1 : 0));
    EXPECT_EQ(host.Boxes()[before].title, "Ready to make Section Couriers?");
    EXPECT_EQ(host.Boxes()[before].prompt, "This is pulling from roster.xls");
    EXPECT_EQ(host.Boxes()[before].buttons, ui::vbOKCancel);
    if (c.boxes.size() > 1) {
      EXPECT_EQ(host.Boxes()[before + 1].prompt, kSecondBox);
      EXPECT_EQ(host.Boxes()[before + 1].title, "Ready to make LAB rosters?");
    }
    EXPECT_EQ(shown, std::vector<std::string>{c.end});
    // None of the three cases starts Excel, and, as the checks after the loop show, neither the
    // settings file in the app data folder nor any workbook is written.
    EXPECT_EQ(excel_started, 0);
  }
  EXPECT_FALSE(fs::exists(dir.File(kCourseToolSettingsFile)));
  EXPECT_FALSE(fs::exists(folder.File(LabFile("ABC"))));
}

TEST_F(LabFiles, OneWorkbookPerCodeWithAnAttendanceSheetPerLabTime) {
  // ABC gets Abel and Baker at 10am and Cole at 2pm. Fox's lowercase "abe1pm" still falls under
  // ABE. Evans's XYZ9 matches no listed code and appears in no workbook.
  Course({"ABC", "ABD", "ABE"}, {{"Cole, Di", "1003", "ABC2pm", "cole7", "dc"},
                                 {"Fox, Ed", "1006", "abe1pm", "fox1", "ef"},
                                 {"Baker, Al", "1002", "ABC10am", "", "ab"},
                                 {"Evans, Jo", "1005", "XYZ9", "evans", "je"},
                                 {"Abel, Bo", "1001", "ABC10am", "abel2", "ba"}});
  const std::string roster_before = TempDir::ReadFile(folder.File("roster.xls"));
  Confirm();
  // Only ABC and ABD are scripted. The empty answer for ABD stops further name questions, so ABE,
  // like ABD, keeps its code as the name.
  host.ExpectInputBox("Prof. Ash", "The instructor name for this lab code is ABC.");
  host.ExpectInputBox("", "The instructor name for this lab code is ABD.");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  Run();

  // The boxes are indexed 0 to 5: first box, second box, domain, ABC name, ABD name, and the
  // summary.
  ASSERT_EQ(host.Boxes().size(), 6u) << "no name is asked after a Cancel";
  // Each file in the summary is followed by its count, singular for one: ABC has 3 students, ABD 0
  // and ABE 1. The listed order is the code order from the settings.
  EXPECT_EQ(host.Boxes()[5].prompt, "These lab rosters were written:\r\n" +
                                        folder.File(LabFile("ABC")) + " (3 students)\r\n" +
                                        folder.File(LabFile("ABD")) + " (0 students)\r\n" +
                                        folder.File(LabFile("ABE")) + " (1 student)");
  EXPECT_EQ(host.Boxes()[3].title, "What name to write in the file for ABC?");
  EXPECT_EQ(host.Boxes()[3].default_text, "");
  EXPECT_EQ(host.Boxes()[2].title, "Student mail domain");
  // The domain answer is stored in the app data folder, and the roster stays unchanged byte for
  // byte.
  EXPECT_EQ(ReadStudentMailDomain(dir.Path()), "school.edu");
  EXPECT_EQ(TempDir::ReadFile(folder.File("roster.xls")), roster_before);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_FALSE(ProgressShown());

  {
    auto abc = folder.Open(LabFile("ABC"));
    EXPECT_EQ(SheetNames(abc),
              (std::vector<std::string>{"Quizzes", "Sign-Up 10am", "Sign-Up 2pm"}));
    const auto quizzes = abc.Sheets().Item("Quizzes");
    EXPECT_EQ(At(quizzes, "B1"), "Lab Roster\nFall 2026\nProf. Ash");
    // Sorted by lab code, then name; columns A to F, the e-mail (Y) and the screen name (AB).
    const std::vector<std::vector<std::string>> rows = {
        {"5", "Abel, Bo", "1001", "L01", "ba", "abel2@school.edu"},
        {"3", "Baker, Al", "1002", "L01", "ab", "@school.edu"},
        {"1", "Cole, Di", "1003", "L01", "dc", "cole7@school.edu"}};
    for (int j = 0; j < 3; ++j) {
      const std::string row = std::to_string(11 + j);
      EXPECT_EQ(At(quizzes, "A" + row), rows[j][0]) << row;
      EXPECT_EQ(At(quizzes, "B" + row), rows[j][1]) << row;
      EXPECT_EQ(At(quizzes, "C" + row), rows[j][2]) << row;
      EXPECT_EQ(At(quizzes, "D" + row), rows[j][3]) << row;
      // Column E is only checked as filled, because the roster's value there depends on each
      // student's roster position.
      EXPECT_FALSE(At(quizzes, "E" + row).empty()) << row;
      EXPECT_EQ(At(quizzes, "F" + row), rows[j][4]) << row;
      EXPECT_EQ(At(quizzes, "Y" + row), rows[j][5]) << row;
      EXPECT_EQ(At(quizzes, "AB" + row), rows[j][4]) << row;
    }
    // Three students fill rows 11 to 13, so the template's two-row block has gained one row and
    // the mean row moves to 14.
    EXPECT_EQ(At(quizzes, "B14"), "Class mean");

    const auto ten = abc.Sheets().Item("Sign-Up 10am");
    EXPECT_EQ(At(ten, "A1"), "TEACHER: Prof. Ash       TIME:  10am       DATE:");
    EXPECT_EQ(At(ten, "A3") + "|" + At(ten, "B3") + "|" + At(ten, "A4") + "|" + At(ten, "B4"),
              "1|Abel, Bo|2|Baker, Al");
    EXPECT_EQ(At(ten, "B5"), "");
    // Both sign-up rows of the 10am sheet carry the same border on column C.
    for (const char* cell : {"C3", "C4"}) {
      auto border = ten.Range(cell).Borders(9);
      EXPECT_EQ(border.LineStyle(), 1) << cell;
      EXPECT_EQ(border.Weight(), 2) << cell;
      EXPECT_EQ(border.ColorIndex(), -4105) << cell;
    }
    const auto two = abc.Sheets().Item("Sign-Up 2pm");
    EXPECT_EQ(At(two, "A1"), "TEACHER: Prof. Ash       TIME:  2pm       DATE:");
    // Only one student is at 2pm, so B4 stays empty.
    EXPECT_EQ(At(two, "A3") + "|" + At(two, "B3") + "|" + At(two, "B4"), "1|Cole, Di|");

    // The formulas the lab imports read reach the inserted row.
    quizzes.Range("D2").Value(xl::Value::Number(2));
    // These values go into row 13, the row inserted for the third student. The computed results in
    // G13, H13 and AC13 show that the template's formulas were filled into it.
    quizzes.Range("J13").Value(xl::Value::Number(80));
    quizzes.Range("K13").Value(xl::Value::Number(90));
    quizzes.Range("T13").Value(xl::Value::Number(5));
    quizzes.Range("AE13").Value(xl::Value::Number(10));
    folder.Reader().Calculate();
    EXPECT_EQ(At(quizzes, "G13"), "50");
    EXPECT_EQ(At(quizzes, "H13"), "85");
    EXPECT_EQ(At(quizzes, "AC13"), "10");
  }
  {
    auto abd = folder.Open(LabFile("ABD"));
    // With no students, there is a single sign-up sheet with no time in its name, and row 11 stays
    // empty.
    EXPECT_EQ(SheetNames(abd), (std::vector<std::string>{"Quizzes", "Sign-Up"}));
    EXPECT_EQ(At(abd.Sheets().Item("Quizzes"), "B1"), "Lab Roster\nFall 2026\nABD");
    EXPECT_EQ(At(abd.Sheets().Item("Quizzes"), "C11"), "");
  }
  {
    auto abe = folder.Open(LabFile("ABE"));
    EXPECT_EQ(SheetNames(abe), (std::vector<std::string>{"Quizzes", "Sign-Up 1pm"}));
    EXPECT_EQ(At(abe.Sheets().Item("Quizzes"), "C11"), "1006");
    EXPECT_EQ(At(abe.Sheets().Item("Sign-Up 1pm"), "A1"),
              "TEACHER: ABE       TIME:  1pm       DATE:");
  }
}

TEST_F(LabFiles, InsertsRowsOnlyBeyondTwoStudentsAndNamesTheTimeOneWhenNothingIsLeft) {
  // Counts 1 and 2 fit the template's two rows. Count 3 inserts one row and count 12 inserts ten.
  for (const int count : {1, 2, 3, 12}) {
    SCOPED_TRACE(count);
    std::vector<RosterStudent> students;
    for (int i = 0; i < count; ++i) {
      // The lab code is exactly "ABC" with no time after it, and the user id is empty.
      students.push_back({"S" + std::to_string(10 + i), std::to_string(2000 + i), "ABC", ""});
    }
    Course({"ABC"}, students);
    // Removes the previous pass's workbook so no "already exists" box is asked. On the first pass
    // there is nothing to remove, and remove just returns false.
    fs::remove(folder.File(LabFile("ABC")));
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectInputBox("mail.test");
    host.ExpectInputBox("");
    host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
    const auto showings = [&] {
      return std::count(host.Events().begin(), host.Events().end(), "show frmPercentage");
    };
    const auto before = showings();
    Run();
    auto book = folder.Open(LabFile("ABC"));
    const auto quizzes = book.Sheets().Item("Quizzes");
    // The mean row is 11 plus max(count, 2): 13 for one or two students, 14 for three, 23 for
    // twelve.
    EXPECT_EQ(At(quizzes, "B" + std::to_string(11 + std::max(count, 2))), "Class mean");
    EXPECT_EQ(At(quizzes, "C" + std::to_string(10 + count)), std::to_string(2000 + count - 1));
    EXPECT_EQ(At(quizzes, "Y11"), "@mail.test");
    // With nothing after the code, the only sign-up sheet is named "Sign-Up 1".
    EXPECT_EQ(SheetNames(book), (std::vector<std::string>{"Quizzes", "Sign-Up 1"}));
    // Sign-up numbering starts at row 3, so the last number sits in row 2 + count.
    EXPECT_EQ(At(book.Sheets().Item("Sign-Up 1"), "A" + std::to_string(2 + count)),
              std::to_string(count));
    // Every tenth step of the grouping, the insertions and the transfer shows the progress.
    EXPECT_EQ(showings() - before, count / 10 * 2 + (count - 2) / 10);
    EXPECT_FALSE(ProgressShown());
  }
}

TEST_F(LabFiles, EachLabTimeHasItsOwnSheetEvenWhenTwoTimesReadTheSame) {
  // AB4 holds two students, and AB5 and ab5 hold three together, so the case of a code decides the
  // sheet but not the order.
  Course({"AB"}, {{"Vale", "6", "AB5"},
                  {"Ames", "1", "AB1"},
                  {"Bell", "2", "AB2"},
                  {"Zane", "8", "ab5"},
                  {"Cruz", "3", "AB3"},
                  {"Dorn", "4", "AB4"},
                  {"Yung", "7", "AB5"},
                  {"Ames2", "5", "AB4"}});
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("mail.test");
  host.ExpectInputBox("T");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  Run();
  auto book = folder.Open(LabFile("AB"));
  // AB5 and ab5 sort together, names deciding: Vale, Yung (AB5), Zane (ab5).
  const std::vector<std::pair<std::string, std::string>> sheets = {
      {"Sign-Up 1", "Ames"},       {"Sign-Up 2", "Bell"},      {"Sign-Up 3", "Cruz"},
      {"Sign-Up 4", "Ames2|Dorn"}, {"Sign-Up 5", "Vale|Yung"}, {"Sign-Up 5 (2)", "Zane"}};
  // Seven sheets: Quizzes plus six sign-up sheets. The second sheet for time 5 gets the suffix "
  // (2)".
  ASSERT_EQ(book.Sheets().Count(), 7);
  for (std::size_t t = 0; t < sheets.size(); ++t) {
    const auto sheet = book.Sheets().Item(static_cast<int>(t) + 2);
    EXPECT_EQ(sheet.Name(), sheets[t].first);
    std::string names;
    // Reads names down column B from row 3 until the first empty cell.
    for (int row = 3; !At(sheet, "B" + std::to_string(row)).empty(); ++row) {
      names += (names.empty() ? "" : "|") + At(sheet, "B" + std::to_string(row));
    }
    EXPECT_EQ(names, sheets[t].second) << sheets[t].first;
  }
}

TEST_F(LabFiles, TextsOfTheRosterStayTheSameTextsInTheLabWorkbook) {
  const std::vector<RosterStudent> students = {
      {"=O'BRIEN, Pat", "1001", "ABC10am", "=5+6", "1/2"},
      {"#N/A", "1002", "ABC10am", "007", "=HYPERLINK(\"x\")"},
      {"TRUE", "1003", "ABC10am", "u1", "007"}};
  Course({"ABC"}, students);
  Confirm();
  host.ExpectInputBox("");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  Run();
  ASSERT_EQ(host.Boxes().size(), 5u);
  EXPECT_EQ(host.Boxes().back().prompt.find("not written"), std::string::npos)
      << "every workbook written";
  auto abc = folder.Open(LabFile("ABC"));
  const xl::Range numbers = abc.Names().Item("student_number").RefersToRange();
  for (int j = 1; j <= 3; ++j) {
    const xl::Range number = numbers.Item(j, 1);
    // The lab rows are sorted, so each student is found by number: number minus 1001 indexes the
    // list.
    const RosterStudent& s = students[static_cast<std::size_t>(std::stoi(number.Text()) - 1001)];
    SCOPED_TRACE(s.name);
    for (const auto& [offset, text] :
         {std::pair{-1, s.name}, std::pair{3, s.screen_name}, std::pair{25, s.screen_name},
          std::pair{22, s.user_id + "@school.edu"}}) {
      const xl::Value value = number.Offset(0, offset).Value();
      ASSERT_TRUE(value.IsText()) << offset;
      EXPECT_EQ(value.text(), text);
      // A leading apostrophe in the formula shows the cell holds typed text rather than a formula.
      EXPECT_EQ(number.Offset(0, offset).Formula().front(), '\'') << "no formula";
    }
  }
}

TEST_F(LabFiles, AKeptFileAndAMissingRosterAreSaid) {
  Course({"ABC", "ABD"}, {{"Abel, Bo", "1001", "ABC10am"}, {"Cole, Di", "1003", "ABD2pm"}});
  // A plain file, not a workbook, sits under ABC's name. Answering No keeps it as it is.
  std::ofstream(folder.File(LabFile("ABC"))) << "kept";
  Confirm();
  host.ExpectInputBox("");
  host.ExpectMsgBox(ui::vbNo, "already exists");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were not written:");
  Run();
  // The file and why it was not written.
  EXPECT_TRUE(host.Boxes().back().prompt.starts_with("These lab rosters were not written:\r\n" +
                                                     folder.File(LabFile("ABC")) + " ("));
  EXPECT_NE(host.Boxes().back().prompt.find("not replaced"), std::string::npos);
  // Files that were not written come first, each with its reason. A blank line separates them from
  // the files that were written.
  EXPECT_NE(host.Boxes().back().prompt.find("\r\n\r\nThese lab rosters were written:\r\n" +
                                            folder.File(LabFile("ABD")) + " (1 student)"),
            std::string::npos);
  EXPECT_EQ(TempDir::ReadFile(folder.File(LabFile("ABC"))), "kept");
  EXPECT_TRUE(fs::exists(folder.File(LabFile("ABD"))));
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});

  // Second run: the roster is gone. The first box still names it, and the missing file is reported
  // before the second box.
  fs::remove(folder.File("roster.xls"));
  fs::remove(folder.File(LabFile("ABD")));
  shown.clear();
  // Reset so this run's single Excel start is counted on its own.
  excel_started = 0;
  host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
  host.ExpectMsgBox(ui::vbOK, "There is no file with name");
  host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
  host.ExpectInputBox("school.edu");
  host.ExpectMsgBox(ui::vbOK, "The roster " + folder.File("roster.xls") + " could not be opened");
  Run();
  // Excel is started once for the failed opening of the roster, and no workbook is written.
  EXPECT_EQ(excel_started, 1);
  EXPECT_FALSE(fs::exists(folder.File(LabFile("ABD"))));
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
}

// Yes to replacing a lab workbook whose name is a symbolic link replaces the link itself: neither
// the file a dangling link names nor one a link leads to, outside the grades folder, is written.
TEST_F(LabFiles, ReplacingALinkReplacesTheLinkItself) {
  Course({"ABC", "ABD"}, {{"Abel, Bo", "1001", "ABC10am"}, {"Cole, Di", "1003", "ABD2pm"}});
  const std::string outside = dir.Path() + "/outside";
  fs::create_directory(outside);
  std::ofstream(outside + "/kept.xls") << "kept";
  // ABC's name is a dangling link into the outside folder. ABD's name is a link to an existing
  // outside file.
  fs::create_symlink(outside + "/escaped.xls", folder.File(LabFile("ABC")));
  fs::create_symlink(outside + "/kept.xls", folder.File(LabFile("ABD")));
  Confirm();
  host.ExpectInputBox("");
  host.ExpectMsgBox(ui::vbYes, "already exists");
  host.ExpectMsgBox(ui::vbYes, "already exists");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  Run();
  // symlink_status reports nothing at the dangling link's target, so not even an empty file was
  // created there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/escaped.xls")));
  EXPECT_EQ(TempDir::ReadFile(outside + "/kept.xls"), "kept");
  for (const char* code : {"ABC", "ABD"}) {
    EXPECT_FALSE(fs::is_symlink(folder.File(LabFile(code)))) << code;
    EXPECT_EQ(At(folder.Open(LabFile(code)).Sheets().Item("Quizzes"), "B1"),
              "Lab Roster\nFall 2026\n" + std::string(code))
        << code;
  }
}

}  // namespace
}  // namespace course
