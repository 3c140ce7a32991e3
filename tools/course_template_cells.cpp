/*
 * Shared helpers for the template builders. Cell builds addresses from 1-based column numbers.
 * TemplateBook wraps a new workbook in its own spreadsheet instance, adds sheets, registers
 * workbook-level names and saves. Save must come last, because it closes the workbook. The free
 * functions write one cell of a given sheet as text, a number or a formula.
 */
#include "course_template_cells.h"

#include "office/excel/calc/cell_address.h"
#include "office/excel/object_model/names.h"

namespace tools {

std::string Col(int column) {
  // ColumnLetters is passed the column less one, so column 1 becomes index 0 ("A") and column 27
  // becomes index 26 ("AA").
  return office::excel::ColumnLetters(column - 1);
}

std::string Cell(int column, int row, bool absolute) {
  const std::string dollar = absolute ? "$" : "";
  // The dollar goes before both the letters and the row, so Cell(2, 8, true) gives "$B$8".
  return dollar + Col(column) + dollar + std::to_string(row);
}

// excel_ is declared before book_, so the application exists before book_ is initialised from its
// Workbooks().
TemplateBook::TemplateBook(const std::string& first_sheet) : book_(excel_.Workbooks().Add()) {
  book_.Sheets().Item(1).Name(first_sheet);
}

office::excel::Worksheet TemplateBook::AddSheet(const std::string& name) {
  auto sheets = book_.Sheets();
  // Passing no "before" sheet and the last sheet as "after" appends the new sheet at the end.
  auto sheet = sheets.Add(std::nullopt, sheets.Item(sheets.Count()));
  sheet.Name(name);
  return sheet;
}

void TemplateBook::Name(const std::string& name, const std::string& sheet,
                        const std::string& address) {
  // The sheet name is quoted so that names such as "Sign-Up" parse: ("student_number", "Quizzes",
  // "$C$11:$C$12") becomes "='Quizzes'!$C$11:$C$12".
  book_.Names().Add(name, "='" + sheet + "'!" + address);
}

void TemplateBook::Save(const std::string& path, const std::string& active_sheet) {
  // Recalculating first means the saved file holds current formula results.
  excel_.Calculate();
  auto sheet = Sheet(active_sheet);
  sheet.Select();
  sheet.Range("A1").Select();
  book_.SaveAs(path);
  // If SaveAs throws, Close is skipped.
  book_.Close();
}

void Label(const office::excel::Worksheet& sheet, const std::string& address,
           const std::string& text) {
  sheet.Range(address).Value(office::excel::Value::Text(text));
}

void Number(const office::excel::Worksheet& sheet, const std::string& address, double value) {
  sheet.Range(address).Value(office::excel::Value::Number(value));
}

void Formula(const office::excel::Worksheet& sheet, const std::string& address,
             const std::string& formula) {
  sheet.Range(address).Formula(formula);
}

void Headings(const office::excel::Worksheet& sheet, int row,
              const std::vector<std::pair<int, std::string>>& headings) {
  for (const auto& [column, text] : headings) Label(sheet, Cell(column, row), text);
}

}  // namespace tools
