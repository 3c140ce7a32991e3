// FormulaTable: the formulas of one book, each in a numbered slot that its cell refers to, with
// what the dependency index and the recalculation keep about each; freed slots are reused.
#pragma once

#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/formula.h"
#include "office/excel/calc/text_pool.h"

namespace office::excel {

struct FormulaCell {
  // The tree, anchored at `at`; formulas alike in R1C1 notation may share one, so it is changed
  // only through the table, which copies it first.
  std::shared_ptr<const Formula> formula;
  SheetId sheet = 0;
  CellAddress at;
  bool in_use = false;
  bool dirty = false;        // still to be calculated
  bool listed = false;       // in the recalculation's list of formulas to calculate
  bool waiting = false;      // during a calculation: evaluated, waiting for cells it reads
  bool is_volatile = false;  // calls a volatile function or reads a name that does
  // Read from a file: where the formula calls a function of a newer program that the engine does
  // not know, its cells keep what the file stored (its results, or none) rather than #NAME?.
  bool keeps_stored = false;
  std::uint32_t generation = 0;  // bumped when the slot's dependencies are dropped
  // An array formula fills array_rows x array_columns cells from `at`; 0 x 0 for one cell's own.
  int array_rows = 0, array_columns = 0;
  // The text a file stored for the formula (without "="), written back as it was while the formula
  // is unchanged; empty when the formula was entered or changed since. It lies in the table's pool.
  std::string_view file_text;

  bool IsArray() const { return array_rows > 0; }
  // The cells an array formula fills, on its sheet; needs IsArray().
  Area ArrayCells() const {
    assert(IsArray() && "not an array formula");
    return Area{sheet, at.row, at.col, at.row + array_rows - 1, at.col + array_columns - 1};
  }
};
// Every calculation reads the slot of each formula it calculates: kept within a cache line's 64
// bytes, the slots take no more memory to walk than they must. What only a few formulas carry
// lives beside them (FormulaTable::FileMetadata).
static_assert(sizeof(FormulaCell) <= 64, "a formula slot outgrew a cache line");

class FormulaTable {
 public:
  // Puts a formula into a free slot (or a new one) and returns the slot; the slot is in use,
  // clean, not waiting, no array formula, and volatile when the formula calls a volatile function;
  // its list flag and generation stay as they were.
  std::int32_t Add(std::shared_ptr<const Formula> formula, SheetId sheet, CellAddress at);
  // Frees a slot for reuse: it is no longer in use or dirty and holds no formula.
  void Remove(std::int32_t id);
  // The formula of a slot, to be changed in place (its references moved): the text its file
  // stored no longer describes it and is dropped.
  Formula& Edit(std::int32_t id) {
    FormulaCell& fc = At(id);
    fc.file_text = {};
    auto own = std::make_shared<Formula>(*fc.formula);
    Formula& formula = *own;
    fc.formula = std::move(own);
    return formula;
  }

  // The formula in a slot; needs 0 <= id < SlotCount().
  FormulaCell& At(std::int32_t id) {
    assert(id >= 0 && static_cast<std::size_t>(id) < slots_.size() && "no such formula slot");
    return slots_[static_cast<std::size_t>(id)];
  }
  const FormulaCell& At(std::int32_t id) const {
    assert(id >= 0 && static_cast<std::size_t>(id) < slots_.size() && "no such formula slot");
    return slots_[static_cast<std::size_t>(id)];
  }
  // Changes the references of the formula in a slot as ForEachReference does, the formula's cell
  // going to `to`; the one way a formula's tree is changed in place. When a reference changed (or
  // became #REF!) the text its file stored no longer describes it and is dropped, as Edit does.
  // A tree that comes out as it was stays shared. Returns whether a reference changed.
  bool EditReferences(std::int32_t id, CellAddress to, const std::function<bool(RefSpec&)>& visit) {
    FormulaCell& fc = At(id);
    // Most references come out anchored as they were (the cell and what it reads moved alike):
    // the tree is copied only when one does not.
    bool changed = false, copy = false;
    for (const RefSpec& stored : fc.formula->refs) {
      const RefSpec before = ResolveRef(stored, fc.at);
      RefSpec ref = before;
      const bool stays = visit(ref);
      changed = changed || !stays || !(ref == before);
      copy = copy || !stays || !(AnchorRef(ref, to) == stored);
    }
    if (copy) {
      Formula edited = *fc.formula;
      ForEachReference(edited, fc.at, to, visit);
      fc.formula = std::make_shared<const Formula>(std::move(edited));
    }
    fc.at = to;
    if (changed) fc.file_text = {};
    return changed;
  }
  // The cell metadata a file stored with the formula of a slot (its place in the workbook's
  // metadata part: the mark of a formula whose results spill), written back with it; 0 for none.
  // It goes with the slot's formula: freeing or refilling the slot drops it.
  std::uint32_t FileMetadata(std::int32_t id) const {
    if (file_metadata_.empty()) return 0;
    const auto found = file_metadata_.find(id);
    return found == file_metadata_.end() ? 0 : found->second;
  }
  void SetFileMetadata(std::int32_t id, std::uint32_t metadata) {
    assert(At(id).in_use && "no formula in the slot");
    if (metadata == 0)
      file_metadata_.erase(id);
    else
      file_metadata_[id] = metadata;
  }

  // Number of slots, in use or free.
  std::size_t SlotCount() const { return slots_.size(); }
  // A copy of a file's text of a formula that lives as long as the table, for a slot's file_text.
  std::string_view KeepFileText(std::string_view text) { return file_texts_.Keep(text); }

 private:
  // Grown a block at a time: a slot never moves, and a large table is never copied to grow.
  std::deque<FormulaCell> slots_;
  TextPool file_texts_;
  std::vector<std::int32_t> free_;
  // Few formulas carry metadata (only those whose results spill): kept by slot, not in every slot.
  std::unordered_map<std::int32_t, std::uint32_t> file_metadata_;
};

}  // namespace office::excel
