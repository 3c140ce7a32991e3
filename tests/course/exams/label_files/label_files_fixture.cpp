/*
 * Builds a temporary grades folder beside the laid course templates and fills it with Excel
 * workbooks for the label tests. The roster and the analyzer are opened from their templates and
 * grown by GrownTemplate before their rows are written. The extra-credit file is built from a new
 * workbook. The lab workbooks come from running cmdLabs itself with its own scripted host. Each
 * writer opens and drops its own Application. Open and OpenAsSaved instead keep theirs in reader_,
 * so Reader() refers to the instance of the last opened workbook. LabelRunTest wires menus,
 * templates and a counting Excel start into the context.
 */
#include "label_files_fixture.h"

#include <filesystem>

#include "course/exams/label_files/lab_files.h"
#include "course_templates.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "term_fixtures.h"
#include "ui/testing/scripted_host.h"

namespace course::testing {

namespace fs = std::filesystem;
namespace xl = office::excel;

namespace {

// The shift passed to Insert so the rows below move down.
constexpr int kShiftDown = -4121;

// Opens a laid template and grows its two-row block to `rows` rows as the operations do.
xl::Workbook GrownTemplate(xl::Application& excel, const std::string& path, int second_row,
                           int rows) {
  auto book = excel.Workbooks().Open(path);
  // Starts at 2 because the template already has two rows. For 0, 1 or 2 rows nothing is inserted;
  // for 12 rows, ten are inserted.
  for (int n = 2; n < rows; ++n) {
    excel.Rows(second_row).Select();
    // Inserting at the second row leaves that row selected. FillDown then copies the first data
    // row into it, so the template's formulas reach every new row.
    excel.Selection().Insert(kShiftDown);
    excel.Selection().FillDown();
  }
  return book;
}

}  // namespace

LabelFolder::LabelFolder(const std::string& root)
    : grades_(root + "/grades"), templates_(root + "/Rostellan") {
  // Creates the grades folder and lays fresh templates for each fixture. Both folders sit under
  // the given root.
  fs::create_directories(grades_);
  tools::LayCourseTemplates(templates_);
}

void LabelFolder::Settings(const std::string& roster_type, const std::vector<std::string>& labels,
                           const std::string& term) const {
  shell::testing::WriteCourseSettings(grades_, roster_type, labels, term);
}

void LabelFolder::Roster(const std::vector<RosterStudent>& students) const {
  xl::Application excel;
  // Row 9 is the second of the template's two rows starting at row 8, so the block grows to one
  // row per student.
  auto book =
      GrownTemplate(excel, templates_ + "/master_roster.xls", 9, static_cast<int>(students.size()));
  auto sheet = book.Sheets().Item(1);
  for (std::size_t i = 0; i < students.size(); ++i) {
    const int row = 8 + static_cast<int>(i);
    const RosterStudent& s = students[i];
    // Column A gets the 1-based position in the list, which the lab workbook later shows as each
    // student's column A.
    sheet.Cells(row, 1).Value(xl::Value::Number(static_cast<double>(i + 1)));
    // Texts as the roster build writes them: kept as text whatever they look like.
    sheet.Cells(row, 4).Value(xl::Value::Text("'" + s.name));
    sheet.Cells(row, 5).Value(xl::Value::Text(s.number));
    sheet.Cells(row, 6).Value(xl::Value::Text("L01"));
    // Cycles "B00", "B01", "B02" by position.
    sheet.Cells(row, 7).Value(xl::Value::Text("B0" + std::to_string(i % 3)));
    sheet.Cells(row, 8).Value(xl::Value::Text(s.lab_code));
    sheet.Cells(row, 9).Value(xl::Value::Text("'" + s.screen_name));
    sheet.Cells(row, 10).Value(xl::Value::Text("'" + s.user_id));
  }
  // Recalculates before saving, so the saved values match the filled rows. Close(false) drops the
  // workbook without saving it again.
  excel.Calculate();
  book.SaveAs(grades_ + "/roster.xls");
  book.Close(false);
}

void LabelFolder::Analyzer(const std::string& exam,
                           const std::vector<AnalyzerStudent>& rows) const {
  xl::Application excel;
  // Here the data rows start at row 12, so the block is grown at row 13.
  auto book =
      GrownTemplate(excel, templates_ + "/master_analyzer.xls", 13, static_cast<int>(rows.size()));
  auto raw = book.Sheets().Item("RawData");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = 12 + static_cast<int>(i);
    const AnalyzerStudent& s = rows[i];
    raw.Cells(row, 1).Value(xl::Value::Text(s.label_text));
    raw.Cells(row, 3).Value(xl::Value::Text("c" + std::to_string(i)));
    raw.Cells(row, 4).Value(xl::Value::Text("d" + std::to_string(i)));
    raw.Cells(row, 5).Value(xl::Value::Number(70 + static_cast<double>(i)));
    raw.Cells(row, 6).Value(s.raw_fraction);
    raw.Cells(row, 7).Value(xl::Value::Number(s.raw_points));
    raw.Cells(row, 8).Value(xl::Value::Text(s.name));
    raw.Cells(row, 9).Value(xl::Value::Text(s.number));
    // Cycles "1" to "4" by position.
    raw.Cells(row, 10).Value(xl::Value::Text(std::to_string(1 + i % 4)));
  }
  auto max_points = book.Names().Item("max_points").RefersToRange();
  max_points.Value(xl::Value::Number(50));
  // The three cells from max_points downward get 50, 45 and 35. The file name uses kTerm, not the
  // term in the settings.
  max_points.Offset(1, 0).Value(xl::Value::Number(45));
  max_points.Offset(2, 0).Value(xl::Value::Number(35));
  book.SaveAs(grades_ + "/exam" + exam + "_" + kTerm + ".xls");
  book.Close(false);
}

void LabelFolder::ExtraCredit(const std::string& file, const std::vector<CreditRow>& rows) const {
  xl::Application excel;
  auto book = excel.Workbooks().Add();
  auto sheet = book.Sheets().Item(1);
  sheet.Range("B1").Value(xl::Value::Text("Name"));
  sheet.Range("C1").Value(xl::Value::Text("Student number"));
  sheet.Range("E1").Value(xl::Value::Text("Points"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = 2 + static_cast<int>(i);
    sheet.Cells(row, 2).Value(xl::Value::Text("'" + rows[i].name));
    // Text numbers and points get an apostrophe so they stay text; numeric values are written as
    // they are.
    sheet.Cells(row, 3).Value(rows[i].number.IsText() ? xl::Value::Text("'" + rows[i].number.text())
                                                      : rows[i].number);
    sheet.Cells(row, 5).Value(rows[i].points.IsText() ? xl::Value::Text("'" + rows[i].points.text())
                                                      : rows[i].points);
  }
  book.Names().Add("student_number", "='" + sheet.Name() + "'!$C$2:$C$" +
                                         std::to_string(1 + std::max<std::size_t>(rows.size(), 1)));
  book.SaveAs(File(file));
  book.Close(false);
}

void LabelFolder::LabWorkbooks() const {
  // Uses its own scripted host and course state, not the test's, so these answers and Excel starts
  // never reach the test's records.
  ui::testing::ScriptedHost host;
  CourseState course;
  course.sDirGrades = grades_ + "/";
  course.sRoster = "roster.xls";
  std::string doc_dir = grades_ + "/";
  CourseContext cx{.host = host,
                   .course = course,
                   .sUserDocDir = doc_dir,
                   .show_main_menu = [] {},
                   .template_folder = templates_,
                   .start_excel = [] { return std::make_unique<xl::Application>(); },
                   .app_data_folder = grades_};
  host.ExpectMsgBox(ui::vbOK, "This is pulling from");
  host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
  host.ExpectInputBox("school.edu", "What is the domain");
  // One empty name answer is enough, since the operation asks no further names after it, and every
  // workbook keeps its code as the instructor name.
  host.ExpectInputBox("", "The instructor name for this lab code is");
  host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
  cmdLabs(cx);
}

void LabelFolder::SaveWithSheetActive(const std::string& file, const std::string& sheet) const {
  xl::Application excel;
  auto book = excel.Workbooks().Open(File(file));
  // Selecting the sheet makes it the active one before saving in place.
  book.Sheets().Item(sheet).Select();
  book.Save();
  book.Close(false);
}

std::map<std::string, std::string> LabelFolder::Contents(const std::string& file) {
  // Reads through OpenAsSaved, so the cells are not recalculated on opening.
  auto sheet = OpenAsSaved(file).Sheets().Item(1);
  std::map<std::string, std::string> cells;
  // Rows 1 to 80 and columns 1 to 130 cover A1:DZ80. Cells whose formula text is empty are left
  // out of the map.
  for (int row = 1; row <= 80; ++row) {
    for (int column = 1; column <= 130; ++column) {
      std::string formula = sheet.Cells(row, column).Formula();
      if (!formula.empty()) cells[CellKey(row, column)] = std::move(formula);
    }
  }
  return cells;
}

xl::Workbook LabelFolder::Open(const std::string& name) {
  // Replacing reader_ destroys the instance of the previous Open or OpenAsSaved.
  reader_ = std::make_unique<xl::Application>();
  return reader_->Workbooks().Open(File(name));
}

xl::Workbook LabelFolder::OpenAsSaved(const std::string& name) {
  reader_ = std::make_unique<xl::Application>();
  // Manual calculation is set before opening, so the workbook's values are not recomputed on
  // opening.
  reader_->Calculation(xl::kCalculationManual);
  return reader_->Workbooks().Open(File(name));
}

void LabelRunTest::LabCourse(const std::vector<std::string>& labels) {
  folder.Settings("pExam+eBonus+eQuiz+Project+Lab", labels);
  // Dozen() includes a blank thirteenth entry, so the roster grows to 13 rows. Unlike the lab
  // tests' Course, this also sets the term.
  folder.Roster(Dozen());
  course.sDirGrades = folder.Grades() + "/";
  course.sRoster = "roster.xls";
  course.sTerm = LabelFolder::kTerm;
}

std::vector<RosterStudent> Dozen() {
  return {{"Abel, Bo", "1001", "A1"},
          {"Baker, Al", "1002", "B1"},
          {"Cole, Di", "1003", "A1"},
          {"Dunn, Ed", "1004", "B1"},
          {"Evans, Jo", "'1005", "A1"},
          {"Fox, Ed", "1006", "B1"},
          {"Gray, Al", "1007", "A1"},
          {"Hunt, Cy", "1008", "B1"},
          {"Ives, Di", "1002", "A1"},
          {"Jones, Em", "1010", "B1"},
          {"King, Flo", "1011", "A1"},
          {"Lane, Gus", "1012", "B1"},
          {"", "", ""}};
}

}  // namespace course::testing
