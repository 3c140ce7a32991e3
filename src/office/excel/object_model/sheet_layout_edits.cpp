// Sheet layouts following their cells.
#include "office/excel/object_model/sheet_layout_edits.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace office::excel {

namespace {

// A map keyed by CellKey re-keyed by `to`; entries it drops go.
template <class Map>
void Rekey(Map& map, const std::function<std::optional<CellAddress>(CellAddress)>& to) {
  // Built into a fresh map rather than edited in place, so an entry moved onto a key not yet
  // visited is neither overwritten nor visited twice; entries for which `to` gives nullopt are not
  // carried over.
  Map moved;
  for (auto& [key, item] : map) {
    const auto at = to(CellOfKey(key));
    if (at) moved.emplace(CellKey(at->row, at->col), std::move(item));
  }
  map = std::move(moved);
}

// An int-keyed map (rows or columns) re-keyed along an edit's axis.
template <class Map>
void RekeyLines(Map& map, const StructureEdit& edit) {
  // Same pattern for row- or column-keyed maps: EditedLine gives each line's new number, or none
  // for a removed line, whose entry goes.
  Map moved;
  for (auto& [line, item] : map) {
    if (auto to = EditedLine(line, edit)) moved.emplace(*to, std::move(item));
  }
  map = std::move(moved);
}

}  // namespace

void RekeyCells(SheetLayout& layout, const Area& cells,
                const std::function<std::optional<CellAddress>(CellAddress)>& to) {
  // Entries outside `cells` that an entry moves onto are replaced by it.
  auto place = [&](auto& map) {
    using Map = std::decay_t<decltype(map)>;
    // One pass splits the entries: outside `cells` they stay under their key, inside they are
    // moved or, where `to` gives nullopt, dropped.
    Map kept, moved;
    for (auto& [key, item] : map) {
      const CellAddress at = CellOfKey(key);
      if (!cells.Contains(at.row, at.col)) {
        kept.emplace(key, std::move(item));
      } else if (auto dest = to(at)) {
        moved.emplace(CellKey(dest->row, dest->col), std::move(item));
      }
    }
    // Moved entries are merged in after the kept ones with insert_or_assign, so an entry moved
    // onto an outside cell replaces what was there; moving B2 onto D2 with D2 outside `cells`
    // leaves B2's style at D2.
    for (auto& [key, item] : moved) kept.insert_or_assign(key, std::move(item));
    map = std::move(kept);
  };
  place(layout.styles);
  place(layout.rich_text);
  place(layout.kept_formulas);
  place(layout.kept_array_cells);
}

void EditLayout(SheetLayout& layout, const StructureEdit& edit, const Area& edited) {
  // One cell mapping serves all four cell-keyed maps, so a cell's style, text run and kept formula
  // land on the same new cell.
  auto cell = [&](CellAddress at) { return EditedCell(at, edit); };
  Rekey(layout.styles, cell);
  Rekey(layout.rich_text, cell);
  Rekey(layout.kept_formulas, cell);
  Rekey(layout.kept_array_cells, cell);
  // The keys of kept array cells are moved already; here the area each one records is shifted too,
  // where EditedArea gives a result.
  for (auto& [key, cells] : layout.kept_array_cells) {
    if (auto a = EditedArea(cells, edit)) cells = *a;
  }
  // A merge for which EditedArea gives no area is dropped; the others are replaced by their edited
  // area.
  std::vector<Area> merged;
  for (const Area& m : layout.merged) {
    if (auto a = EditedArea(m, edit)) merged.push_back(*a);
  }
  layout.merged = std::move(merged);
  // Row attributes, column widths and hidden columns move only when whole rows or columns are
  // inserted or removed; a partial edit leaves them keyed as they were.
  if (edit.WholeLines()) {
    if (edit.rows) {
      RekeyLines(layout.row_attributes, edit);
    } else {
      RekeyLines(layout.column_widths, edit);
      std::set<int> hidden;
      for (int c : layout.hidden_columns)
        if (auto to = EditedLine(c, edit)) hidden.insert(*to);
      layout.hidden_columns = std::move(hidden);
    }
  }
  // The selection is compared with its sheet field set to the edited range's, so only its rows and
  // columns decide whether it is the edited range itself.
  Area selection = layout.selection;
  selection.sheet = edited.sheet;
  if (selection == edited) return;
  if (auto a = EditedArea(selection, edit)) {
    layout.selection = *a;
    // The active cell stays the same cell if it still lies in the moved selection; otherwise it
    // becomes the selection's top-left corner.
    if (auto at = EditedCell(layout.selected, edit); at && a->Contains(at->row, at->col))
      layout.selected = *at;
    else
      layout.selected = CellAddress{a->row0, a->col0};
  }
}

void CopyLookFromBefore(SheetLayout& layout, const StructureEdit& edit) {
  if (!edit.insert || edit.first == 0) return;
  const int before = edit.first - 1;
  // Looks are gathered first and written afterwards, so the loop over layout.styles never meets
  // the styles being written.
  std::vector<std::pair<CellAddress, CellStyle>> looks;
  for (const auto& [key, style] : layout.styles) {
    const CellAddress at = CellOfKey(key);
    const int line = edit.rows ? at.row : at.col;
    const int cross = edit.rows ? at.col : at.row;
    // Only cells of the line before, within the edit's band, count: inserting 2 rows at row 5
    // across columns 1 to 3 copies the styles of row 4, columns 1 to 3, onto rows 5 and 6.
    if (line == before && cross >= edit.band0 && cross <= edit.band1) looks.emplace_back(at, style);
  }
  for (const auto& [at, style] : looks) {
    for (int i = 0; i < edit.count; ++i) {
      const CellAddress to =
          edit.rows ? CellAddress{edit.first + i, at.col} : CellAddress{at.row, edit.first + i};
      layout.styles[CellKey(to.row, to.col)] = style;
    }
  }
  if (!edit.WholeLines()) return;
  if (edit.rows) {
    auto row = layout.row_attributes.find(before);
    if (row == layout.row_attributes.end()) return;
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const auto& attribute : row->second)
      if (attribute.first != "hidden") attributes.push_back(attribute);
    for (int i = 0; i < edit.count; ++i) layout.row_attributes[edit.first + i] = attributes;
  } else {
    auto width = layout.column_widths.find(before);
    if (width == layout.column_widths.end()) return;
    for (int i = 0; i < edit.count; ++i) layout.column_widths[edit.first + i] = width->second;
  }
}

void CopyLook(SheetLayout& source, const Area& from, SheetLayout& target, CellAddress to,
              bool transpose, bool move) {
  // Maps a cell of `from` by its offset from from's corner; transposing swaps the offsets. With
  // `from` at row 2, column 5 and `to` at row 10, column 0, cell (3, 6) has offsets 1 and 1 and
  // lands at (11, 1), while (2, 7) lands at (12, 0).
  auto dest = [&](CellAddress at) {
    const int r = at.row - from.row0, c = at.col - from.col0;
    return transpose ? CellAddress{to.row + c, to.col + r} : CellAddress{to.row + r, to.col + c};
  };
  // The block the copy covers: transposed, its height is from's column count and its width is
  // from's row count.
  const Area target_cells{from.sheet, to.row, to.col,
                          to.row + (transpose ? from.Columns() : from.Rows()) - 1,
                          to.col + (transpose ? from.Rows() : from.Columns()) - 1};
  // Everything to copy is read out before anything is erased, because `source` may be `target` and
  // the erasures below could remove entries the copy still needs.
  std::vector<std::pair<std::uint64_t, CellStyle>> styles;
  for (const auto& [key, style] : source.styles) {
    const CellAddress at = CellOfKey(key);
    if (!from.Contains(at.row, at.col)) continue;
    const CellAddress d = dest(at);
    styles.emplace_back(CellKey(d.row, d.col), style);
  }
  std::vector<Area> merges;
  for (const Area& m : source.merged) {
    // Only merges wholly inside `from` are copied; one that sticks out of it is left behind.
    if (m.row0 < from.row0 || m.row1 > from.row1 || m.col0 < from.col0 || m.col1 > from.col1)
      continue;
    const CellAddress a = dest(CellAddress{m.row0, m.col0});
    const CellAddress b = dest(CellAddress{m.row1, m.col1});
    merges.push_back(Area{m.sheet, a.row, a.col, b.row, b.col});
  }
  std::vector<std::pair<std::uint64_t, std::string>> kept;
  // Only a move carries kept formulas. It clears the styles, kept formulas, text runs and merges
  // of `from` in the source before the target is written, so where the blocks overlap the moved
  // look wins.
  if (move) {
    for (const auto& [key, text] : source.kept_formulas) {
      const CellAddress at = CellOfKey(key);
      if (!from.Contains(at.row, at.col)) continue;
      const CellAddress d = dest(at);
      kept.emplace_back(CellKey(d.row, d.col), text);
    }
    EraseCellsIn(source.styles, from);
    EraseCellsIn(source.kept_formulas, from);
    EraseCellsIn(source.rich_text, from);
    std::erase_if(source.merged, [&](const Area& m) {
      return m.row0 >= from.row0 && m.row1 <= from.row1 && m.col0 >= from.col0 &&
             m.col1 <= from.col1;
    });
  }
  EraseCellsIn(target.styles, target_cells);
  // Two rectangles overlap exactly when both their row ranges and their column ranges intersect,
  // so any merge touching the target block goes, even one reaching outside it.
  std::erase_if(target.merged, [&](const Area& m) {
    return m.row0 <= target_cells.row1 && m.row1 >= target_cells.row0 &&
           m.col0 <= target_cells.col1 && m.col1 >= target_cells.col0;
  });
  for (auto& [key, style] : styles) target.styles[key] = style;
  for (const Area& m : merges) target.merged.push_back(m);
  for (auto& [key, text] : kept) target.kept_formulas[key] = std::move(text);
}

void FillLook(SheetLayout& layout, const Area& from, const Area& to, bool down) {
  // Copies start at to's first line and repeat every `step` lines, `step` being from's depth along
  // the fill direction.
  const int step = down ? from.Rows() : from.Columns();
  const int start = down ? to.row0 : to.col0;
  const int end = down ? to.row1 : to.col1;
  // Where a cell of `from` lands in the copy at `line`, or nullopt where that copy is cut off.
  const auto landing = [&](int row, int col, int line) -> std::optional<CellAddress> {
    const int offset = down ? row - from.row0 : col - from.col0;
    if (line + offset > end) return std::nullopt;
    return down ? CellAddress{line + offset, col} : CellAddress{row, line + offset};
  };
  std::vector<std::pair<CellAddress, CellStyle>> styles;
  for (const auto& [key, style] : layout.styles) {
    const CellAddress at = CellOfKey(key);
    if (from.Contains(at.row, at.col)) styles.emplace_back(at, style);
  }
  std::vector<Area> merges;
  for (const Area& m : layout.merged) {
    if (m.row0 >= from.row0 && m.row1 <= from.row1 && m.col0 >= from.col0 && m.col1 <= from.col1)
      merges.push_back(m);
  }
  // The target is cleared of styles, and of any merge that overlaps it, before the copies are
  // written.
  EraseCellsIn(layout.styles, to);
  std::erase_if(layout.merged, [&](const Area& m) {
    return m.row0 <= to.row1 && m.row1 >= to.row0 && m.col0 <= to.col1 && m.col1 >= to.col0;
  });
  for (int line = start; line <= end; line += step) {
    for (const auto& [at, style] : styles) {
      if (const auto d = landing(at.row, at.col, line))
        layout.styles[CellKey(d->row, d->col)] = style;
    }
    for (const Area& m : merges) {
      const auto a = landing(m.row0, m.col0, line);
      const auto b = landing(m.row1, m.col1, line);
      // A merge is copied only when both of its corners land, so a merge cut off by the last copy
      // is not written at all.
      if (a && b) layout.merged.push_back(Area{m.sheet, a->row, a->col, b->row, b->col});
    }
  }
}

}  // namespace office::excel
