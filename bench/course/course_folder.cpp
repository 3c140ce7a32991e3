/*
 * Lays out a benchmark course in a temporary root: a grades folder and a templates folder filled
 * by the tools at construction, so Roster and Analyzer can open their templates only after that.
 * Class lists, rosters and analyzers are written cell by cell through the Excel object model.
 * Rosters and analyzers grow a template's two-row block to the class size under manual calculation
 * and recalculate once before saving. Scan files are plain text lines. Keep and Restore snapshot
 * the grades folder, and OperationRun builds a fresh course context over a scripted host for each
 * run.
 */
#include "course_folder.h"

#include <filesystem>

#include "course_templates.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "term_fixtures.h"

namespace bench {

namespace fs = std::filesystem;
namespace xl = office::excel;

namespace {

// Opens a laid template and grows its two-row block, whose second row is `second_row`, to
// `rows` rows at once: the setup's own, not what the operations measured do. The instance
// calculates by hand until the block is filled (see Calculated): a large class's cells, each
// written with the template's formulas recalculated, would take minutes.
xl::Workbook GrownTemplate(xl::Application& excel, const std::string& path, int second_row,
                           int rows) {
  // Set on the instance before the workbook opens, and it stays manual until Calculated switches
  // it back.
  excel.Calculation(xl::kCalculationManual);
  auto book = excel.Workbooks().Open(path);
  // A block of two rows or fewer is left as the template has it.
  if (rows > 2) {
    // E.g. second_row 9 and 5 rows: last is 11, rows 9:11 are inserted above the old second row
    // (now 12), and FillDown of 8:11 copies row 8's formulas into them, giving rows 8 to 12.
    const std::string last = std::to_string(second_row + rows - 3);
    excel.Rows(std::to_string(second_row) + ":" + last).Insert(xl::kShiftDown);
    excel.Rows(std::to_string(second_row - 1) + ":" + last).FillDown();
  }
  return book;
}

std::string Answers(int seed, int questions) {
  std::string answers;
  // Each answer is a digit from '1' to '5'; e.g. seed 0 gives '1' then '4' for its first two
  // questions.
  for (int q = 0; q < questions; ++q) answers += char('1' + (seed * 7 + q * 3 + seed / 5) % 5);
  return answers;
}

// Back to automatic calculation, with what was written by hand recalculated.
void Calculated(xl::Application& excel) {
  excel.Calculation(xl::kCalculationAutomatic);
  excel.Calculate();
}

}  // namespace

std::string StudentName(int n) {
  // The offset keeps names at six digits for n below 900000, so their text order matches n.
  return "Name" + std::to_string(100000 + n);
}

std::string StudentNumber(int n) {
  return std::to_string(10000000 + n);
}

CourseFolder::CourseFolder()
    : root_(platform::MakeTempFolder("corvane-course-bench-")),
      grades_(root_ + "/grades"),
      templates_(root_ + "/Rostellan") {
  fs::create_directories(grades_);
  tools::LayCourseTemplates(templates_);
}

CourseFolder::~CourseFolder() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void CourseFolder::Settings(const std::string& roster_type,
                            const std::vector<std::string>& labels) const {
  shell::testing::WriteCourseSettings(grades_, roster_type, labels, kTerm);
}

void CourseFolder::ClassList(const std::string& name, int students) const {
  xl::Application excel;
  auto book = excel.Workbooks().Add();
  auto sheet = excel.ActiveSheet();
  const char* const headings[] = {"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL"};
  for (int c = 0; c < 7; ++c) sheet.Cells(1, c + 1).Value(xl::Value::Text(headings[c]));
  const auto row = [&](int r, int n, const std::string& section) {
    const std::string last = StudentName(n);
    const std::string cells[] = {"Spring 2010",          last,    "F" + last,       "M",
                                 "'" + StudentNumber(n), section, last + "@uni.edu"};
    // Every cell is written as text behind an apostrophe so the workbook keeps it as typed.
    for (int c = 0; c < 7; ++c) sheet.Cells(r, c + 1).Value(xl::Value::Text("'" + cells[c]));
  };
  // Lecture rows in reverse name order, so that the sort has something to do; then the labs,
  // section by section as registrars list them.
  for (int n = 0; n < students; ++n) row(2 + n, students - 1 - n, "001");
  int r = 2 + students;
  // Lab k takes students k, k+4, k+8 and so on; with 10 students, 901 gets 0, 4 and 8, and 904
  // gets 3 and 7, each listed after the lecture rows.
  for (int lab = 0; lab < 4; ++lab) {
    for (int n = lab; n < students; n += 4) row(r++, n, std::to_string(901 + lab));
  }
  book.SaveAs(File(name));
}

void CourseFolder::Roster(int students, const std::vector<std::string>& lab_codes) const {
  std::vector<RosterRow> rows;
  for (int i = 0; i < students; ++i) {
    // Sections cycle 901 to 904 with i, and lab codes cycle through `lab_codes`, which must not be
    // empty.
    rows.push_back({StudentName(i),
                    StudentNumber(i),
                    "L01",
                    "90" + std::to_string(1 + i % 4),
                    lab_codes[static_cast<std::size_t>(i) % lab_codes.size()],
                    "scr" + std::to_string(i),
                    "u" + std::to_string(i),
                    {}});
  }
  Roster(rows);
}

void CourseFolder::Roster(const std::vector<RosterRow>& rows) const {
  xl::Application excel;
  auto book =
      GrownTemplate(excel, templates_ + "/master_roster.xls", 9, static_cast<int>(rows.size()));
  auto sheet = book.Sheets().Item(1);
  bool exams = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RosterRow& s = rows[i];
    const int row = 8 + static_cast<int>(i);
    sheet.Cells(row, 1).Value(xl::Value::Number(static_cast<double>(i + 1)));
    sheet.Cells(row, 4).Value(xl::Value::Text("'" + s.name));
    sheet.Cells(row, 5).Value(xl::Value::Text(s.number));
    sheet.Cells(row, 6).Value(xl::Value::Text(s.lecture));
    sheet.Cells(row, 7).Value(xl::Value::Text(s.section));
    sheet.Cells(row, 8).Value(xl::Value::Text(s.lab_code));
    sheet.Cells(row, 9).Value(xl::Value::Text("'" + s.screen_name));
    sheet.Cells(row, 10).Value(xl::Value::Text("'" + s.user));
    for (std::size_t k = 0; k < s.exams.size(); ++k) {
      // Exams 1 to 4 land in columns 12, 23, 34 and 45, one per 11 columns.
      sheet.Cells(row, 12 + 11 * static_cast<int>(k)).Value(xl::Value::Number(s.exams[k]));
      exams = true;
    }
  }
  // The maxima are written only when some row carried exam points.
  if (exams) {
    for (int exam = 1; exam <= 4; ++exam) {
      auto max_points = book.Names().Item("max_points" + std::to_string(exam)).RefersToRange();
      max_points.Value(xl::Value::Number(100));
      max_points.Offset(1, 0).Value(xl::Value::Number(90));
      max_points.Offset(2, 0).Value(xl::Value::Number(70));
    }
  }
  // Recalculating before SaveAs makes the saved file hold computed values; Close(false) then drops
  // the workbook without saving it again.
  Calculated(excel);
  book.SaveAs(File("roster.xls"));
  book.Close(false);
}

void CourseFolder::Analyzer(const std::string& name, int students,
                            const std::vector<std::string>& labels) const {
  std::vector<AnalyzerRow> rows;
  for (int i = 0; i < students; ++i) {
    // Labels cycle through `labels` with a "1" appended, and names run in reverse so the records
    // start unsorted; e.g. 3 students give Name100002 first.
    rows.push_back({labels[static_cast<std::size_t>(i) % labels.size()] + "1",
                    StudentName(students - 1 - i), StudentNumber(students - 1 - i)});
  }
  Analyzer(name, rows);
}

void CourseFolder::Analyzer(const std::string& name, const std::vector<AnalyzerRow>& rows) const {
  xl::Application excel;
  auto book =
      GrownTemplate(excel, templates_ + "/master_analyzer.xls", 13, static_cast<int>(rows.size()));
  auto raw = book.Sheets().Item("RawData");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The block's second row is 13, so records start at row 12.
    const int row = 12 + static_cast<int>(i);
    raw.Cells(row, 1).Value(xl::Value::Text(rows[i].label));
    // Columns E and G cycle through 30 values (70 to 99, 20 to 49) with the record index.
    raw.Cells(row, 5).Value(xl::Value::Number(70 + static_cast<double>(i % 30)));
    raw.Cells(row, 6).Value(xl::Value::Number(0.5));
    raw.Cells(row, 7).Value(xl::Value::Number(20 + static_cast<double>(i % 30)));
    raw.Cells(row, 8).Value(xl::Value::Text(rows[i].name));
    raw.Cells(row, 9).Value(xl::Value::Text(rows[i].number));
    // The version runs 1 to 4, written as text.
    raw.Cells(row, 10).Value(xl::Value::Text(std::to_string(1 + i % 4)));
  }
  auto max_points = book.Names().Item("max_points").RefersToRange();
  max_points.Value(xl::Value::Number(50));
  max_points.Offset(1, 0).Value(xl::Value::Number(45));
  // The two cells under max_points hold 45 and 35.
  max_points.Offset(2, 0).Value(xl::Value::Number(35));
  Calculated(excel);
  book.SaveAs(File(name));
  book.Close(false);
}

void CourseFolder::ScanFile(const std::string& name, int students, int questions) const {
  const char* const key_codes[] = {"15", "26", "37", "48"};
  std::vector<std::string> lines;
  // The four key lines come before every student line, each with its own code and answers from
  // seeds 100 to 103.
  for (int k = 0; k < 4; ++k) {
    lines.push_back(
        shell::testing::ScanLine("KEY", "scrnamxy", "", key_codes[k], Answers(100 + k, questions)));
  }
  for (int s = 0; s < students; ++s) {
    // Each student's fourth field cycles 1 to 8.
    lines.push_back(shell::testing::ScanLine("Student " + std::to_string(s), "scrnamxy",
                                             StudentNumber(s), std::to_string(1 + s % 8),
                                             Answers(s, questions)));
  }
  platform::WriteTextLines(File(name), lines);
}

void CourseFolder::Keep() const {
  const std::string kept = root_ + "/kept";
  // Clearing the old copy first keeps files from an earlier Keep out of the new one.
  fs::remove_all(kept);
  fs::copy(grades_, kept, fs::copy_options::recursive);
}

void CourseFolder::Restore() const {
  // Removing the whole folder also drops files a run added; Keep must have run before.
  fs::remove_all(grades_);
  fs::copy(root_ + "/kept", grades_, fs::copy_options::recursive);
}

// Members initialize in declaration order and cx_ is declared last, so the host, state, folder,
// progress slot, Excel pointer and tick it refers to exist when it is built.
OperationRun::OperationRun(const CourseFolder& folder)
    : doc_dir_(folder.Grades() + "/"),
      cx_{.host = host_,
          .course = course_,
          .sUserDocDir = doc_dir_,
          .show_main_menu = [] {},
          .show_course_menu = [] {},
          .show_transfer_window = [] {},
          .sDefaultDocDir = folder.Grades(),
          .template_folder = folder.Templates(),
          .frmPercentage = &progress_,
          .xlApp = &xl_app_,
          .nProgressTick = &tick_,
          .start_excel = [] { return std::make_unique<office::excel::Application>(); },
          .launcher = [](const std::string&) { return true; },
          .clock = [] { return std::time_t{1'800'000'000}; },
          .hide_transfer_window = [] {},
          .app_data_folder = folder.Root()} {
  // The trailing slash and "roster.xls" match the folder and name CourseFolder::Roster saves
  // under.
  course_.sDirGrades = folder.Grades() + "/";
  course_.sRoster = "roster.xls";
  course_.sTerm = CourseFolder::kTerm;
}

std::string OperationRun::LastPrompt() const {
  // When the host has shown no box, the prompt is "".
  return host_.Boxes().empty() ? std::string() : host_.Boxes().back().prompt;
}

}  // namespace bench
