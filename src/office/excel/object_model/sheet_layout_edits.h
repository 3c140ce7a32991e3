// What a sheet holds besides its cells (styles, merges, widths, row attributes, kept formulas,
// the selection), moved along with its cells when they are inserted, removed, moved, copied or
// reordered. Internal to the object model.
#pragma once

#include <functional>
#include <optional>

#include "office/excel/calc/re_referencing.h"
#include "office/excel/files/workbook_content.h"

namespace office::excel {

// Drops the entries of a cell-keyed map (styles, text runs, kept formulas) that lie in `cells`.
template <class Map>
void EraseCellsIn(Map& map, const Area& cells) {
  std::erase_if(map, [&](const auto& entry) {
    const CellAddress at = CellOfKey(entry.first);
    return cells.Contains(at.row, at.col);
  });
}

// Moves a sheet's layout along with an insert or removal of cells: what sat on removed cells
// goes. The selection follows its cells, except that one which is the edited range itself stays
// where it is (the inserted cells, or those that took the removed ones' place).
void EditLayout(SheetLayout& layout, const StructureEdit& edit, const Area& edited);
// Gives the cells inserted by `edit` the look of the line before them (formats from above or
// left): cell styles, and for whole rows (columns) the row attributes (column width).
void CopyLookFromBefore(SheetLayout& layout, const StructureEdit& edit);
// Re-keys the cell-keyed parts of a layout that lie inside `cells` (styles, text runs, kept
// formulas): `to` gives where each goes, nullopt to drop it.
void RekeyCells(SheetLayout& layout, const Area& cells,
                const std::function<std::optional<CellAddress>(CellAddress)>& to);
// Copies the cell styles and merges of `from` (a block of `source`, which may be `target`) so
// that its first cell lands at `to` of `target` (rows and columns turned round when
// transposing); the styles and merges of the target cells are replaced. Moving, they leave
// `from` (and its kept formulas go with them).
void CopyLook(SheetLayout& source, const Area& from, SheetLayout& target, CellAddress to,
              bool transpose, bool move);
// Copies the cell styles and merges of `from` over `to`, which lies below it with the same
// columns (down) or right of it with the same rows, line after line of `from`'s depth, the last
// copy cut to what is left: what a CopyLook of each copy does, in one pass over the layout.
void FillLook(SheetLayout& layout, const Area& from, const Area& to, bool down);

}  // namespace office::excel
