/*
 * Implements Range and Font over the workbook's Book and the per-sheet layout kept in
 * WorkbookContent (widths, hidden columns, styles, selection). Members pass through BookOf, which
 * rejects a Nothing range, a closed workbook or a removed sheet. Content setters use BookToChange,
 * which also refuses part of an array. Getters read the first cell, and setters walk every cell
 * with ForEachCell. Setters drop rich-text runs and reset the apostrophe mark so that both match
 * the new contents.
 */
#include "office/excel/object_model/range.h"

#include <cmath>

#include "office/excel/calc/failures.h"
#include "office/excel/calc/number_format.h"
#include "office/excel/object_model/worksheet.h"

namespace office::excel {

namespace {

CellAddress First(const Area& a) {
  return CellAddress{a.row0, a.col0};
}

// Cells given a new value or formula lose the runs their text was formatted in.
void DropRichText(WorkbookData& workbook, SheetId sheet, const Area& area) {
  auto layout = workbook.content.layouts.find(sheet);
  if (layout == workbook.content.layouts.end()) return;
  // Rich text is keyed per cell; each entry whose cell lies inside the area is erased.
  std::erase_if(layout->second.rich_text, [&](const auto& entry) {
    const CellAddress at = CellOfKey(entry.first);
    return area.Contains(at.row, at.col);
  });
}

// The format a date written into a General cell takes: the short date, with the time when it
// has one, or the time alone.
std::string DateFormatFor(double serial) {
  // A whole serial gets a date alone and a fraction in [0,1) a time alone; any other fraction gets
  // both. For example, 45000 gives "m/d/yyyy", 0.5 gives "h:mm:ss AM/PM", and 45000.25 gives
  // "m/d/yyyy h:mm".
  const bool whole = serial == std::floor(serial);
  if (whole) return "m/d/yyyy";
  return serial < 1 && serial >= 0 ? "h:mm:ss AM/PM" : "m/d/yyyy h:mm";
}

}  // namespace

Book& Range::BookOf() const {
  if (!wb_) ThrowObjectNotSet();
  wb_->CheckOpen();
  // The range holds only a sheet id, which is checked against the book on each access.
  if (!wb_->book().HasSheet(sheet_)) ThrowExcelFailure("The sheet of the range no longer exists.");
  return wb_->book();
}

Book& Range::BookToChange() const {
  Book& book = BookOf();
  if (book.HoldsPartOfArray(sheet_, area_))
    ThrowExcelFailure("You cannot change part of an array.");
  return book;
}

excel::Value Range::Value() const {
  const Book& book = BookOf();
  excel::Value value = book.GetValue(sheet_, First(area_));
  // Only numbers can read as dates. A number whose cell has a date format comes back as
  // Value::Date, so 45000 under "m/d/yyyy" reads as a date.
  if (!value.IsNumber()) return value;
  // FindSheet cannot fail here because BookOf checked the sheet. A cell with no record returns the
  // number unchanged.
  const Cell* cell = book.FindSheet(sheet_)->Find(area_.row0, area_.col0);
  if (cell && book.FormatAt(cell->format).IsDateFormat()) return excel::Value::Date(value.number());
  return value;
}

excel::Value Range::Value2() const {
  return BookOf().GetValue(sheet_, First(area_));
}

void Range::Value(const excel::Value& value) {
  Book& book = BookToChange();
  // Text is taken as typed, as assigning a string to a cell does ("=A1" enters a formula).
  if (value.IsText()) {
    Formula(value.text());
    return;
  }
  DropRichText(*wb_, sheet_, area_);
  // Plain() stores the date as its serial, while the original value still decides the date format
  // below.
  const excel::Value stored = value.Plain();
  ForEachCell(area_, [&](CellAddress at) {
    book.SetValue(sheet_, at, stored);
    // Only General cells take the date format, so a cell already formatted keeps its own format.
    if (value.IsDate() && book.GetNumberFormat(sheet_, at) == "General")
      book.SetNumberFormat(sheet_, at, DateFormatFor(value.number()));
  });
  MarkQuotePrefix(false);
}

std::string Range::Formula() const {
  Book& book = BookOf();
  if (auto f = book.GetFormula(sheet_, First(area_))) return *f;
  const excel::Value v = book.GetValue(sheet_, First(area_));
  if (v.IsNumber()) return NumberToText(v.number());
  if (v.IsText()) return PrefixCharacter() + v.text();
  if (v.IsBoolean()) return v.boolean() ? "TRUE" : "FALSE";
  if (v.IsError()) return std::string(ErrorText(v.error()));
  return "";
}

void Range::Formula(const std::string& text) {
  Book& book = BookToChange();
  if (text.starts_with('\'')) {
    // The apostrophe only says the rest is text: it is kept beside the value, not in it.
    DropRichText(*wb_, sheet_, area_);
    const excel::Value rest = excel::Value::Text(text.substr(1));
    ForEachCell(area_, [&](CellAddress at) { book.SetValue(sheet_, at, rest); });
    MarkQuotePrefix(true);
    return;
  }
  // Enter parses on the first cell alone before anything else changes, so a text that fails to
  // parse leaves the rich text and marks intact.
  book.Enter(sheet_, First(area_), text);
  DropRichText(*wb_, sheet_, area_);
  MarkQuotePrefix(false);
  if (area_.CellCount() == 1) return;
  // The other cells take the first one's formula with its relative references shifted.
  if (auto r1c1 = book.GetFormula(sheet_, First(area_), Notation::kR1C1)) {
    ForEachCell(area_, [&](CellAddress at) {
      if (!(at == First(area_))) book.SetFormula(sheet_, at, *r1c1, Notation::kR1C1);
    });
  } else {
    ForEachCell(area_, [&](CellAddress at) {
      if (!(at == First(area_))) book.Enter(sheet_, at, text);
    });
  }
}

std::string Range::FormulaR1C1() const {
  Book& book = BookOf();
  if (auto f = book.GetFormula(sheet_, First(area_), Notation::kR1C1)) return *f;
  return Formula();
}

void Range::FormulaR1C1(const std::string& text) {
  Book& book = BookToChange();
  // Text without "=" is a constant and goes through Formula, which handles the apostrophe.
  if (text.empty() || text[0] != '=') return Formula(text);
  // Parsed once first, so that a text that does not parse leaves every cell as it was.
  book.SetFormula(sheet_, First(area_), text, Notation::kR1C1);
  DropRichText(*wb_, sheet_, area_);
  ForEachCell(area_, [&](CellAddress at) {
    // R1C1 text is already relative, so the same string gives each cell its shifted references.
    if (!(at == First(area_))) book.SetFormula(sheet_, at, text, Notation::kR1C1);
  });
  MarkQuotePrefix(false);
}

std::string Range::FormulaArray() const {
  return Formula();
}

void Range::FormulaArray(const std::string& text) {
  if (text.empty() || text[0] != '=') return Formula(text);
  BookOf().SetArrayFormula(sheet_, area_, text);
}

bool Range::HasArray() const {
  return BookOf().ArrayFormulaCells(sheet_, First(area_)).has_value();
}

std::string Range::Text() const {
  return BookOf().GetText(sheet_, First(area_));
}

std::string Range::NumberFormat() const {
  return BookOf().GetNumberFormat(sheet_, First(area_));
}

void Range::NumberFormat(const std::string& code) {
  Book& book = BookOf();
  // The code is parsed once up front, so a bad code changes no cell.
  if (!NumberFormat::Parse(code))
    ThrowExcelFailure("Unable to set the NumberFormat property of the Range class");
  ForEachCell(area_, [&](CellAddress at) { book.SetNumberFormat(sheet_, at, code); });
}

Range Range::Offset(int rows, int columns) const {
  BookOf();
  // The sums are done in long long so that int cannot overflow before the bounds test. For
  // example, row0 5 with rows -6 gives -1, which throws.
  const long long r0 = static_cast<long long>(area_.row0) + rows;
  const long long c0 = static_cast<long long>(area_.col0) + columns;
  const long long r1 = static_cast<long long>(area_.row1) + rows;
  const long long c1 = static_cast<long long>(area_.col1) + columns;
  if (r0 < 0 || c0 < 0 || r1 >= kMaxRows || c1 >= kMaxColumns)
    ThrowExcelFailure("Application-defined or object-defined error");
  return Range(wb_, sheet_,
               Area{sheet_, static_cast<int>(r0), static_cast<int>(c0), static_cast<int>(r1),
                    static_cast<int>(c1)});
}

Range Range::Item(int row, int column) const {
  // The offset starts from the first cell alone, so Item(1,1) is that cell and Item(2,3) lies one
  // row down and two columns right, even outside the range.
  const Range cell(wb_, sheet_, Area{sheet_, area_.row0, area_.col0, area_.row0, area_.col0});
  return cell.Offset(row - 1, column - 1);
}

long long Range::Count() const {
  BookOf();
  // A Rows or Columns view counts rows or columns, and any other range counts cells: B2:D5 gives
  // 4, 3 or 12.
  if (counting_ == Counting::kRows) return area_.Rows();
  if (counting_ == Counting::kColumns) return area_.Columns();
  return area_.CellCount();
}

std::string Range::Address() const {
  BookOf();
  // Whole rows and whole columns go by their numbers and letters alone (the whole sheet by its
  // rows).
  if (area_.col0 == 0 && area_.col1 == kMaxColumns - 1)
    return "$" + std::to_string(area_.row0 + 1) + ":$" + std::to_string(area_.row1 + 1);
  if (area_.row0 == 0 && area_.row1 == kMaxRows - 1)
    return "$" + ColumnLetters(area_.col0) + ":$" + ColumnLetters(area_.col1);
  // Any other range uses absolute A1 form: zero-based rows 2..3 and columns 1..2 give "$B$3:$C$4".
  const std::string first = A1Text(First(area_), true, true);
  if (area_.CellCount() == 1) return first;
  return first + ":" + A1Text(CellAddress{area_.row1, area_.col1}, true, true);
}

void Range::Select() {
  BookOf();
  WorkbookContent& content = wb_->content;
  // Selecting requires this workbook to be active and this sheet to be its active sheet. The
  // selection and the active cell both live in the sheet's layout.
  if (wb_->app->active != wb_ || content.book->SheetAt(content.active_sheet).Id() != sheet_)
    ThrowExcelFailure("Select method of Range class failed");
  SheetLayout& layout = content.Layout(sheet_);
  layout.selection = area_;
  layout.selected = First(area_);
}

excel::Font Range::Font() const {
  BookOf();
  return excel::Font(wb_, sheet_, area_);
}

double Range::ColumnWidth() const {
  BookOf();
  const SheetLayout& layout = wb_->content.Layout(sheet_);
  // A hidden column reads width 0, whatever width is stored for it.
  if (layout.hidden_columns.contains(area_.col0)) return 0;
  auto it = layout.column_widths.find(area_.col0);
  return it == layout.column_widths.end() ? layout.default_column_width : it->second;
}

void Range::ColumnWidth(double width) {
  BookOf();
  // The test is written negated so that a NaN width also fails.
  if (!(width >= 0 && width <= 255))
    ThrowExcelFailure("Unable to set the ColumnWidth property of the Range class");
  SheetLayout& layout = wb_->content.Layout(sheet_);
  for (int c = area_.col0; c <= area_.col1; ++c) layout.column_widths[c] = width;
}

Range Range::EntireColumn() const {
  BookOf();
  return Range(wb_, sheet_, Area{sheet_, 0, area_.col0, kMaxRows - 1, area_.col1});
}

bool Range::Hidden() const {
  BookOf();
  // All-row areas, the whole sheet included, are whole columns, checked against the layout's
  // hidden set. Whole rows are checked against the book instead.
  if (area_.row0 == 0 && area_.row1 == kMaxRows - 1) {
    const std::set<int>& hidden = wb_->content.Layout(sheet_).hidden_columns;
    for (int c = area_.col0; c <= area_.col1; ++c)
      if (!hidden.count(c)) return false;
    return true;
  }
  if (area_.col0 != 0 || area_.col1 != kMaxColumns - 1)
    ThrowExcelFailure("Unable to get the Hidden property of the Range class");
  const Book& book = *wb_->content.book;
  for (int r = area_.row0; r <= area_.row1; ++r)
    if (!book.RowHidden(sheet_, r)) return false;
  return true;
}

void Range::Hidden(bool hidden) {
  BookOf();
  if (area_.row0 == 0 && area_.row1 == kMaxRows - 1) {
    std::set<int>& columns = wb_->content.Layout(sheet_).hidden_columns;
    for (int c = area_.col0; c <= area_.col1; ++c) {
      if (hidden)
        columns.insert(c);
      else
        columns.erase(c);
    }
    return;
  }
  if (area_.col0 != 0 || area_.col1 != kMaxColumns - 1)
    ThrowExcelFailure("Unable to set the Hidden property of the Range class");
  wb_->content.book->SetRowsHidden(sheet_, area_.row0, area_.row1, hidden);
}

excel::Worksheet Range::Worksheet() const {
  BookOf();
  return excel::Worksheet(wb_, sheet_);
}

bool Font::Bold() const {
  wb_->CheckOpen();
  const SheetLayout& layout = wb_->content.Layout(sheet_);
  // A cell with no style entry reads as not bold.
  auto it = layout.styles.find(CellKey(area_.row0, area_.col0));
  return it != layout.styles.end() && it->second.bold;
}

void Font::Bold(bool bold) {
  wb_->CheckOpen();
  // More than a million cells are refused before any style entry is created.
  if (area_.CellCount() > 1'000'000)
    ThrowExcelFailure("Unable to set the Bold property of the Font class");
  SheetLayout& layout = wb_->content.Layout(sheet_);
  ForEachCell(area_, [&](CellAddress at) { layout.styles[CellKey(at.row, at.col)].bold = bold; });
}

}  // namespace office::excel
