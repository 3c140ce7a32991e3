// Re-referencing rules for inserted, removed and moved cells and for copied formulas.
#include "office/excel/calc/re_referencing.h"

#include <algorithm>

namespace office::excel {

namespace {

// The lines of an area along the edit's axis, and across it.
int& Lo(Area& a, bool rows) {
  // Returned as references, so EditedArea moves an area's bounds in place whichever axis the edit
  // runs along.
  return rows ? a.row0 : a.col0;
}
int& Hi(Area& a, bool rows) {
  return rows ? a.row1 : a.col1;
}
int CrossLo(const Area& a, bool rows) {
  return rows ? a.col0 : a.row0;
}
int CrossHi(const Area& a, bool rows) {
  return rows ? a.col1 : a.row1;
}

Area AreaOf(const RefSpec& ref, SheetId sheet) {
  return Area{sheet, ref.row0, ref.col0, ref.row1, ref.col1};
}

void SetArea(RefSpec& ref, const Area& a) {
  ref.row0 = a.row0;
  ref.col0 = a.col0;
  ref.row1 = a.row1;
  ref.col1 = a.col1;
}

bool Inside(const Area& inner, const Area& outer) {
  return inner.sheet == outer.sheet && inner.row0 >= outer.row0 && inner.row1 <= outer.row1 &&
         inner.col0 >= outer.col0 && inner.col1 <= outer.col1;
}

}  // namespace

// Inserting rows at B3:D4 gives first 2, count 2 and band columns 1 to 3, all 0-based.
StructureEdit StructureEdit::Of(SheetId sheet, const Area& cells, bool rows, bool insert) {
  StructureEdit e;
  e.sheet = sheet;
  e.rows = rows;
  e.insert = insert;
  e.first = rows ? cells.row0 : cells.col0;
  e.count = rows ? cells.Rows() : cells.Columns();
  e.band0 = rows ? cells.col0 : cells.row0;
  e.band1 = rows ? cells.col1 : cells.row1;
  return e;
}

bool StructureEdit::WholeLines() const {
  return band0 == 0 && band1 == (rows ? kMaxColumns : kMaxRows) - 1;
}

std::optional<int> EditedLine(int line, const StructureEdit& edit) {
  if (line < edit.first) return line;
  if (edit.insert) {
    if (line + edit.count >= edit.AxisSize()) return std::nullopt;
    return line + edit.count;
  }
  if (line < edit.first + edit.count) return std::nullopt;
  return line - edit.count;
}

std::optional<CellAddress> EditedCell(CellAddress at, const StructureEdit& edit) {
  const int cross = edit.rows ? at.col : at.row;
  // Cells outside the band of an edit that spans only some columns or rows do not move.
  if (cross < edit.band0 || cross > edit.band1) return at;
  auto line = EditedLine(edit.rows ? at.row : at.col, edit);
  if (!line) return std::nullopt;
  (edit.rows ? at.row : at.col) = *line;
  return at;
}

std::optional<Area> EditedArea(const Area& area, const StructureEdit& edit) {
  const bool rows = edit.rows;
  // An area reaching outside the band is left unchanged.
  if (CrossLo(area, rows) < edit.band0 || CrossHi(area, rows) > edit.band1) return area;
  Area a = area;
  int& lo = Lo(a, rows);
  int& hi = Hi(a, rows);
  const int last_line = edit.AxisSize() - 1;
  // An area covering the whole axis, such as whole columns when rows change, keeps its size.
  if (lo == 0 && hi == last_line) return area;
  if (edit.insert) {
    // Insertion at or before the area's start shifts all of it. If even the start falls off the
    // sheet, the reference is lost.
    if (edit.first <= lo) {
      if (lo + edit.count > last_line) return std::nullopt;
      lo += edit.count;
      hi = std::min(hi + edit.count, last_line);
    } else if (edit.first <= hi) {
      hi = std::min(hi + edit.count, last_line);
    }
    return a;
  }
  const int gone_lo = edit.first, gone_hi = edit.first + edit.count - 1;
  if (lo >= gone_lo && hi <= gone_hi) return std::nullopt;
  if (lo > gone_hi)
    lo -= edit.count;
  else if (lo >= gone_lo)
    lo = gone_lo;
  if (hi > gone_hi)
    hi -= edit.count;
  else if (hi >= gone_lo)
    hi = gone_lo - 1;
  return a;
}

bool EditReference(RefSpec& ref, SheetId host, const StructureEdit& edit) {
  // Cells inserted or removed on one sheet of a span leave the span's reference as it is.
  if (ref.IsSheetSpan()) return true;
  // kHostSheet stands for the sheet of the formula holding the reference.
  const SheetId sheet = ref.sheet == kHostSheet ? host : ref.sheet;
  if (sheet != edit.sheet) return true;
  auto a = EditedArea(AreaOf(ref, sheet), edit);
  // False when EditedArea drops the area, either removed entirely or pushed off the sheet.
  if (!a) return false;
  SetArea(ref, *a);
  return true;
}

bool MoveReference(RefSpec& ref, SheetId host_before, SheetId host_after, const BlockMove& move) {
  if (ref.IsSheetSpan()) return true;
  const SheetId sheet = ref.sheet == kHostSheet ? host_before : ref.sheet;
  const Area a = AreaOf(ref, sheet);
  SheetId now = sheet;
  bool kept = true;
  // A reference wholly inside the moved block follows it by the block's row and column offsets.
  if (Inside(a, move.from)) {
    now = move.to_sheet;
    ref.row0 += move.rows;
    ref.row1 += move.rows;
    ref.col0 += move.columns;
    ref.col1 += move.columns;
  } else {
    const Area replaced{move.to_sheet, move.from.row0 + move.rows, move.from.col0 + move.columns,
                        move.from.row1 + move.rows, move.from.col1 + move.columns};
    // A reference wholly inside the block's destination, which the move overwrites, is reported as
    // not kept.
    kept = !Inside(a, replaced);
  }
  // A host-relative reference keeps kHostSheet only while its sheet is still the formula's host
  // after the move. Otherwise it is given the sheet explicitly.
  if (ref.sheet != kHostSheet || now != host_after) ref.sheet = now;
  return kept;
}

}  // namespace office::excel
