/*
 * Adds one student row to the roster sheet through the Excel object model. InsertRosterStudent
 * opens the row and fills it down from the row above, then clears each cell that HoldsConstant
 * finds there, so only formulas and formats carry over before the student's own cells are written.
 * RowCells turns a column span into one row's cells, and Text turns a cell value into its string.
 * Every step works on the active sheet and its selection, so the calls must run in this order on
 * the sheet the caller has active.
 */
#include "course/imports/roster_new_student.h"

#include <string>

#include "course/common/cell_text.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/xl_constants.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr int kLastCellType = 11;
// Column spans whose cells in the new row are emptied after the fill-down, each written as
// first:last for RowCells.
constexpr const char* kClearedColumns[] = {"K:L",   "O:R",   "V:W",   "Z:AC", "AG:AH",
                                           "AK:AN", "AR:AS", "AV:AY", "CS:DS"};

std::string Text(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

// Whether the cell holds a constant: a value that no formula gives. A text constant that begins
// with "=" reads back as its own formula text.
bool HoldsConstant(const xl::Range& cell) {
  const xl::Value value = cell.Value();
  if (value.IsEmpty()) return false;
  const std::string formula = cell.Formula();
  // A cell whose formula text does not start with '=' holds a plain value.
  if (!formula.starts_with('=')) return true;
  return value.IsText() && value.text() == formula;
}

// Example: RowCells("CS:DS", 12) gives "CS12:DS12"; the span must hold a colon, as every entry of
// kClearedColumns does.
std::string RowCells(const std::string& columns, int row) {
  const std::size_t colon = columns.find(':');
  const std::string r = std::to_string(row);
  return columns.substr(0, colon) + r + ":" + columns.substr(colon + 1) + r;
}

}  // namespace

void InsertRosterStudent(xl::Application& excel, int rows, const NewStudent& student) {
  // With rows = 30 the last student sits on row 37, so the new row is inserted there and that
  // student moves to row 38.
  const int row = rows + 7;
  const std::string r = std::to_string(row);
  excel.Rows(row).Select();
  excel.Selection().Insert(xl::kShiftDown, 0);
  // The row above is filled over itself and the new row, which copies its formulas and formats one
  // row down.
  excel.Rows(row - 1).Select();
  excel.Selection().AutoFill(excel.Rows(std::to_string(row - 1) + ":" + r), 0);

  // The scan runs as far right as the column of the cell that SpecialCells returns for
  // kLastCellType.
  const int last_column = excel.Cells().SpecialCells(kLastCellType).Column();
  for (int column = 1; column <= last_column; ++column) {
    xl::Range cell = excel.Cells(row, column);
    if (HoldsConstant(cell)) cell.ClearContents();
  }

  excel.Range("A" + r).Select();
  // Column A gets the new count, rows + 1, entered through FormulaR1C1.
  excel.ActiveCell().FormulaR1C1(std::to_string(rows + 1));
  excel.Range("D" + r + ":G" + r).ClearContents();
  excel.Range("I" + r).Formula("=MID(E" + r + ",3,5)");
  CopyValue(excel.Range("J" + r), student.username);
  for (const char* columns : kClearedColumns) excel.Range(RowCells(columns, row)).ClearContents();

  std::string name = Text(student.last_name) + ", " + Text(student.first_name);
  if (name == "User, Demo") name = Text(student.username);
  WriteAsText(excel.Range("D" + r), name);
  // A leading apostrophe is dropped before writing, so "'0123" is written from "0123".
  const bool quoted = student.number.starts_with('\'');
  WriteAsNumberOrText(excel.Range("E" + r), student.number.substr(quoted ? 1 : 0));
  if (!student.section.empty()) WriteAsNumberOrText(excel.Range("F" + r), student.section);
}

}  // namespace course
