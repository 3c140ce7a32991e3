/*
 * Prepares each standings test. The constructor lays the course templates, writes a settings file
 * whose values differ from the in-memory course settings, and points the course at the grades
 * folder. Roster grows the template roster to fit the given students, fills in their inputs,
 * recalculates and saves it as kRoster. Confirm and Keys script, in run order, the boxes before
 * and after the sort key, and Run calls cmdStandings with this fixture's context. Saved,
 * RosterCell and Page read the results back. Each reader Excel is kept in `readers`, so the
 * worksheets Saved returns stay usable after the call.
 */
#include "standings_fixture.h"

#include <filesystem>

#include "course/standings/standings.h"
#include "course_templates.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace course::testing {

namespace fs = std::filesystem;
namespace xl = office::excel;

namespace {

// Column E holds the student numbers; every other roster cell is addressed as an offset from it.
constexpr int kNumberColumn = 5;

}  // namespace

StandingsTest::StandingsTest() {
  fs::create_directories(grades);
  tools::LayCourseTemplates(templates);
  // What the settings file says differs from memory: the header keeps what memory held at the
  // click, the roster type is the standings' own whatever the file says.
  platform::WriteTextLines(
      grades + "/Rostellan01.ini",
      {std::string("ROSTER:") + kRoster, "ROSTERTYPE:pExam+eBonus+pQuiz", "TERM:Fall 2026",
       "COURSE#:Mk215-Fall 2026", "COURSE:Reloaded course", "DIRGRADES::" + grades + "/",
       "DIRDOCS::" + grades + "/", "%1", "1:Courier"});
  course.sDirGrades = grades + "/";
  course.sRoster = kRoster;
  course.sCourse = "Mk215 Finance";
  course.sTerm = "Fall 2026";
  // This roster type differs from both the file's and the "eExam+eQuiz" the tests expect after a
  // run, so a test can see that the command set it.
  course.sRosterType = "pExam+eBonus+eQuiz+Project+Lab";
}

CourseContext StandingsTest::Context() {
  CourseContext cx = ExamOperationTest::Context();
  cx.template_folder = templates;
  // The fixed clock, read in UTC, gives the publication date 1/5/2021 2:30:15 PM and the default
  // page name standings20210105.
  cx.clock = [] { return kJanuaryFifth; };
  return cx;
}

void StandingsTest::Roster(const std::vector<StandingsStudent>& students) {
  xl::Application excel;
  xl::Workbook book = excel.Workbooks().Open(templates + "/master_roster.xls");
  // Inserts students.size() - 2 rows at row 9 and fills each down so it takes the formulas of the
  // row above. Six students get four insertions; zero, one or two students get none.
  for (std::size_t n = 2; n < students.size(); ++n) {
    excel.Rows(9).Select();
    excel.Selection().Insert(-4121);
    excel.Selection().FillDown();
  }
  xl::Worksheet sheet = book.Sheets().Item(1);
  // For each exam, the named max_points cell gets 100 and the two cells below it get 90 and 70.
  for (int exam = 1; exam <= 4; ++exam) {
    xl::Range max_points = book.Names().Item("max_points" + std::to_string(exam)).RefersToRange();
    max_points.Value(xl::Value::Number(100));
    max_points.Offset(1, 0).Value(xl::Value::Number(90));
    max_points.Offset(2, 0).Value(xl::Value::Number(70));
  }
  for (std::size_t i = 0; i < students.size(); ++i) {
    const StandingsStudent& s = students[i];
    const int row = 8 + static_cast<int>(i);
    const auto at = [&](int offset) { return sheet.Cells(row, kNumberColumn + offset); };
    // The number and the lab go in as formulas, so a typed "=1/0" is evaluated and a plain text
    // stays text.
    at(0).Formula(s.number);
    // The leading apostrophe keeps a name such as "0042" as text instead of the number 42.
    at(4).Value(xl::Value::Text("'" + s.screen_name));
    at(3).Formula(s.lab);
    for (int exam = 0; exam < 4; ++exam) {
      // An empty optional leaves the cell empty. Exam raw points sit at +7, +18, +29 and +40.
      if (s.exams[exam]) at(7 + 11 * exam).Value(xl::Value::Number(*s.exams[exam]));
    }
    // Offsets 54, 55 and 56 get lab_quizzes - 1, lab_quizzes and lab_quizzes + 1, so their average
    // is lab_quizzes; 8 gives 7, 8, 9.
    for (int offset = 54; offset <= 56; ++offset)
      at(offset).Value(xl::Value::Number(s.lab_quizzes + offset - 55));
    at(67).Value(xl::Value::Number(s.game_points));
    at(76).Value(xl::Value::Number(s.extra));
  }
  // The formulas are recalculated before saving, so the saved values match the inputs.
  excel.Calculate();
  book.SaveAs(grades + "/" + kRoster);
  // The workbook was just saved under the roster's name, so it is closed without saving again.
  book.Close(false);
}

void StandingsTest::Class() {
  Roster({
      {"7770011", "<script>x</script> & \"y\"", "42", {90, 80, 70, 60}, 8, 50, 1},
      {"7770012", "0042", "B07", {85, 80, 75, 70}, 7, 40, 2},
      {"Lecture B", "not a student", "B08", {99, 99, 99, 99}, 9, 90, 3},
      {"7770014", "dee", "=1/0", {85, 90, 95, 99}, 9, 60, 4},
      {"7770015", "eve", "B09", {70, 95, 65, 88}, 6, 30, 5},
      {"7770016", "fay", "", {std::nullopt, 60, 85, 75}, 5, 20, 6},
  });
}

void StandingsTest::Confirm(const std::string& page) {
  host.ExpectMsgBox(ui::vbYes, "You have requested to generate the class standings");
  host.ExpectInputBox(page, "Enter the filename for the desired standings page.");
}

void StandingsTest::Keys(const std::vector<std::string>& keys, bool edit) {
  for (const std::string& key : keys) host.ExpectInputBox(key, "Enter integer 1,2,3 or 4");
  // Edit Yes also needs the OK of the waiting box, which is scripted only in that case.
  host.ExpectMsgBox(edit ? ui::vbYes : ui::vbNo, "already saved Standings.xls");
  if (edit) host.ExpectMsgBox(ui::vbOK, "DON'T CLICK OK");
}

void StandingsTest::Run() {
  CourseContext cx = Context();
  cmdStandings(cx);
}

xl::Worksheet StandingsTest::Saved(const std::string& file) {
  // A fresh Excel per file keeps one opened workbook from interfering with another.
  readers.push_back(std::make_unique<xl::Application>());
  return readers.back()->Workbooks().Open(grades + "/" + file).Sheets().Item(1);
}

xl::Value StandingsTest::RosterCell(int position, int offset) {
  const xl::Worksheet roster = Saved(kRoster);
  // Position 1 is row 8, the first student row.
  return roster.Cells(7 + position, kNumberColumn + offset).Value();
}

std::string StandingsTest::Page(const std::string& file) const {
  return corvane::testing::TempDir::ReadFile(grades + "/" + file);
}

}  // namespace course::testing
