// Range: a rectangle of cells of one sheet, with the members that read and write their values,
// formulas and formats; and Font, the font members of a range.
#pragma once

#include <string>

#include "office/excel/calc/value.h"
#include "office/excel/object_model/format_objects.h"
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

  // ---- The rest of the font (range_formats.cpp) ----
  // The getters read the first cell; the setters set every cell of the range (for whole rows
  // and columns, their format and that of their cells) and throw office::Error 1004 for a value
  // the member does not take, or for more than 1,000,000 cells that are not whole rows or
  // columns.
  std::string Name() const;
  void Name(const std::string& name);
  // In points, 1 to 409.
  double Size() const;
  void Size(double points);
  // xlUnderlineStyleNone (-4142), Single (2), Double (-4119), SingleAccounting (4) or
  // DoubleAccounting (5).
  int Underline() const;
  void Underline(int style);
  bool Strikethrough() const;
  void Strikethrough(bool on);
  // Setting one of Superscript and Subscript on sets the other off.
  bool Superscript() const;
  void Superscript(bool on);
  bool Subscript() const;
  void Subscript(bool on);
  bool OutlineFont() const;
  void OutlineFont(bool on);
  bool Shadow() const;
  void Shadow(bool on);
  // 1 to 56 of the palette or xlColorIndexAutomatic (-4105; xlColorIndexNone counts as it).
  int ColorIndex() const;
  void ColorIndex(int index);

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

  // ---- Cell formats (range_formats.cpp) ----
  // The getters read the first cell; the setters set every cell of the range (for whole rows
  // and columns, their format and that of their cells) and throw office::Error 1004 for a value
  // the member does not take, or for more than 1,000,000 cells that are not whole rows or
  // columns. Excel's constants throughout.
  // xlGeneral (1), xlLeft, xlCenter, xlRight, xlFill, xlJustify, xlCenterAcrossSelection,
  // xlDistributed.
  int HorizontalAlignment() const;
  void HorizontalAlignment(int alignment);
  // xlTop, xlCenter, xlBottom (-4107), xlJustify, xlDistributed.
  int VerticalAlignment() const;
  void VerticalAlignment(int alignment);
  bool WrapText() const;
  void WrapText(bool wrap);
  // Degrees from -90 to 90 or xlHorizontal (-4128, 0 degrees), xlUpward (90), xlDownward (-90),
  // xlVertical (stacked letters); read as those constants where there is one.
  int Orientation() const;
  void Orientation(int orientation);
  // Kept while the workbook is open; the file format has no place for it.
  bool AddIndent() const;
  void AddIndent(bool on);
  // 0 to 250.
  int IndentLevel() const;
  void IndentLevel(int level);
  bool ShrinkToFit() const;
  void ShrinkToFit(bool on);
  // xlContext (-5002), xlLTR (-5003) or xlRTL (-5004).
  int ReadingOrder() const;
  void ReadingOrder(int order);
  // Whether every cell of the range lies in a merged area. Setting true merges the range as
  // Merge does; false splits every merged area that meets the range.
  bool MergeCells() const;
  void MergeCells(bool merge);
  // Merges the range into one cell: merged areas that meet it are split first, and the cells
  // other than the first lose their contents (their formats stay). A single cell is left alone.
  // Throws office::Error 1004 when the range holds part of an array formula.
  void Merge();
  // Borders(xlEdgeBottom), the only edge the program draws. Throws office::Error 1004 for
  // another index.
  excel::Border Borders(int index) const;
  excel::Interior Interior() const;
  // Fits the height of whole rows to their contents: the rows lose the heights set for them.
  // Throws office::Error 1004 for a range that is not whole rows.
  void AutoFit();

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
