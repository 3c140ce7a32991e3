// The book's structure edits (inserted, removed and moved cells, with every formula and name
// re-referenced) and its blocks of cells (copy and paste, fill, sort).
#include <algorithm>
#include <map>
#include <set>

#include "office/excel/calc/book.h"
#include "office/excel/calc/failures.h"

namespace office::excel {

namespace {

// Returns the area with its corners ordered, so row0 <= row1 and col0 <= col1. For example, rows
// 5..2 become 2..5; the sheet is kept.
Area Normalized(Area a) {
  if (a.row0 > a.row1) std::swap(a.row0, a.row1);
  if (a.col0 > a.col1) std::swap(a.col0, a.col1);
  return a;
}

// Holds only for an area whose corners are ordered and that lies wholly within kMaxRows by
// kMaxColumns. An area given with inverted corners fails, so callers normalize it first.
bool OnSheet(const Area& a) {
  return a.row0 >= 0 && a.col0 >= 0 && a.row1 < kMaxRows && a.col1 < kMaxColumns &&
         a.row0 <= a.row1 && a.col0 <= a.col1;
}

}  // namespace

// Removes every stored cell in the area, and does nothing when the sheet is not found. The slot of
// each array formula met in the area is taken out of the dependencies and the formula table once,
// before the cells go. Its cells then get formula -1, so DropFormula is not handed a slot already
// removed.
void Book::EraseCells(const Area& cells) {
  Sheet* sheet = FindSheet(cells.sheet);
  if (!sheet) return;
  // Addresses are gathered first because the cells are erased only after the walk over them ends.
  std::vector<CellAddress> stored;
  std::set<std::int32_t> arrays;
  sheet->ForEachIn(cells.row0, cells.col0, cells.row1, cells.col1,
                   [&](int r, int c, const Cell& cell) {
                     stored.push_back(CellAddress{r, c});
                     if (cell.HasFormula() && formulas_.At(cell.formula).IsArray())
                       arrays.insert(cell.formula);
                   });
  for (std::int32_t id : arrays) {
    dependencies_.Remove(id);
    formulas_.Remove(id);
  }
  // Each address was seen in the walk and is erased only here, so Find still returns a cell.
  for (auto at = stored.rbegin(); at != stored.rend(); ++at) {
    Cell& cell = *sheet->Find(at->row, at->col);
    if (cell.HasFormula() && arrays.count(cell.formula)) cell.formula = -1;
    DropFormula(cell);
    sheet->Erase(at->row, at->col);
  }
}

// Passes each sheet-qualified reference of every defined name to `visit`, with id -1 and the
// reference's own sheet as host. Whatever `visit` returns goes back to ForEachReference.
void Book::ReReferenceNames(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit) {
  for (DefinedName& name : names_) {
    ForEachReference(name.formula, CellAddress{}, CellAddress{}, [&](RefSpec& ref) {
      // A name's references without a sheet are relative to wherever the name is used.
      if (ref.sheet == kHostSheet) return true;
      return visit(-1, ref.sheet, ref);
    });
  }
}

// Visits the names, then every in-use formula slot. `id` and `host` are captured by reference and
// set before each EditReferences call, so one std::function serves all slots. Without `moved_to`
// each formula keeps its address. The count is of the slots whose references changed or whose
// address moved.
std::size_t Book::ReReferenceAll(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit,
                                 const std::function<CellAddress(std::int32_t)>& moved_to) {
  ReReferenceNames(visit);
  std::size_t changed = 0;
  std::int32_t id = -1;
  SheetId host = 0;
  const std::function<bool(RefSpec&)> visit_one = [&](RefSpec& ref) {
    return visit(id, host, ref);
  };
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    id = static_cast<std::int32_t>(i);
    const FormulaCell& fc = formulas_.At(id);
    if (!fc.in_use) continue;
    host = fc.sheet;
    const CellAddress from = fc.at, to = moved_to ? moved_to(id) : fc.at;
    if (formulas_.EditReferences(id, to, visit_one) || !(from == to)) ++changed;
  }
  return changed;
}

// After the rewrite, marks the index stale, drops any results kept from loading, marks every
// formula changed and ends with AfterEdit.
void Book::ReReference(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit,
                       const std::function<CellAddress(std::int32_t)>& moved_to) {
  ReReferenceAll(visit, moved_to);
  // Indexed again once, before the next calculation: a run of moves costs one indexing.
  reindex_ = true;
  results_as_loaded_ = false;
  recalculation_.ChangedAll();
  AfterEdit();
}

// Inserts or deletes `count` rows or columns from `first`, only within band0..band1 on the other
// axis. It checks data loss and arrays before touching any cell. Then it shifts the cells, remaps
// hidden rows and re-references either every formula or only those the index names.
void Book::EditStructure(const StructureEdit& edit) {
  Sheet& sheet = SheetOrThrow(edit.sheet);
  if (edit.count <= 0 || edit.first < 0 || edit.first >= edit.AxisSize() || edit.band0 < 0 ||
      edit.band0 > edit.band1 || edit.band1 >= (edit.rows ? kMaxColumns : kMaxRows))
    ThrowExcelFailure("Application-defined or object-defined error");
  const int last = edit.AxisSize() - 1;
  auto band_area = [&](int lo, int hi) {
    return edit.rows ? Area{edit.sheet, lo, edit.band0, hi, edit.band1}
                     : Area{edit.sheet, edit.band0, lo, edit.band1, hi};
  };
  if (edit.insert) {
    const Area lost = band_area(std::max(edit.first, last - edit.count + 1), last);
    bool any = false;
    sheet.ForEachIn(lost.row0, lost.col0, lost.row1, lost.col1,
                    [&](int, int, const Cell&) { any = true; });
    if (any)
      ThrowExcelFailure(
          "To prevent possible loss of data, cells that are not empty cannot be shifted off the "
          "worksheet.");
  }
  // While the index is current, the formulas standing in the cells that move or go and those
  // it finds reading them are all the edit can change; the array formulas there are checked.
  // Otherwise every formula is visited anyway, the array formulas of the sheet among them.
  const bool indexed = !reindex_;
  // `touched` collects the ordinary formulas in cells from `first` to the end of the band, which
  // move or go. `arrays` collects the array formulas there.
  std::vector<std::int32_t> touched, arrays;
  if (indexed) {
    const Area beyond = band_area(edit.first, last);
    sheet.ForEachIn(beyond.row0, beyond.col0, beyond.row1, beyond.col1,
                    [&](int, int, const Cell& cell) {
                      if (!cell.HasFormula()) return;
                      if (formulas_.At(cell.formula).IsArray())
                        arrays.push_back(cell.formula);
                      else
                        touched.push_back(cell.formula);
                    });
    // The cells of one array formula share a slot, so it would be listed once per cell.
    std::sort(arrays.begin(), arrays.end());
    arrays.erase(std::unique(arrays.begin(), arrays.end()), arrays.end());
  } else {
    for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
      const FormulaCell& fc = formulas_.At(static_cast<std::int32_t>(i));
      if (fc.in_use && fc.IsArray() && fc.sheet == edit.sheet)
        arrays.push_back(static_cast<std::int32_t>(i));
    }
  }
  // An array formula moves or goes as a whole, or the edit is refused; one with no cell there
  // stays where it is.
  for (std::int32_t id : arrays) {
    const FormulaCell& fc = formulas_.At(id);
    const Area cells = fc.ArrayCells();
    // EditedCell gives no value for a cell the edit removes. Every cell must shift by the same
    // offset as the first cell, or all must go when it goes. For example, deleting row 3 under an
    // array in rows 2..4 keeps row 2 but removes row 3, so the edit is refused.
    const auto first = EditedCell(fc.at, edit);
    for (int r = cells.row0; r <= cells.row1; ++r) {
      for (int c = cells.col0; c <= cells.col1; ++c) {
        const auto moved = EditedCell(CellAddress{r, c}, edit);
        const bool same = first ? moved && moved->row - r == first->row - fc.at.row &&
                                      moved->col - c == first->col - fc.at.col
                                : !moved;
        if (!same) ThrowExcelFailure("You cannot change part of an array.");
      }
    }
  }
  // The edit is targeted only while the index is current and few formulas stand in the moving
  // cells. The readers found by dependencies_.Reaching and the arrays are then added and
  // duplicates removed. If the total is no longer few, the full pass is used.
  bool targeted = indexed && FewFormulas(touched.size());
  if (targeted) {
    const std::vector<std::int32_t> reading =
        dependencies_.Reaching(edit.sheet, edit.rows, edit.first, edit.band0, edit.band1);
    touched.insert(touched.end(), arrays.begin(), arrays.end());
    touched.insert(touched.end(), reading.begin(), reading.end());
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    targeted = FewFormulas(touched.size());
  }
  if (edit.insert) {
    if (edit.rows)
      sheet.ShiftRows(edit.first, edit.count, edit.band0, edit.band1);
    else
      sheet.ShiftColumns(edit.first, edit.count, edit.band0, edit.band1);
  } else {
    const int gone_last = std::min(edit.first + edit.count - 1, last);
    EraseCells(band_area(edit.first, gone_last));
    if (edit.rows)
      sheet.ShiftRows(gone_last + 1, -edit.count, edit.band0, edit.band1);
    else
      sheet.ShiftColumns(gone_last + 1, -edit.count, edit.band0, edit.band1);
  }
  // Hidden and filtered rows are remapped only when whole rows are inserted or deleted. Rows that
  // EditedLine reports as removed drop out of both sets.
  if (edit.rows && edit.WholeLines() && !sheet.HiddenRows().empty()) {
    const auto moved = [&](const std::set<int>& rows) {
      std::set<int> to;
      for (int r : rows)
        if (const auto line = EditedLine(r, edit)) to.insert(*line);
      return to;
    };
    sheet.SetHiddenRows(moved(sheet.HiddenRows()), moved(sheet.FilteredRows()));
  }
  const auto visit = [&](std::int32_t, SheetId host, RefSpec& ref) {
    return EditReference(ref, host, edit);
  };
  // Formulas on the edited sheet get their address after the edit; formulas on other sheets keep
  // theirs.
  const auto moved_to = [&](std::int32_t id) {
    const FormulaCell& fc = formulas_.At(id);
    return fc.sheet == edit.sheet ? *EditedCell(fc.at, edit) : fc.at;
  };
  if (!targeted) {
    const std::size_t changed = ReReferenceAll(visit, moved_to);
    // Indexed again once, before the next calculation: a run of such edits costs one indexing;
    // after one that changed few formulas, at once, so that the edits to follow find theirs.
    reindex_ = true;
    recalculation_.ChangedAll();
    // After an edit that changed few formulas the index is rebuilt now, so a later targeted edit
    // can use it.
    if (FewFormulas(changed)) Reindex();
  } else {
    // Names are always visited in full. Each touched formula still in use is re-referenced, its
    // dependency entry is removed and added again at its new position, and it is marked for
    // recalculation.
    ReReferenceNames(visit);
    // Those standing in removed cells went with them.
    std::erase_if(touched, [&](std::int32_t id) { return !formulas_.At(id).in_use; });
    for (std::int32_t id : touched) {
      const SheetId host = formulas_.At(id).sheet;
      formulas_.EditReferences(id, moved_to(id),
                               [&](RefSpec& ref) { return EditReference(ref, host, edit); });
      dependencies_.Remove(id);
      dependencies_.Add(id);
      recalculation_.Touched(id);
    }
  }
  // The first structure edit after loading stops relying on loaded results and marks every formula
  // changed.
  if (results_as_loaded_) {
    results_as_loaded_ = false;
    recalculation_.ChangedAll();
  }
  AfterEdit();
}

// Moves a block to a position on any sheet. Source and target are checked against the sheet edges
// and against cutting an array. For example, rows 1..2 and columns 1..2 moved to (5, 0) give dr 4
// and dc -1, so the target is rows 5..6 and columns 0..1.
void Book::MoveCells(const Area& from_cells, SheetId to_sheet, CellAddress to) {
  const Area cells = Normalized(from_cells);
  Sheet& from = SheetOrThrow(cells.sheet);
  Sheet& dest = SheetOrThrow(to_sheet);
  const int dr = to.row - cells.row0, dc = to.col - cells.col0;
  const Area target{to_sheet, to.row, to.col, cells.row1 + dr, cells.col1 + dc};
  if (!OnSheet(cells) || !OnSheet(target))
    ThrowExcelFailure("Application-defined or object-defined error");
  if (HoldsPartOfArray(cells.sheet, cells) || HoldsPartOfArray(to_sheet, target))
    ThrowExcelFailure("You cannot change part of an array.");
  struct Taken {
    int row, col;
    Cell cell;
  };
  // The cells are copied out before any erasing, so a target that overlaps the source does not
  // overwrite cells not yet taken.
  std::vector<Taken> taken;
  from.ForEachIn(cells.row0, cells.col0, cells.row1, cells.col1,
                 [&](int r, int c, const Cell& cell) {
                   taken.push_back(Taken{r, c, cell});
                 });
  // The source is emptied first. EraseCells then clears only what the target held apart from the
  // moved cells.
  for (auto t = taken.rbegin(); t != taken.rend(); ++t) from.Erase(t->row, t->col);
  EraseCells(target);
  std::set<std::int32_t> moved;
  for (Taken& t : taken) {
    if (t.cell.HasFormula()) moved.insert(t.cell.formula);
    dest.Ensure(t.row + dr, t.col + dc) = std::move(t.cell);
  }
  // A moved formula's slot takes the destination sheet; its address is updated by `moved_to`
  // during ReReference.
  for (std::int32_t id : moved) formulas_.At(id).sheet = to_sheet;
  const BlockMove move{cells, to_sheet, dr, dc};
  ReReference(
      [&](std::int32_t id, SheetId host, RefSpec& ref) {
        // A moved formula's references without a sheet meant the sheet it came from.
        const SheetId before = id >= 0 && moved.count(id) ? cells.sheet : host;
        return MoveReference(ref, before, host, move);
      },
      [&](std::int32_t id) {
        const CellAddress at = formulas_.At(id).at;
        return moved.count(id) ? CellAddress{at.row + dr, at.col + dc} : at;
      });
}

// Copies a block as offsets from its top-left cell, with each cell's address, value and number
// format code. A non-array formula shares its tree; an array formula's cells carry only their
// value. A missing sheet gives an empty block that keeps its size.
Book::CellBlock Book::TakeCells(const Area& cells) const {
  CellBlock block;
  block.source = this;
  block.rows = cells.Rows();
  block.columns = cells.Columns();
  const Sheet* sheet = FindSheet(cells.sheet);
  if (!sheet) return block;
  sheet->ForEachIn(cells.row0, cells.col0, cells.row1, cells.col1,
                   [&](int r, int c, const Cell& cell) {
                     CellCopy copy;
                     copy.row = r - cells.row0;
                     copy.column = c - cells.col0;
                     copy.origin = CellAddress{r, c};
                     copy.value = cell.value;
                     copy.number_format = format_codes_[cell.format];
                     if (cell.HasFormula() && !formulas_.At(cell.formula).IsArray())
                       copy.formula = formulas_.At(cell.formula).formula;
                     block.cells.push_back(std::move(copy));
                   });
  return block;
}

void Book::PutCells(const CellBlock& block, SheetId sheet_id, CellAddress to,
                    const PutOptions& options) {
  SheetOrThrow(sheet_id);
  // Transposing swaps the block's dimensions, and below, each cell's row and column offsets.
  const int rows = options.transpose ? block.columns : block.rows;
  const int columns = options.transpose ? block.rows : block.columns;
  const Area target{sheet_id, to.row, to.col, to.row + rows - 1, to.col + columns - 1};
  if (rows <= 0 || columns <= 0 || !OnSheet(target))
    ThrowExcelFailure("Application-defined or object-defined error");
  if (HoldsPartOfArray(sheet_id, target)) ThrowExcelFailure("You cannot change part of an array.");
  // The block's cells by where they land (row, column from `to`).
  std::map<std::pair<int, int>, const CellCopy*> at;
  for (const CellCopy& copy : block.cells) {
    const int r = options.transpose ? copy.column : copy.row;
    const int c = options.transpose ? copy.row : copy.column;
    at[{r, c}] = &copy;
  }
  // Pasting runs with `deferring_` set and a fresh entry memo. Resume clears both if a call below
  // throws; on success they are cleared explicitly, and AfterEdit runs once for the whole block.
  deferring_ = true;
  entry_memo_.emplace();
  struct Resume {
    Book& book;
    ~Resume() {
      book.deferring_ = false;
      book.entry_memo_.reset();
    }
  } resume{*this};
  // Stored cells the block has nothing for are emptied, unless blanks are skipped.
  if (!options.skip_blanks) {
    std::vector<CellAddress> emptied;
    FindSheet(sheet_id)->ForEachIn(target.row0, target.col0, target.row1, target.col1,
                                   [&](int r, int c, const Cell&) {
                                     if (!at.count({r - to.row, c - to.col}))
                                       emptied.push_back(CellAddress{r, c});
                                   });
    for (const CellAddress& cell : emptied) {
      ClearContents(sheet_id, cell);
      // With formats pasted, an emptied cell also gets the "General" number format.
      if (options.formats) SetNumberFormat(sheet_id, cell, "General");
    }
  }
  for (const auto& [offset, found] : at) {
    const CellCopy& copy = *found;
    const CellAddress cell{to.row + offset.first, to.col + offset.second};
    // The format first, so that the value goes into the format it came with.
    if (options.formats) SetNumberFormat(sheet_id, cell, copy.number_format);
    if (options.formulas && copy.formula) {
      // Within the same book the tree is reused at the new cell when FitsAt allows. Otherwise a
      // copy is checked with the cell as anchor, and each reference falling off the sheet returns
      // false.
      if (block.source == this) {
        // The tree is anchored at its cell: its relative parts follow it. References whose
        // relative parts leave the sheet there become #REF!.
        if (FitsAt(*copy.formula, cell)) {
          PutFormula(sheet_id, cell, copy.formula);
        } else {
          Formula formula = *copy.formula;
          ForEachReference(formula, cell, cell, [](RefSpec& ref) {
            return ref.row0 >= 0 && ref.col0 >= 0 && ref.row1 < kMaxRows && ref.col1 < kMaxColumns;
          });
          PutFormula(sheet_id, cell, std::make_shared<const Formula>(std::move(formula)));
        }
        continue;
      }
      // A formula from another book is written as R1C1 text at its origin and parsed again at the
      // destination. If parsing fails, the cell gets the copied value instead.
      const std::string r1c1 =
          block.source->FormulaText(*copy.formula, Notation::kR1C1, copy.origin);
      auto parsed = ParseFormula(r1c1, ParsingContext(Notation::kR1C1, cell, sheet_id));
      if (parsed) {
        PutFormula(sheet_id, cell, std::make_shared<const Formula>(std::move(*parsed)));
        continue;
      }
    }
    // With blanks skipped, an empty copied value leaves the cell's current content in place.
    if (options.skip_blanks && copy.value.IsEmpty()) continue;
    SetValue(sheet_id, cell, copy.value);
  }
  deferring_ = false;
  entry_memo_.reset();
  AfterEdit();
}

}  // namespace office::excel
