// Range: a rectangle of cells of one sheet, with the members that read and write their values,
// formulas and formats; and Font, the font members of a range.
#pragma once

#include <string>

#include "office/excel/calc/value.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Worksheet;

class Font {
 public:
  Font(WorkbookPtr workbook, SheetId sheet, Area area)
      : wb_(std::move(workbook)), sheet_(sheet), area_(area) {}
  // Whether the first cell is bold; setting makes every cell of the range bold or not.
  bool Bold() const;
  void Bold(bool bold);

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
  Area area_;
};

class Range {
 public:
  Range(WorkbookPtr workbook, SheetId sheet, Area area)
      : wb_(std::move(workbook)), sheet_(sheet), area_(area) {}

  // The getters read the first cell; the setters write every cell of the range and throw
  // office::Error 1004 when the range holds part of an array formula (the cells are then
  // unchanged). Members of a range whose workbook was closed throw office::Error 1004.
  excel::Value Value() const;
  void Value(const excel::Value& value);
  // The formula with its "=", or the constant as text ("" for an empty cell).
  std::string Formula() const;
  // Enters a formula or a constant as typed (relative references shift across the range).
  // Throws office::Error 1004 when a formula does not parse; the cells are then unchanged.
  void Formula(const std::string& text);
  std::string FormulaR1C1() const;
  void FormulaR1C1(const std::string& text);
  // The array formula of the first cell with its "=" and without braces (for a cell outside an
  // array formula, what Formula gives).
  std::string FormulaArray() const;
  // Enters one formula over the whole range, calculated as an array; each cell shows the element
  // of the result at its position. A text without "=" is entered as Formula enters it. Throws
  // office::Error 1004 when the formula does not parse; the cells are then unchanged.
  void FormulaArray(const std::string& text);
  // Whether the first cell belongs to an array formula.
  bool HasArray() const;
  // What the first cell shows: its value through its number format.
  std::string Text() const;
  std::string NumberFormat() const;
  // Throws office::Error 1004 for a malformed format code.
  void NumberFormat(const std::string& code);
  // The range moved by rows and columns. Throws office::Error 1004 when it leaves the sheet.
  Range Offset(int rows, int columns) const;
  // The cell at a 1-based row and column counted from the first cell (it may lie outside the
  // range). Throws office::Error 1004 when it leaves the sheet.
  Range Item(int row, int column) const;
  Range Cells(int row, int column) const { return Item(row, column); }
  // The number of cells.
  long long Count() const;
  // "$B$3" or "$A$1:$C$4", without the sheet.
  std::string Address() const;
  // Selects the range on its sheet. Throws office::Error 1004 unless its sheet is the active
  // sheet of the active workbook.
  void Select();
  excel::Font Font() const;
  // The width of the first column in characters of the standard font (the sheet's default width
  // when never set); setting sets every column of the range. Throws office::Error 1004 outside
  // 0..255.
  double ColumnWidth() const;
  void ColumnWidth(double width);
  // The whole columns the range spans.
  Range EntireColumn() const;
  // Whether the columns are hidden: true when every column of the range is; setting hides or
  // shows them all. Only whole columns (EntireColumn, Worksheet::Columns) have it: for another
  // range both throw office::Error 1004.
  bool Hidden() const;
  void Hidden(bool hidden);
  int Row() const { return area_.row0 + 1; }
  int Column() const { return area_.col0 + 1; }

  excel::Worksheet Worksheet() const;
  const Area& CellArea() const { return area_; }
  SheetId SheetIdentity() const { return sheet_; }

 private:
  Book& BookOf() const;
  // The book, for a change to every cell of the range: throws 1004 when the range holds part of
  // an array formula.
  Book& BookToChange() const;
  WorkbookPtr wb_;
  SheetId sheet_;
  Area area_;
};

}  // namespace office::excel
