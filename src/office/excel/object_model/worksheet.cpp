/*
 * Implements a sheet handle that keeps its workbook's state and a sheet id and looks the sheet up
 * by id on every call, so it follows renames and moves, and a deleted sheet or closed workbook
 * throws. Each member calls Data first for those checks, then reads or changes the book, the
 * sheet's layout or the active sheet, or builds a Range from 1-based rows and columns turned
 * 0-based.
 */
#include "office/excel/object_model/worksheet.h"

#include "office/excel/calc/failures.h"
#include "office/excel/calc/range_address.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/range.h"

namespace office::excel {

namespace {

// 0-based position in the book's current order, or -1 when the id is absent; callers check with
// Data first.
int PositionOf(Book& book, SheetId id) {
  for (int i = 0; i < book.SheetCount(); ++i)
    if (book.SheetAt(i).Id() == id) return i;
  return -1;
}

}  // namespace

Sheet& Worksheet::Data() const {
  wb_->CheckOpen();
  Sheet* sheet = wb_->book().FindSheet(sheet_);
  if (!sheet) ThrowExcelFailure("The sheet no longer exists.");
  return *sheet;
}

std::string Worksheet::Name() const {
  return Data().Name();
}

void Worksheet::Name(const std::string& name) {
  // Called for its checks only; the result is not used.
  Data();
  wb_->book().RenameSheet(sheet_, name);
}

int Worksheet::Visible() const {
  Data();
  auto it = wb_->content.layouts.find(sheet_);
  return static_cast<int>(it == wb_->content.layouts.end() ? SheetVisibility::kVisible
                                                           : it->second.visibility);
}

void Worksheet::Visible(int visibility) {
  Data();
  // Only -1 (visible), 0 (hidden) and 2 (very hidden) are taken.
  if (visibility != -1 && visibility != 0 && visibility != 2)
    ThrowExcelFailure("Unable to set the Visible property of the Worksheet class");
  WorkbookContent& content = wb_->content;
  Book& book = wb_->book();
  // Hiding needs another visible sheet; making a sheet visible is always allowed.
  if (visibility != -1 && wb_->VisibleSheetsBesides(sheet_) == 0)
    ThrowExcelFailure("Unable to set the Visible property of the Worksheet class");
  content.Layout(sheet_).visibility = static_cast<SheetVisibility>(visibility);
  // A hidden sheet cannot stay active: the next visible one takes its place.
  const int position = PositionOf(book, sheet_);
  // The search wraps past the end and, given the check above, always finds a sheet. Example: three
  // sheets with the third active; hiding it tries position 0, then 1.
  if (visibility != -1 && content.active_sheet == position) {
    for (int step = 1; step < book.SheetCount(); ++step) {
      const int i = (position + step) % book.SheetCount();
      if (content.Layout(book.SheetAt(i).Id()).visibility == SheetVisibility::kVisible) {
        content.active_sheet = i;
        break;
      }
    }
  }
}

void Worksheet::Select() {
  Data();
  // Only a visible sheet can be selected; it becomes the workbook's active sheet and the workbook
  // the application's active one.
  if (Visible() != -1) ThrowExcelFailure("Select method of Worksheet class failed");
  wb_->content.active_sheet = PositionOf(wb_->book(), sheet_);
  wb_->app->active = wb_;
}

void Worksheet::Calculate() {
  Data();
  wb_->book().CalculateSheet(sheet_);
}

excel::Range Worksheet::Range(const std::string& address) const {
  Data();
  auto area = ResolveRangeText(wb_->book(), sheet_, address);
  // The text may name another sheet, so the Range takes the resolved area's sheet, not this one.
  if (!area) ThrowExcelFailure("Method 'Range' of object '_Worksheet' failed (" + address + ")");
  return excel::Range(wb_, area->sheet, *area);
}

excel::Range Worksheet::Cells(int row, int column) const {
  Data();
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
    ThrowExcelFailure("Application-defined or object-defined error");
  return excel::Range(wb_, sheet_, Area{sheet_, row - 1, column - 1, row - 1, column - 1});
}

excel::Range Worksheet::Columns(int column) const {
  Data();
  if (column < 1 || column > kMaxColumns)
    ThrowExcelFailure("Application-defined or object-defined error");
  return excel::Range(wb_, sheet_, Area{sheet_, 0, column - 1, kMaxRows - 1, column - 1});
}

excel::Range Worksheet::Columns(const std::string& letters) const {
  Data();
  auto column = [&](std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    auto col = ColumnFromLetters(text);
    if (!col) ThrowExcelFailure("Method 'Columns' of object '_Worksheet' failed (" + letters + ")");
    return *col;
  };
  const std::size_t colon = letters.find(':');
  const std::string_view text = letters;
  const int first = column(text.substr(0, colon));
  // Either order works: "C:A" and "A:C" give the same columns, "B" alone one column, always over
  // every row.
  const int last = colon == std::string_view::npos ? first : column(text.substr(colon + 1));
  return excel::Range(wb_, sheet_,
                      Area{sheet_, 0, std::min(first, last), kMaxRows - 1, std::max(first, last)});
}

excel::Range Worksheet::Rows(int row) const {
  Data();
  if (row < 1 || row > kMaxRows) ThrowExcelFailure("Application-defined or object-defined error");
  return excel::Range(wb_, sheet_, Area{sheet_, row - 1, 0, row - 1, kMaxColumns - 1});
}

excel::Range Worksheet::Rows(const std::string& rows) const {
  Data();
  auto row = [&](std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    int value = 0;
    for (char c : text) {
      // A non-digit, or a value already past kMaxRows, pins the value above the limit so the check
      // below throws. Example: "$5" gives row index 4; "5:3" gives rows 2 to 4.
      if (c < '0' || c > '9' || value > kMaxRows) value = kMaxRows + 1;
      value = value * 10 + (c - '0');
    }
    if (text.empty() || value < 1 || value > kMaxRows)
      ThrowExcelFailure("Method 'Rows' of object '_Worksheet' failed (" + rows + ")");
    return value - 1;
  };
  const std::size_t colon = rows.find(':');
  const std::string_view text = rows;
  const int first = row(text.substr(0, colon));
  const int last = colon == std::string_view::npos ? first : row(text.substr(colon + 1));
  return excel::Range(
      wb_, sheet_, Area{sheet_, std::min(first, last), 0, std::max(first, last), kMaxColumns - 1});
}

excel::Range Worksheet::Cells() const {
  Data();
  return excel::Range(wb_, sheet_, Area{sheet_, 0, 0, kMaxRows - 1, kMaxColumns - 1});
}

void Worksheet::Paste(std::optional<excel::Range> destination) {
  Data();
  if (!destination) {
    // Without a destination the paste goes to the top-left cell of the sheet's selection.
    const Area& selection = wb_->content.Layout(sheet_).selection;
    destination = excel::Range(
        wb_, sheet_, Area{sheet_, selection.row0, selection.col0, selection.row0, selection.col0});
  }
  destination->PasteCopied(false, false, false, true);
}

excel::Names Worksheet::Names() const {
  Data();
  return excel::Names(wb_, sheet_);
}

int Worksheet::Index() const {
  Data();
  // 1-based position in the book's current order.
  return PositionOf(wb_->book(), sheet_) + 1;
}

}  // namespace office::excel
