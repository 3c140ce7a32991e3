// Re-referencing: where cells, areas and formula references go when cells of a sheet are inserted
// or removed (the cells beyond them shifting) and when a block of cells is moved (cut and pasted).
// (A copied formula needs none: its references are anchored at its cell.) Pure functions over
// coordinates; the book applies them to its cells, formulas and names, the object model to what a
// sheet holds besides.
#pragma once

#include <optional>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/formula.h"

namespace office::excel {

// Cells inserted or removed on one sheet. Along the edit's axis (rows for cells shifting down or
// up, columns for cells shifting right or left) `count` lines are inserted before `first`, or
// removed from `first` on; only the band of columns (rows) `band0`..`band1` shifts. Whole rows
// and whole columns have the whole sheet's width (height) as their band.
struct StructureEdit {
  SheetId sheet = 0;
  bool rows = true;  // true: cells move down (insert) or up (remove); false: right or left
  bool insert = true;
  int first = 0;
  int count = 1;
  int band0 = 0, band1 = 0;

  // The edit inserting (removing) the cells of `cells` and shifting those beyond them down (up)
  // when `rows`, else right (left).
  static StructureEdit Of(SheetId sheet, const Area& cells, bool rows, bool insert);
  // Whether the band is the sheet's whole width (height): whole rows (columns) move.
  bool WholeLines() const;
  // The number of lines along the axis (rows or columns of a sheet).
  int AxisSize() const { return rows ? kMaxRows : kMaxColumns; }
};

// Where a line (row or column index along the edit's axis) goes, ignoring the band; nullopt when
// it is removed.
std::optional<int> EditedLine(int line, const StructureEdit& edit);
// Where a cell of the edited sheet goes; nullopt when it is removed.
std::optional<CellAddress> EditedCell(CellAddress at, const StructureEdit& edit);
// An area of the edited sheet after the edit, as a reference to it changes: an insert at or
// before its first line moves it, one after its first line and at or before its last line grows
// it; a removal shrinks it, and nullopt means every line of it was removed. Only an area lying
// wholly inside the band changes; one spanning the whole axis (whole columns for a row edit)
// never does.
std::optional<Area> EditedArea(const Area& area, const StructureEdit& edit);
// Adjusts a reference of a formula whose cell is on sheet `host` (names: the sheet they name);
// false when every cell it pointed at was removed. A reference through a span of sheets stays.
bool EditReference(RefSpec& ref, SheetId host, const StructureEdit& edit);

// A block of cells cut and pasted: the cells of `from` go `rows` down and `columns` right, onto
// sheet `to_sheet`.
struct BlockMove {
  Area from;  // with its sheet
  SheetId to_sheet = 0;
  int rows = 0, columns = 0;
};
// Adjusts a reference of a formula whose cell was on sheet `host_before` and is now on
// `host_after` (a moved formula) to a move: one lying wholly inside the moved block follows it;
// one lying wholly inside the cells the block replaced points at cells no longer there (false);
// any other, and one through a span of sheets, stays on the cells it pointed at.
bool MoveReference(RefSpec& ref, SheetId host_before, SheetId host_after, const BlockMove& move);

}  // namespace office::excel
