// Range members that change a sheet's structure or move cells: insert and delete, fill, sort,
// find, copy and paste.
#include <algorithm>
#include <numeric>

#include "office/excel/calc/failures.h"
#include "office/excel/calc/wildcards.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/sheet_layout_edits.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {
constexpr int kPasteAll = -4104;
constexpr int kOperationNone = -4142;
constexpr int kLastCell = 11;

// True when the area spans every column, so it stands for whole rows; ShiftsRows and PasteCopied
// branch on it.
bool WholeRows(const Area& a) {
  return a.col0 == 0 && a.col1 == kMaxColumns - 1;
}
// True when the area spans every row, so it stands for whole columns.
bool WholeColumns(const Area& a) {
  return a.row0 == 0 && a.row1 == kMaxRows - 1;
}

// The part of an area that holds stored cells or styles: whole rows and columns cut to the
// sheet's last used row and column. Nullopt when nothing is used there.
std::optional<Area> UsedPart(Area a, const Sheet& sheet) {
  // Only the far ends are cut, so a start past the last used row or column leaves row1 < row0 and
  // gives nullopt; e.g. whole columns on a sheet whose LastRow is 9 become rows 0 to 9.
  a.row1 = std::min(a.row1, sheet.LastRow());
  a.col1 = std::min(a.col1, sheet.LastColumn());
  if (a.row1 < a.row0 || a.col1 < a.col0) return std::nullopt;
  return a;
}

// The sort order of two non-empty values: numbers, texts (without case; with match_case lower
// case first among otherwise equal texts), logicals, errors (all equal).
int SortCompare(const Value& a, const Value& b, bool match_case) {
  auto rank = [](const Value& v) {
    if (v.IsNumber()) return 0;
    if (v.IsText()) return 1;
    if (v.IsBoolean()) return 2;
    return 3;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  // Values of rank 3 never differ, so the stable sort in Sort keeps their original order.
  if (ra == 3) return 0;
  if (ra == 1) {
    // Texts that differ apart from case are settled here; with match_case off, case never decides.
    const int c = platform::CompareNoCase(a.text(), b.text());
    if (c != 0 || !match_case) return c;
    // Equal apart from case: the first code point that differs decides, and the string holding the
    // lower-case one sorts first, e.g. "apple" before "Apple" because 'a' is its own lower case.
    const std::u32string x = platform::DecodeUtf8(a.text()), y = platform::DecodeUtf8(b.text());
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
      if (x[i] == y[i]) continue;
      return platform::ToLowerChar(x[i]) == x[i] ? -1 : 1;
    }
    return 0;
  }
  // Numbers and logicals of the same rank fall to CompareValues.
  return CompareValues(a, b);
}

}  // namespace

Range Range::EntireRow() const {
  // BookOf runs before the new range is built; its result is not used here.
  BookOf();
  // The rows keep their span and the columns widen to the full sheet width, so WholeRows holds for
  // the result.
  return Range(wb_, sheet_, Area{sheet_, area_.row0, 0, area_.row1, kMaxColumns - 1});
}

Range Range::Counted(Counting counting) const {
  BookOf();
  // A copy that differs only in counting_; sheet and area stay the same.
  Range r = *this;
  r.counting_ = counting;
  return r;
}

Range Range::Rows() const {
  return Counted(Counting::kRows);
}

Range Range::Columns() const {
  return Counted(Counting::kColumns);
}

// True means cells move vertically, false horizontally. Whole rows and whole columns decide it
// whatever shift says. Without shift a wide or square area moves rows: 1 row by 3 columns gives
// true, 3 rows by 1 column gives false. A shift other than the two given directions throws.
bool Range::ShiftsRows(std::optional<int> shift, int down, int right) const {
  if (WholeRows(area_)) return true;
  if (WholeColumns(area_)) return false;
  if (!shift) return area_.Columns() >= area_.Rows();
  if (*shift == down) return true;
  if (*shift == right) return false;
  ThrowExcelFailure("Unable to shift the cells that way (Shift " + std::to_string(*shift) + ")");
}

void Range::Insert(std::optional<int> shift, std::optional<int> copy_origin) {
  Book& book = BookOf();
  // Only a missing or zero CopyOrigin is accepted.
  if (copy_origin && *copy_origin != 0)
    ThrowExcelFailure("Insert method of Range class failed (CopyOrigin " +
                      std::to_string(*copy_origin) + ")");
  const bool rows = ShiftsRows(shift, kShiftDown, kShiftRight);
  // Pending cut cells turn Insert into a move of those cells; the gap then takes the cut's size,
  // not this range's.
  if (wb_->app->copied && wb_->app->copied->cut) return InsertCut(rows);
  const Area cells{sheet_, area_.row0, area_.col0, area_.row1, area_.col1};
  const StructureEdit edit = StructureEdit::Of(sheet_, cells, rows, true);
  // The book shifts its cells first, then EditLayout shifts the layout with the same edit so both
  // stay aligned.
  book.EditStructure(edit);
  // The pending copy is dropped once addresses have moved, so a later paste cannot use stale
  // addresses.
  wb_->app->copied.reset();
  SheetLayout& layout = wb_->content.Layout(sheet_);
  EditLayout(layout, edit, cells);
  CopyLookFromBefore(layout, edit);
  // Number formats, which the cells themselves hold, from the line before.
  if (edit.first == 0) return;
  const Sheet& sheet = *book.FindSheet(sheet_);
  std::vector<std::pair<CellAddress, std::string>> formats;
  // The line just before the inserted band, limited to the band's span: row first-1 across columns
  // band0 to band1 for rows, the transposed shape for columns.
  const Area before = rows ? Area{sheet_, edit.first - 1, edit.band0, edit.first - 1, edit.band1}
                           : Area{sheet_, edit.band0, edit.first - 1, edit.band1, edit.first - 1};
  sheet.ForEachIn(before.row0, before.col0, before.row1, before.col1,
                  [&](int r, int c, const Cell& cell) {
                    // Only addresses of cells with a non-zero format are gathered during the walk;
                    // formats are read and written after it, so the sheet is not changed while
                    // ForEachIn visits it.
                    if (cell.format != 0) formats.emplace_back(CellAddress{r, c}, "");
                  });
  for (auto& [at, code] : formats) {
    code = book.GetNumberFormat(sheet_, at);
    // Each of the edit.count new lines gets the code: inserting 3 rows at row 5 copies row 4's
    // formats into rows 5, 6 and 7.
    for (int i = 0; i < edit.count; ++i) {
      const CellAddress to =
          rows ? CellAddress{edit.first + i, at.col} : CellAddress{at.row, edit.first + i};
      book.SetNumberFormat(sheet_, to, code);
    }
  }
}

void Range::InsertCut(bool rows) {
  Book& book = BookOf();
  // Taken by value, because copied is reset further down.
  const CopiedCells cut = *wb_->app->copied;
  const WorkbookPtr source = cut.workbook.lock();
  // Cut cells move only within the workbook they came from, and only while their sheet still
  // exists.
  if (source != wb_ || !source->app || !book.FindSheet(cut.area.sheet))
    ThrowExcelFailure("Cut cells can be inserted only in the workbook they were cut from.");
  // The gap starts at the range's first cell with the cut's size: cutting 2 rows by 3 columns and
  // inserting at (10, 4) opens rows 10 to 11, columns 4 to 6.
  const Area gap{sheet_, area_.row0, area_.col0, area_.row0 + cut.area.Rows() - 1,
                 area_.col0 + cut.area.Columns() - 1};
  const StructureEdit open = StructureEdit::Of(sheet_, gap, rows, true);
  Area from = cut.area;
  if (from.sheet == sheet_) {
    // On the same sheet, opening the gap can move the cut cells, so their source is followed to
    // its new place; if the gap would split or swallow them their size changes and the insert is
    // refused before anything is edited.
    const auto moved = EditedArea(from, open);
    if (!moved || moved->Rows() != from.Rows() || moved->Columns() != from.Columns())
      ThrowExcelFailure("Cut cells cannot be inserted inside themselves.");
    from = *moved;
  }
  book.EditStructure(open);
  wb_->app->copied.reset();
  EditLayout(wb_->content.Layout(sheet_), open, gap);
  // Order matters: open the gap, move the cells in, copy their look, then close the hole they
  // left, using the source address as it stands after the opening.
  book.MoveCells(from, sheet_, CellAddress{gap.row0, gap.col0});
  CopyLook(wb_->content.Layout(from.sheet), from, wb_->content.Layout(sheet_),
           CellAddress{gap.row0, gap.col0}, false, true);
  // Closing deletes the emptied source lines, which can move the placed cells again when both are
  // on one sheet.
  const StructureEdit close = StructureEdit::Of(from.sheet, from, rows, false);
  book.EditStructure(close);
  SheetLayout& layout = wb_->content.Layout(from.sheet);
  EditLayout(layout, close, from);
  // The moved cells are the selection.
  if (from.sheet == sheet_) {
    // The gap is followed through the close; if the close leaves no area for it, the gap as opened
    // is selected.
    const auto placed = EditedArea(gap, close);
    SheetLayout& here = wb_->content.Layout(sheet_);
    here.selection = placed ? *placed : gap;
    here.selected = CellAddress{here.selection.row0, here.selection.col0};
  }
}

void Range::Delete(std::optional<int> shift) {
  Book& book = BookOf();
  // Delete makes the same choice as Insert, with up and left in place of down and right.
  const bool rows = ShiftsRows(shift, kShiftUp, kShiftToLeft);
  const Area cells{sheet_, area_.row0, area_.col0, area_.row1, area_.col1};
  const StructureEdit edit = StructureEdit::Of(sheet_, cells, rows, false);
  book.EditStructure(edit);
  wb_->app->copied.reset();
  EditLayout(wb_->content.Layout(sheet_), edit, cells);
}

void Range::FillFrom(const Area& from, const Area& to) const {
  Book& book = BookOf();
  // Filling into part of an array formula is refused before any cell changes.
  if (book.HoldsPartOfArray(sheet_, to)) ThrowExcelFailure("You cannot change part of an array.");
  // The source block is taken once and put repeatedly.
  const Book::CellBlock block = book.TakeCells(from);
  SheetLayout& layout = wb_->content.Layout(sheet_);
  // Down when the target has the source's columns and lies below it; anything else fills to the
  // right.
  const bool down = from.col0 == to.col0 && from.col1 == to.col1 && to.row0 > from.row1;
  const int step = down ? from.Rows() : from.Columns();
  const int end = down ? to.row1 : to.col1;
  // The source repeats in steps of its own depth: a 2-row source filling rows 5 to 9 is put at
  // rows 5, 7 and 9, the last put cut to 1 row.
  for (int line = down ? to.row0 : to.col0; line <= end; line += step) {
    const int depth = std::min(step, end - line + 1);
    Book::CellBlock part = block;
    if (depth < step) {
      // Cells past the remaining depth are dropped and the block's size shrinks to match, so
      // nothing lands beyond the target.
      std::erase_if(part.cells,
                    [&](const Book::CellCopy& c) { return (down ? c.row : c.column) >= depth; });
      (down ? part.rows : part.columns) = depth;
    }
    const CellAddress at = down ? CellAddress{line, to.col0} : CellAddress{to.row0, line};
    book.PutCells(part, sheet_, at, Book::PutOptions{});
  }
  FillLook(layout, from, to, down);
  // Rich text held in the layout for the target cells is erased after the put.
  EraseCellsIn(layout.rich_text, to);
}

void Range::FillDown() {
  BookOf();
  // With several rows the top row fills the rest; a single row copies the row above it, and on the
  // first row nothing happens.
  if (area_.Rows() > 1) {
    FillFrom(Area{sheet_, area_.row0, area_.col0, area_.row0, area_.col1},
             Area{sheet_, area_.row0 + 1, area_.col0, area_.row1, area_.col1});
  } else if (area_.row0 > 0) {
    FillFrom(Area{sheet_, area_.row0 - 1, area_.col0, area_.row0 - 1, area_.col1}, area_);
  }
}

void Range::FillRight() {
  BookOf();
  // With several columns the left column fills the rest; a single column copies the column to its
  // left, and in the first column nothing happens.
  if (area_.Columns() > 1) {
    FillFrom(Area{sheet_, area_.row0, area_.col0, area_.row1, area_.col0},
             Area{sheet_, area_.row0, area_.col0 + 1, area_.row1, area_.col1});
  } else if (area_.col0 > 0) {
    FillFrom(Area{sheet_, area_.row0, area_.col0 - 1, area_.row1, area_.col0 - 1}, area_);
  }
}

void Range::AutoFill(const Range& destination, int type) {
  BookOf();
  const Area& d = destination.area_;
  // Only type 0 is accepted.
  if (type != 0) ThrowExcelFailure("AutoFill method of Range class failed (Type)");
  // The destination must be on the same sheet, share the top-left corner, contain the source and
  // grow in one direction only; growing both down and right is refused.
  if (destination.wb_ != wb_ || destination.sheet_ != sheet_ || d.row0 != area_.row0 ||
      d.col0 != area_.col0 || d.row1 < area_.row1 || d.col1 < area_.col1 ||
      (d.row1 > area_.row1 && d.col1 > area_.col1))
    ThrowExcelFailure("AutoFill method of Range class failed");
  // A destination equal to the source passes the checks and fills nothing.
  if (d.row1 > area_.row1)
    FillFrom(area_, Area{sheet_, area_.row1 + 1, d.col0, d.row1, d.col1});
  else if (d.col1 > area_.col1)
    FillFrom(area_, Area{sheet_, d.row0, area_.col1 + 1, d.row1, d.col1});
}

void Range::Sort(std::optional<Range> key1, int order1, std::optional<Range> key2, int order2,
                 int header, int /*order_custom*/, bool match_case, int orientation,
                 int /*data_option1*/, int /*data_option2*/) {
  Book& book = BookToChange();
  // Only orientation 1 is accepted.
  if (orientation != 1) ThrowExcelFailure("Sort method of Range class failed (Orientation)");
  struct Key {
    int column;
    bool descending;
  };
  std::vector<Key> keys;
  // Up to two keys in priority order; a missing key is skipped, a given key must be a column
  // inside the range, and its order must be 1 (ascending) or 2 (descending).
  for (const auto& [key, order] : {std::pair{&key1, order1}, std::pair{&key2, order2}}) {
    if (!*key) continue;
    const int column = (*key)->CellArea().col0;
    if ((*key)->IsNothing() || column < area_.col0 || column > area_.col1 ||
        (order != 1 && order != 2))
      ThrowExcelFailure(
          "The sort reference is not valid. Make sure that it's within the data you want to sort.");
    keys.push_back(Key{column, order == 2});
  }
  // At least one key must be given.
  if (keys.empty()) ThrowExcelFailure("Sort method of Range class failed (no key)");
  const Sheet& sheet = *book.FindSheet(sheet_);
  // With header 1 the first row stays in place and sorting starts below it.
  Area data{sheet_, area_.row0 + (header == 1 ? 1 : 0), area_.col0, area_.row1, area_.col1};
  const auto used = UsedPart(data, sheet);
  if (!used) return;
  // Only rows are trimmed to the used part; columns keep the range's width, so every column's
  // cells move with their row.
  data.row1 = used->row1;
  const int n = data.Rows();
  // Key values are read once, per key and row offset, before sorting.
  std::vector<std::vector<excel::Value>> values(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    for (int i = 0; i < n; ++i)
      values[k].push_back(book.GetValue(sheet_, CellAddress{data.row0 + i, keys[k].column}));
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // order ends as the old row offsets in their new sequence; stable_sort keeps rows that tie on
  // every key in their original order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const excel::Value& x = values[k][static_cast<std::size_t>(a)];
      const excel::Value& y = values[k][static_cast<std::size_t>(b)];
      // Empty cells sort after every non-empty value in both orders, and two empty cells tie on
      // this key.
      if (x.IsEmpty() || y.IsEmpty()) {
        if (x.IsEmpty() != y.IsEmpty()) return y.IsEmpty();
        continue;
      }
      int c = SortCompare(x, y, match_case);
      // Descending only flips the sign, so the kind order numbers, texts, logicals, errors is
      // reversed too.
      if (keys[k].descending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  // place inverts order: order {2, 0, 1} gives place {1, 2, 0}, so old row 0 goes to row 1.
  std::vector<int> place(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    place[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
  // TakeCells gives rows relative to data.row0; renumbering them and putting the block back at
  // data's corner moves every row at once.
  Book::CellBlock block = book.TakeCells(data);
  for (Book::CellCopy& copy : block.cells) copy.row = place[static_cast<std::size_t>(copy.row)];
  book.PutCells(block, sheet_, CellAddress{data.row0, data.col0}, Book::PutOptions{});
  // Layout entries keyed by cell move with their rows by the same mapping.
  RekeyCells(wb_->content.Layout(sheet_), data, [&](CellAddress at) -> std::optional<CellAddress> {
    return CellAddress{data.row0 + place[static_cast<std::size_t>(at.row - data.row0)], at.col};
  });
}

Range Range::Find(const std::string& what, std::optional<Range> after, int look_in, int look_at,
                  int search_order, int search_direction, bool match_case) const {
  BookOf();
  // look_in -4163 searches shown text and any other value formulas; look_at 1 needs a whole match;
  // search_order 2 goes by columns; search_direction 2 searches backwards.
  FindSettings settings{
      what, look_in != -4163, look_at == 1, search_order != 2, search_direction != 2, match_case};
  // Stored on the application, so FindNext repeats this search.
  wb_->app->last_find = settings;
  return Search(settings, after);
}

Range Range::FindNext(std::optional<Range> after) const {
  BookOf();
  // Without an earlier Find there is nothing to repeat, and the result is Nothing.
  if (!wb_->app->last_find) return Nothing();
  return Search(*wb_->app->last_find, after);
}

Range Range::Search(const FindSettings& s, const std::optional<Range>& after) const {
  Book& book = BookOf();
  const Sheet& sheet = *book.FindSheet(sheet_);
  // A part match wraps what in '*' wildcards. The wildcard test comes first; with match_case a
  // plain what must also appear with the same bytes, while a what holding wildcards is settled by
  // the wildcard test alone.
  const std::u32string pattern = platform::DecodeUtf8(s.whole ? s.what : "*" + s.what + "*");
  auto matches = [&](const std::string& text) {
    if (!WildcardMatch(pattern, platform::DecodeUtf8(text))) return false;
    if (!s.match_case || IsWildcardPattern(s.what)) return true;
    return s.whole ? text == s.what : text.find(s.what) != std::string::npos;
  };
  using Key = std::pair<int, int>;
  // Keys order cells in search order, row then column or column then row, so one sort and one
  // binary search serve both.
  auto key = [&](CellAddress at) { return s.by_rows ? Key{at.row, at.col} : Key{at.col, at.row}; };
  std::vector<Key> found;
  sheet.ForEachIn(area_.row0, area_.col0, area_.row1, area_.col1,
                  [&](int r, int c, const Cell& cell) {
                    // Cells with no value and no formula are never matched.
                    if (cell.value.IsEmpty() && !cell.HasFormula()) return;
                    const Range one(wb_, sheet_, Area{sheet_, r, c, r, c});
                    if (matches(s.formulas ? one.Formula() : one.Text()))
                      found.push_back(key(CellAddress{r, c}));
                  });
  if (found.empty()) return Nothing();
  std::sort(found.begin(), found.end());
  // The search starts after the given cell, or after the range's first cell, so a matching first
  // cell is found last on a forward search.
  const CellAddress start = after && !after->IsNothing()
                                ? CellAddress{after->area_.row0, after->area_.col0}
                                : CellAddress{area_.row0, area_.col0};
  const Key from = key(start);
  Key hit;
  if (s.next) {
    // Forward takes the first hit after start, wrapping to the first hit; backward takes the last
    // hit before start, wrapping to the last.
    auto it = std::upper_bound(found.begin(), found.end(), from);
    hit = it == found.end() ? found.front() : *it;
  } else {
    auto it = std::lower_bound(found.begin(), found.end(), from);
    hit = it == found.begin() ? found.back() : *std::prev(it);
  }
  const CellAddress at =
      s.by_rows ? CellAddress{hit.first, hit.second} : CellAddress{hit.second, hit.first};
  return Range(wb_, sheet_, Area{sheet_, at.row, at.col, at.row, at.col});
}

void Range::Activate() {
  BookOf();
  WorkbookContent& content = wb_->content;
  // Only a range on the active sheet of the active workbook can be activated.
  if (wb_->app->active != wb_ || content.book->SheetAt(content.active_sheet).Id() != sheet_)
    ThrowExcelFailure("Activate method of Range class failed");
  SheetLayout& layout = content.Layout(sheet_);
  const CellAddress first{area_.row0, area_.col0};
  // One cell inside the current selection moves the active cell without changing the selection;
  // otherwise the range becomes the selection.
  if (!(area_.CellCount() == 1 && layout.selection.Contains(first.row, first.col)))
    layout.selection = area_;
  layout.selected = first;
}

void Range::MarkCopied(bool cut) const {
  Book& book = BookOf();
  // Insert, Delete and moving cut cells clear this record again.
  wb_->app->copied =
      CopiedCells{wb_, Area{sheet_, area_.row0, area_.col0, area_.row1, area_.col1}, cut};
  std::string text;
  // The clipboard text has tab-separated cells and CRLF-ended rows, stopped at the last used row
  // and column so whole rows or columns end there; nothing used gives empty text.
  if (const auto used = UsedPart(area_, *book.FindSheet(sheet_))) {
    for (int r = area_.row0; r <= used->row1; ++r) {
      for (int c = area_.col0; c <= used->col1; ++c) {
        if (c > area_.col0) text += '\t';
        text += book.GetText(sheet_, CellAddress{r, c});
      }
      text += "\r\n";
    }
  }
  wb_->app->clipboard->Set(std::move(text));
}

void Range::Copy() {
  MarkCopied(false);
}

void Range::Cut() {
  MarkCopied(true);
}

void Range::PasteSpecial(int paste, int operation, bool skip_blanks, bool transpose) {
  BookOf();
  // Paste must be one of three accepted kinds and operation must be kOperationNone; kPasteValues
  // alone makes a values-only paste.
  if (paste != kPasteAll && paste != kPasteAllUsingSourceTheme && paste != kPasteValues)
    ThrowExcelFailure("PasteSpecial method of Range class failed (Paste " + std::to_string(paste) +
                      ")");
  if (operation != kOperationNone)
    ThrowExcelFailure("PasteSpecial method of Range class failed (Operation " +
                      std::to_string(operation) + ")");
  // may_move is false, so a pending cut cannot be pasted this way.
  PasteCopied(paste == kPasteValues, skip_blanks, transpose, false);
}

void Range::PasteCopied(bool values_only, bool skip_blanks, bool transpose, bool may_move) {
  Book& book = BookOf();
  std::optional<CopiedCells>& copied = wb_->app->copied;
  if (!copied) ThrowExcelFailure("Paste method of Worksheet class failed (nothing is copied)");
  const WorkbookPtr source = copied->workbook.lock();
  // A copy whose workbook or sheet is gone is dropped before failing, so later pastes fail the
  // first check.
  if (!source || !source->app || !source->book().FindSheet(copied->area.sheet)) {
    copied.reset();
    ThrowExcelFailure("Paste method of Worksheet class failed (the copied cells are gone)");
  }
  Area from = copied->area;
  if (const auto used = UsedPart(from, *source->book().FindSheet(from.sheet))) {
    // Whole rows or columns paste as far as they hold anything.
    if (WholeColumns(from)) from.row1 = used->row1;
    if (WholeRows(from)) from.col1 = used->col1;
  }
  const CellAddress to{area_.row0, area_.col0};
  SheetLayout& target = wb_->content.Layout(sheet_);
  // Cut cells move: within the workbook by MoveCells, across workbooks by putting copies and
  // clearing the source's contents; either way the cut record is then dropped.
  if (copied->cut) {
    if (!may_move) ThrowExcelFailure("Cut cells can only be pasted whole (Worksheet.Paste).");
    if (source == wb_) {
      book.MoveCells(from, sheet_, to);
      CopyLook(source->content.Layout(from.sheet), from, target, to, false, true);
    } else {
      book.PutCells(source->book().TakeCells(from), sheet_, to, Book::PutOptions{});
      CopyLook(source->content.Layout(from.sheet), from, target, to, false, true);
      Range(source, from.sheet, from).ClearContents();
    }
    copied.reset();
  } else {
    Book::PutOptions options;
    // Values only leaves formulas and formats out of the put and skips copying the look.
    options.formulas = options.formats = !values_only;
    options.skip_blanks = skip_blanks;
    options.transpose = transpose;
    book.PutCells(source->book().TakeCells(from), sheet_, to, options);
    if (!values_only)
      CopyLook(source->content.Layout(from.sheet), from, target, to, transpose, false);
  }
  // Transpose swaps the pasted block's height and width: a 2 by 5 source pastes as 5 rows by 2
  // columns.
  const int rows = transpose ? from.Columns() : from.Rows();
  const int columns = transpose ? from.Rows() : from.Columns();
  const Area pasted{sheet_, to.row, to.col, to.row + rows - 1, to.col + columns - 1};
  EraseCellsIn(target.rich_text, pasted);
  WorkbookContent& content = wb_->content;
  // Only a paste on the active sheet of the active workbook moves the selection onto the pasted
  // block.
  if (wb_->app->active == wb_ && content.book->SheetAt(content.active_sheet).Id() == sheet_) {
    target.selection = pasted;
    target.selected = to;
  }
}

void Range::ClearContents() {
  Book& book = BookToChange();
  // Addresses are gathered first and cleared afterwards, so the sheet is not changed while
  // ForEachIn walks it.
  std::vector<CellAddress> stored;
  book.FindSheet(sheet_)->ForEachIn(area_.row0, area_.col0, area_.row1, area_.col1,
                                    [&](int r, int c, const Cell&) {
                                      stored.push_back(CellAddress{r, c});
                                    });
  for (const CellAddress& at : stored) book.ClearContents(sheet_, at);
  SheetLayout& layout = wb_->content.Layout(sheet_);
  // Rich text, kept formulas and kept array cells in the layout for the area are erased too.
  EraseCellsIn(layout.rich_text, area_);
  EraseCellsIn(layout.kept_formulas, area_);
  EraseCellsIn(layout.kept_array_cells, area_);
}

Range Range::SpecialCells(int type) const {
  Book& book = BookOf();
  // kLastCell is the only type accepted.
  if (type != kLastCell)
    ThrowExcelFailure("SpecialCells method of Range class failed (Type " + std::to_string(type) +
                      ")");
  const Sheet& sheet = *book.FindSheet(sheet_);
  // The last used row and column, widened by any cell with a style in the layout, so a formatted
  // empty cell beyond the data counts; std::max keeps both at least 0.
  int row = std::max(sheet.LastRow(), 0), col = std::max(sheet.LastColumn(), 0);
  for (const auto& [key, style] : wb_->content.Layout(sheet_).styles) {
    const CellAddress at = CellOfKey(key);
    row = std::max(row, at.row);
    col = std::max(col, at.col);
  }
  return Range(wb_, sheet_, Area{sheet_, row, col, row, col});
}

}  // namespace office::excel
