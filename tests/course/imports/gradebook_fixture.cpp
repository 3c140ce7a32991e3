/*
 * Sets up the gradebook import tests' files and reads back what the import wrote. SetUp points the
 * course state at a grades folder. Roster and Download then write the roster workbook and a
 * download in one of three forms. Run calls the import through a context that counts Excel starts.
 * ReadRoster, RosterName and Log give tests the roster's cells, a defined name and the course
 * log's lines to compare. Each helper opens its own Excel application and closes its workbook
 * before returning, so no workbook stays open between steps.
 */
#include "gradebook_fixture.h"

#include <fstream>
#include <sstream>

#include "course/common/cell_text.h"
#include "course/imports/gradebook_import.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"

namespace course::testing {

namespace fs = std::filesystem;
namespace xl = office::excel;

void GradebookTest::SetUp() {
  fs::create_directories(grades);
  // The trailing slash matters: the import and the log path join file names straight onto
  // sDirGrades.
  course.sDirGrades = grades + "/";
  course.sRoster = kRoster;
  course.sRosterType = kLabRosterType;
  course.sTerm = "Fall 2026";
}

// Writes six students in rows 8 to 13, the student_number name over their numbers, and four exam
// date blocks; all_blocks = false leaves out max_points2 so the merge fails when it reaches exam
// 2.
void GradebookTest::Roster(bool all_blocks) {
  xl::Application excel;
  auto book = excel.Workbooks().Add();
  auto sheet = book.Sheets().Item(1);
  sheet.Name("Roster");
  struct Student {
    const char* name;
    double number;
    xl::Value section;
    const char* username;
  };
  const std::vector<Student> students = {
      {"Smith, Alice", 1001, xl::Value::Text("51"), "alice"},  // group 1
      {"Jones, Bob", 1002, xl::Value::Number(901), "bob"},     // group 2
      {"Cruz, Carol", 1003, xl::Value(), "carol"},             // group 0
      {"Dane, Dave", 1004, xl::Value::Text("320"), "dave"},    // group 1
      {"Eng, Erin", 1005, xl::Value::Number(3), "erin"},       // group 3
      {"Fox, Frank", 1006, xl::Value::Number(901), "frank"},   // group 2
  };
  for (std::size_t s = 0; s < students.size(); ++s) {
    // Students start at roster row 8, so student s = 5 (frank) lands in row 13, the last row
    // student_number covers.
    const int row = 8 + static_cast<int>(s);
    sheet.Cells(row, kColA).Value(xl::Value::Number(static_cast<double>(s) + 1));
    sheet.Cells(row, kColC).Formula("=E" + std::to_string(row) + "*2");
    WriteAsText(sheet.Cells(row, kColD), students[s].name);
    sheet.Cells(row, kColE).Value(xl::Value::Number(students[s].number));
    // CopyValue keeps the section's kind: text "51", the number 901 or an empty cell for carol.
    CopyValue(sheet.Cells(row, kColF), students[s].section);
    sheet.Cells(row, kColI).Formula("=MID(E" + std::to_string(row) + ",3,5)");
    WriteAsText(sheet.Cells(row, kColJ), students[s].username);
    sheet.Cells(row, kColBG).Value(xl::Value::Number(40 + static_cast<double>(s)));
    // A value in the last column makes it part of the used range that ReadRoster compares.
    sheet.Cells(row, kLastColumn).Value(xl::Value::Number(1));
  }
  sheet.Cells(9, kColP).Value(xl::Value::Number(22));    // bob's exam 1: a text score keeps it
  sheet.Cells(10, kColAC).Value(xl::Value::Number(11));  // carol's exam 2: an empty one keeps it
  sheet.Cells(13, kColCS).Value(xl::Value::Number(3));   // frank's quiz 1, above the new rows
  book.Names().Add("student_number", "=Roster!$E$8:$E$13");
  // Dates of groups 1 to 3 two columns right of each block's cell, in the three rows below it.
  const std::vector<std::vector<double>> dates = {{kPast, kPast, 0},
                                                  {kFuture, kPast, kFuture},
                                                  {kPast, kFuture, kFuture},
                                                  {kFuture, kFuture, kFuture}};
  for (int k = 1; k <= 4; ++k) {
    // Block k's cell sits at column 4k-2 (B, F, J, N); its dates go two columns right (D, H, L, P)
    // in rows 2 to 4, one row per date group 1 to 3.
    const int column = 4 * k - 2;
    if (all_blocks || k != 2) {
      book.Names().Add("max_points" + std::to_string(k),
                       "=Roster!" + sheet.Cells(1, column).Address());
    }
    for (int j = 1; j <= 3; ++j) {
      // A zero date is skipped, so group 3 of exam 1 keeps an empty cell rather than a 0.
      if (dates[k - 1][j - 1] > 0) {
        sheet.Cells(1 + j, column + 2).Value(xl::Value::Number(dates[k - 1][j - 1]));
      }
    }
  }
  book.SaveAs(RosterPath());
  book.Close(false);
}

// Opens the saved roster, overwrites one cell of the Roster sheet and saves, so a test can vary a
// single student or date after Roster().
void GradebookTest::SetRosterCell(int row, int column, const xl::Value& value) {
  xl::Application excel;
  auto book = excel.Workbooks().Open(RosterPath());
  CopyValue(book.Sheets().Item("Roster").Cells(row, column), value);
  book.Save();
  book.Close(false);
}

// Row 0 holds the headings; each later row is one download record, with "" standing for an empty
// cell.
std::vector<std::vector<std::string>> GradebookTest::Records() {
  // Columns: last, first, username (a decoy), student id, " Username", section, Username, exam 1,
  // exam 2, two others, then quizzes.
  std::vector<std::vector<std::string>> rows = {
      {"Last Name", "First Name", "Username", "Student ID", " Username", "Section", "Username",
       "Exam 1 instructor.download", "Exam 2", "Midterm", "Other", "Quiz 1", "Quiz 2"},
      {"Smith", "Alice", "x1", "1001", "alice", "51", "alice", "80", "70", "1", "1", "9", ""},
      {"Jones", "Bob", "x2", "1002", "bob", "901", "bob", "85", "60", "", "", "", ""},
      {"Cruz", "Carol", "x3", "1003", "carol", "", "carol", "90", "", "", "", "", ""},
      {"Kid", "New", "x4", "777", "newkid", "320", "newkid", "88", "", "", "", "7", ""},
      {"Eng", "Erin", "x5", "1005", "erin", "3", "erin", "", "50", "", "", "", ""},
      {"Fox", "Frank", "x6", "1006", "frank", "901", "frank", "95", "", "", "", "", ""},
      {"Dane", "Dave", "x7", "1004", "dave", "320", "dave", "", "", "", "", "", ""},
      {"User", "Demo", "x8", "9999", "bb_demo_7", "", "bb_demo_7", "", "", "", "", "", ""},
  };
  return rows;
}

void GradebookTest::Download(DownloadForm form,
                             const std::vector<std::vector<std::string>>& records) {
  const std::string path = grades + "/" + File();
  if (form == DownloadForm::kWorkbook) {
    xl::Application excel;
    auto book = excel.Workbooks().Add();
    auto sheet = book.Sheets().Item(1);
    for (std::size_t r = 0; r < records.size(); ++r) {
      for (std::size_t c = 0; c < records[r].size(); ++c) {
        const std::string& text = records[r][c];
        // Empty strings leave the workbook cell empty, while the text forms still write them as
        // empty fields between separators.
        if (text.empty()) continue;
        // The score "85" of bob stays text in the workbook; a text download types it.
        auto cell = sheet.Cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
        if (text == "85") {
          WriteAsText(cell, text);
        } else {
          WriteAsNumberOrText(cell, text);
        }
      }
    }
    book.SaveAs(path);
    book.Close(false);
    return;
  }
  std::string text;
  for (const auto& record : records) {
    // Fields are joined by tabs, and every record, the last included, ends in CRLF.
    for (std::size_t c = 0; c < record.size(); ++c) text += (c ? "\t" : "") + record[c];
    text += "\r\n";
  }
  std::ofstream out(path, std::ios::binary);
  if (form == DownloadForm::kUtf8Text) {
    out << text;
    return;
  }
  // The bytes FF FE mark UTF-16 little-endian; putting a zero after each byte is correct only
  // because every character is ASCII.
  out << "\xFF\xFE";
  for (char ch : text) out << ch << '\0';  // the texts are ASCII
}

GradebookTest::Cells GradebookTest::ReadRoster(std::vector<std::string>* formulas) const {
  xl::Application excel;
  auto book = excel.Workbooks().Open(RosterPath());
  auto sheet = book.Sheets().Item("Roster");
  // One spare row and one spare column make the vector indices match the 1-based sheet rows and
  // columns; index 0 stays empty.
  Cells cells(kLastRow + 1, std::vector<xl::Value>(kLastColumn + 1));
  for (int row = 1; row <= kLastRow; ++row) {
    for (int column = 1; column <= kLastColumn; ++column) {
      cells[row][column] = sheet.Cells(row, column).Value();
      // Formulas go in row by row, so the cell (row, column) is at index (row-1)*kLastColumn +
      // (column-1).
      if (formulas) formulas->push_back(sheet.Cells(row, column).Formula());
    }
  }
  book.Close(false);
  return cells;
}

// Returns the RefersTo text of a workbook name, e.g. "=Roster!$E$8:$E$13" before any rows are
// inserted.
std::string GradebookTest::RosterName(const std::string& name) const {
  xl::Application excel;
  auto book = excel.Workbooks().Open(RosterPath());
  const std::string refers = book.Names().Item(name).RefersTo();
  book.Close(false);
  return refers;
}

// An absent or empty log reads as no lines, which is how tests check that nothing was logged.
std::vector<std::string> GradebookTest::Log() const {
  std::ifstream in(CourseLog::LogPath(grades + "/"), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  std::string text = all.str();
  // Splits on CRLF without adding a line after a final CRLF; two CRLFs in a row give an empty
  // line, and a last line with no CRLF is still kept.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

void GradebookTest::Run() {
  CourseContext cx = Context();
  // The start hook fails if an Excel from an earlier start is still open, so runs that restart
  // Excel must quit the previous one first.
  cx.start_excel = [this] {
    EXPECT_EQ(xl_app, nullptr) << "an earlier Excel still runs";
    ++excel_starts;
    return std::make_unique<xl::Application>();
  };
  cmdImportWebCT(cx);
  EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
  // The import must hide the transfer window first and show it again last, whatever path the run
  // took.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "hide transfer");
  EXPECT_EQ(shown.back(), "transfer window");
}

}  // namespace course::testing
