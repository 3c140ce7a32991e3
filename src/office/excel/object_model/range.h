// Range: a rectangle of cells of one sheet, with the members that read and write their values,
// formulas and formats; Font, the font members of a range; and ForEachCell, the walk over a
// range's cells that these and the format objects use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "office/excel/calc/value.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Worksheet;

// Calls f(address) for every cell of the area, row by row.
template <class F>
void ForEachCell(const Area& a, F&& f) {
  for (int r = a.row0; r <= a.row1; ++r)
    for (int c = a.col0; c <= a.col1; ++c) f(CellAddress{r, c});
}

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
  // A number under a date or time format reads as a date (Value::Date); writing a date stores
  // its serial and gives a cell of the General format a date format.
  excel::Value Value() const;
  void Value(const excel::Value& value);
  // The value with dates as their plain numbers.
  excel::Value Value2() const;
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
  // "'" when the first cell's text was entered after an apostrophe (Value "'0042" stores the
  // text "0042", which Formula gives back as "'0042"), else "".
  std::string PrefixCharacter() const;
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
  // Whether the columns (or rows) are hidden: true when every one of the range is; setting hides
  // or shows them all. Only whole columns (EntireColumn, Worksheet::Columns) and whole rows
  // (EntireRow, Worksheet::Rows) have it: for another range both throw office::Error 1004.
  bool Hidden() const;
  void Hidden(bool hidden);
  int Row() const {
    BookOf();
    return area_.row0 + 1;
  }
  int Column() const {
    BookOf();
    return area_.col0 + 1;
  }

  // ---- Structure, fill, sort, find, copy and paste ----
  // The range a search found nothing in: every member throws office::Error 91.
  static Range Nothing() { return Range(nullptr, 0, Area{}); }
  bool IsNothing() const { return !wb_; }
  // The whole rows the range spans.
  Range EntireRow() const;
  // The range's rows or columns: the same cells, whose Count counts rows or columns.
  Range Rows() const;
  Range Columns() const;
  // Inserts empty cells in place of the range, its cells and those beyond moving down (-4121) or
  // right (-4161); whole rows and columns move as such whatever the shift, and without one a
  // range wider than tall moves down. The new cells take the formats of the cells above (left of)
  // them, whole rows their heights and whole columns their widths. Formulas and names on every
  // sheet follow their cells. While cells are cut (Cut), those cells are inserted here instead:
  // they move, and the gap they leave closes. Throws office::Error 1004 when cells holding
  // something would leave the sheet or an array formula would be split.
  void Insert(std::optional<int> shift = std::nullopt, std::optional<int> copy_origin = 0);
  // Removes the range's cells, those beyond moving up (-4162) or left (-4159), as Insert says;
  // references to removed cells alone become #REF!.
  void Delete(std::optional<int> shift = std::nullopt);
  // Copies the first row over the others (FillDown) or the first column over the others
  // (FillRight): values, formats and formulas, relative references re-based; a range one row
  // (column) deep takes the row above (column left of) it.
  void FillDown();
  void FillRight();
  // Fills `destination`, which holds this range at its start, with copies of it (Type 0, the
  // default fill, copies). Throws office::Error 1004 for another type or a destination that does
  // not start with this range.
  void AutoFill(const Range& destination, int type = 0);
  // Sorts the range's rows by the columns of one or two key cells, 1 ascending or 2 descending,
  // keeping the order of equal rows: numbers, then text without regard to case (with MatchCase,
  // lower case first among equals), then logicals, then errors; empty cells last either way.
  // Header 1 keeps the first row in place; 0 (guess) and 2 sort every row. Formulas move with
  // their rows, re-based as a copy re-bases them. Throws office::Error 1004 for a key outside the
  // range's columns or an orientation other than top to bottom (1).
  void Sort(std::optional<Range> key1 = std::nullopt, int order1 = 1,
            std::optional<Range> key2 = std::nullopt, int order2 = 1, int header = 0,
            int order_custom = 1, bool match_case = false, int orientation = 1,
            int data_option1 = 0, int data_option2 = 0);
  // The first cell after `after` (default: the first cell) whose formula, or text for a constant
  // (LookIn -4123), or shown text (-4163), holds `what` (LookAt 2; 1: is `what`; "*" and "?" are
  // wildcards), searching by rows (SearchOrder 1) or columns (2), next (SearchDirection 1) or
  // previous (2), wrapping round the range; Nothing when no cell matches. The settings are kept
  // for FindNext.
  Range Find(const std::string& what, std::optional<Range> after = std::nullopt,
             int look_in = -4123, int look_at = 2, int search_order = 1, int search_direction = 1,
             bool match_case = false) const;
  // The next cell as the last Find searched, after `after` (default: the first cell).
  Range FindNext(std::optional<Range> after = std::nullopt) const;
  // On the active sheet: a cell of the selection becomes the active cell; any other range
  // becomes the selection. Throws office::Error 1004 elsewhere.
  void Activate();
  // Marks the range as copied (or cut) for Worksheet::Paste, Insert and PasteSpecial and puts the
  // texts its cells show on the clipboard, tab between cells, CR LF after each row.
  void Copy();
  void Cut();
  // Pastes what was copied with its first cell at this range's first cell: everything (-4104, or
  // 13 using the source's theme) or values only (-4163); operation none (-4142) only. Skip
  // blanks leaves the cells under empty ones alone; transpose turns rows into columns. Throws
  // office::Error 1004 when nothing is copied or for another kind of paste or operation.
  void PasteSpecial(int paste = -4104, int operation = -4142, bool skip_blanks = false,
                    bool transpose = false);
  // Empties the cells, keeping their formats. Throws office::Error 1004 for part of an array.
  void ClearContents();
  // Type 11: the last cell of the sheet, at its last used row and last used column (A1 on an
  // empty sheet). Throws office::Error 1004 for another type.
  Range SpecialCells(int type) const;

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
  // Marks every cell's text as entered after an apostrophe, or not; cells already so stay
  // untouched.
  void MarkQuotePrefix(bool on);
  // Whether Count counts cells, rows or columns.
  enum class Counting : std::uint8_t { kCells, kRows, kColumns };
  Range Counted(Counting counting) const;
  // The shift of an insert or removal: true when cells move down or up.
  bool ShiftsRows(std::optional<int> shift, int down, int right) const;
  // Inserts the cells pending as cut in place of this range.
  void InsertCut(bool rows);
  // Copies the rows (columns) `from` over `to`, as FillDown and AutoFill do.
  void FillFrom(const Area& from, const Area& to) const;
  // The cell after (before) `after` that a search with these settings finds, or Nothing.
  Range Search(const FindSettings& settings, const std::optional<Range>& after) const;
  // Marks the range as copied or cut and puts its texts on the clipboard.
  void MarkCopied(bool cut) const;
  // Pastes what was copied or cut here (Worksheet::Paste, PasteSpecial).
  void PasteCopied(bool values_only, bool skip_blanks, bool transpose, bool may_move);
  friend class Worksheet;
  WorkbookPtr wb_;
  SheetId sheet_;
  Area area_;
  Counting counting_ = Counting::kCells;
};

}  // namespace office::excel
