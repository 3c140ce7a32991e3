// Recalculation: brings a book's formulas up to date. It marks dirty what the recorded changes
// reach through the dependency index, and every volatile formula, then evaluates the dirty
// formulas with an explicit stack, so that a calculation costs what it calculates.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/dependency_index.h"
#include "office/excel/calc/formula_table.h"
#include "office/excel/calc/operand.h"
#include "office/excel/calc/sheet.h"
#include "office/excel/calc/value.h"

namespace office::excel {

class ArrayMemo;
class Book;
class Evaluator;

class Recalculation {
 public:
  // The recalculation of a book's formulas, found through its dependency index; the book, the
  // table and the index must outlive it.
  Recalculation(Book& book, FormulaTable& formulas, const DependencyIndex& index)
      : book_(book), formulas_(formulas), index_(index) {}
  Recalculation(const Recalculation&) = delete;
  Recalculation& operator=(const Recalculation&) = delete;

  // Records that a cell's value changed: the formulas reading it are calculated next time.
  // Past a count proportional to the formulas, every formula is (recording costs no more).
  void Changed(SheetId sheet, CellAddress at);
  // Records that a formula (in use) may give another result, its references or its cell having
  // moved: it is calculated next time, and what reads it. Past a count proportional to the
  // formulas, every formula is.
  void Touched(std::int32_t id);
  // Records that anything may have changed: the next calculation calculates every formula.
  void ChangedAll() { all_changed_ = true; }
  // Forgets the recorded changes (a workbook just loaded keeps the results stored in it).
  void ForgetChanges();
  // Records the cells of the formulas listed as still to be calculated as changed, so that what
  // reads them is calculated after them (formulas a file stored without results). They are listed
  // when the next calculation begins: a workbook only read, or calculated in full, needs none.
  void ChangedDirty() { dirty_changed_ = true; }
  // Lists a formula (in use) as still to be calculated.
  void MarkDirty(std::int32_t id) {
    FormulaCell& fc = formulas_.At(id);
    fc.dirty = true;
    if (!fc.listed) {
      fc.listed = true;
      dirty_ids_.push_back(id);
    }
  }
  // Notes the formula in a slot as volatile: it is calculated at every calculation while it
  // stays in that slot and volatile.
  void AddVolatile(std::int32_t id) { volatile_ids_.push_back(id); }
  // Lists the volatile formulas afresh from the table (once the dependency index, which marks
  // the readers of volatile names, was rebuilt).
  void ListVolatile();

  // Calculates every formula that changed or depends on a change, and every volatile formula
  // with all that depends on it, in dependency order. Formulas in a circular chain get #VALUE!.
  // It is MarkChanges followed by CalculateMarked.
  void Calculate();
  // What Calculate marks: the formulas the recorded changes reach, and the volatile ones.
  void MarkChanges() { Propagate(std::nullopt); }
  // Evaluates every formula marked or listed as still to be calculated.
  void CalculateMarked() { Run(std::nullopt); }
  // Whether a volatile formula was listed at the last marking.
  bool HasVolatile() const { return !volatile_ids_.empty(); }
  // Whether a marking now would follow nothing through the index: no change recorded, no
  // formula touched or still to be calculated, none calling a volatile function (every such
  // formula is noted as volatile when it takes its slot).
  bool NothingToFollow() const;
  // The same, for the formulas of one sheet only; formulas on other sheets keep their values
  // (those still to be calculated stay so).
  void CalculateSheet(SheetId sheet);
  // Calculates every formula of the book.
  void CalculateFull();
  // Calculates the formulas still to be calculated and what reads them, leaving the volatile
  // ones as they stand.
  void CalculatePending();
  // Calculates one formula (just entered, in use) from the cells as they stand, recursing into
  // none; it stays listed when it read formulas still to be calculated. `memo`: the arrays of the
  // formulas entered with it, or null.
  void CalculateEntered(std::int32_t id, ArrayMemo* memo = nullptr);
  // Number of formulas still waiting to be calculated.
  std::size_t DirtyCount() const;

 private:
  // Marks the dependents of the recorded changes and, with `volatiles`, of the volatile formulas
  // (those of `volatile_sheet` only, when given) dirty.
  void Propagate(std::optional<SheetId> volatile_sheet, bool volatiles = true);
  // Lists the volatile formulas (of one sheet, when given) dirty, queueing their cells in `work`.
  void MarkVolatile(std::optional<SheetId> sheet,
                    std::vector<std::pair<SheetId, CellAddress>>& work);
  void MarkAllDirty();
  // Evaluates the dirty formulas (of one sheet, when given) until none is left.
  void Run(std::optional<SheetId> only_sheet);
  // A formula's result, or for an array formula the result of each of its cells (row by row).
  struct Outcome {
    Value value;
    ArrayValue spread;
    // The cells keep what they hold: a formula read with its results whose result depends on
    // what the engine cannot calculate, or whose results spill to another size.
    bool keep = false;
  };
  // Whether a result (or an element of an array formula's) is an error.
  static bool HoldsError(const Outcome& outcome);
  // The outcome of the formula in slot `id`.
  Outcome Evaluate(Evaluator& ev, std::int32_t id);
  // Puts a formula's results into its cells (rounded when the precision is as displayed).
  void Store(std::int32_t id, const Outcome& outcome);
  // A formula's result as a cell stores it (rounded when the precision is as displayed).
  Value StoredResult(const Cell& cell, Value v) const;

  Book& book_;
  FormulaTable& formulas_;
  const DependencyIndex& index_;
  // The formulas waiting to be calculated and the volatile ones, so that a calculation costs what
  // it calculates, not the size of the workbook.
  std::vector<std::int32_t> dirty_ids_;
  std::vector<std::int32_t> volatile_ids_;
  std::vector<std::pair<SheetId, CellAddress>> changes_;
  std::vector<std::int32_t> touched_;
  bool all_changed_ = false;
  bool dirty_changed_ = false;  // the dirty formulas' cells are still to be recorded as changed
};

}  // namespace office::excel
