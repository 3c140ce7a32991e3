// The recalculation scheduler: dirty marking bounded by a budget, volatile formulas, and the
// explicit evaluation stack with re-queueing and circular detection.
#include "office/excel/calc/recalculation.h"

#include <algorithm>
#include <functional>

#include "office/excel/calc/array_memo.h"
#include "office/excel/calc/book.h"
#include "office/excel/calc/evaluator.h"

namespace office::excel {

namespace {

// Queues the cells a formula fills (every cell of an array formula) for dirty marking.
void QueueCells(const FormulaCell& fc, std::vector<std::pair<SheetId, CellAddress>>& work) {
  for (int r = 0; r < std::max(fc.array_rows, 1); ++r)
    for (int c = 0; c < std::max(fc.array_columns, 1); ++c)
      work.push_back({fc.sheet, CellAddress{fc.at.row + r, fc.at.col + c}});
}

}  // namespace

bool Recalculation::HoldsError(const Outcome& outcome) {
  return outcome.value.IsError() ||
         std::any_of(outcome.spread.values.begin(), outcome.spread.values.end(),
                     [](const Value& v) { return v.IsError(); });
}

void Recalculation::Changed(SheetId sheet, CellAddress at) {
  if (all_changed_) return;
  changes_.push_back({sheet, at});
  if (changes_.size() > 4 * formulas_.SlotCount() + 4096) {
    all_changed_ = true;
    changes_.clear();
  }
}

void Recalculation::Touched(std::int32_t id) {
  if (all_changed_) return;
  touched_.push_back(id);
  if (touched_.size() > 4 * formulas_.SlotCount() + 4096) {
    all_changed_ = true;
    touched_.clear();
  }
}

void Recalculation::ForgetChanges() {
  changes_.clear();
  touched_.clear();
  all_changed_ = false;
  dirty_changed_ = false;
}

void Recalculation::MarkAllDirty() {
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const auto id = static_cast<std::int32_t>(i);
    if (formulas_.At(id).in_use) MarkDirty(id);
  }
}

void Recalculation::ListVolatile() {
  volatile_ids_.clear();
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const auto id = static_cast<std::int32_t>(i);
    const FormulaCell& fc = formulas_.At(id);
    if (fc.in_use && fc.is_volatile) volatile_ids_.push_back(id);
  }
}

void Recalculation::MarkVolatile(std::optional<SheetId> sheet,
                                 std::vector<std::pair<SheetId, CellAddress>>& work) {
  // Slots freed or reused since they were listed drop out of the volatile list here.
  std::erase_if(volatile_ids_, [this](std::int32_t id) {
    const FormulaCell& fc = formulas_.At(id);
    return !fc.in_use || !fc.is_volatile;
  });
  std::sort(volatile_ids_.begin(), volatile_ids_.end());
  volatile_ids_.erase(std::unique(volatile_ids_.begin(), volatile_ids_.end()), volatile_ids_.end());
  for (std::int32_t id : volatile_ids_) {
    const FormulaCell& fc = formulas_.At(id);
    if (sheet && fc.sheet != *sheet) continue;
    MarkDirty(id);
    QueueCells(fc, work);
  }
}

void Recalculation::Propagate(std::optional<SheetId> volatile_sheet, bool volatiles) {
  if (dirty_changed_) {
    dirty_changed_ = false;
    for (std::int32_t id : dirty_ids_) {
      const FormulaCell& fc = formulas_.At(id);
      if (fc.in_use && fc.dirty) Changed(fc.sheet, fc.at);
    }
  }
  if (all_changed_) {
    MarkAllDirty();
    ForgetChanges();
    return;
  }
  std::vector<std::pair<SheetId, CellAddress>> work;
  work.swap(changes_);
  for (std::int32_t id : touched_) {
    const FormulaCell& fc = formulas_.At(id);
    if (!fc.in_use) continue;
    MarkDirty(id);
    QueueCells(fc, work);
  }
  touched_.clear();
  if (volatiles) MarkVolatile(volatile_sheet, work);
  // A change to a cell makes every formula reading it dirty, and so on down the chain. The work is
  // bounded: past the budget, everything is simply recalculated.
  long long budget = 16LL * static_cast<long long>(formulas_.SlotCount()) + 100000;
  auto mark = [&](std::int32_t id) {
    FormulaCell& fc = formulas_.At(id);
    if (fc.dirty) return;
    MarkDirty(id);
    QueueCells(fc, work);
  };
  while (!work.empty()) {
    auto [sheet, at] = work.back();
    work.pop_back();
    budget -= index_.ForEachReader(sheet, at, mark);
    if (budget < 0) {
      MarkAllDirty();
      return;
    }
  }
}

Value Recalculation::StoredResult(const Cell& cell, Value v) const {
  if (book_.PrecisionAsDisplayed() && v.IsNumber())
    return Value::Number(book_.FormatAt(cell.format).RoundAsDisplayed(v.number()));
  return v;
}

Recalculation::Outcome Recalculation::Evaluate(Evaluator& ev, std::int32_t id) {
  const FormulaCell& fc = formulas_.At(id);
  Outcome out;
  if (fc.IsArray())
    out.spread = ev.EvaluateArrayFormula(*fc.formula, fc.array_rows, fc.array_columns);
  else
    out.value = ev.EvaluateFormula(*fc.formula);
  if (ev.Circular()) {
    out.value = Value::Error(ErrorCode::kValue);
    std::fill(out.spread.values.begin(), out.spread.values.end(), out.value);
    // A chain the program that saved the file calculated by iteration, or names defined through
    // each other: the result the file stored stands.
    const Sheet* sheet = book_.FindSheet(fc.sheet);
    const Cell* cell = sheet ? sheet->Find(fc.at.row, fc.at.col) : nullptr;
    out.keep = fc.keeps_stored && cell && !cell->value.IsEmpty();
  } else {
    // Only a result that what cannot be calculated made an error keeps what the file stored; one
    // that passed over it (IFERROR around a function the engine lacks) is calculated.
    out.keep = fc.keeps_stored && ev.MetUncomputable() && HoldsError(out);
    // A formula whose results spill (as its file marks it) fills the cells they spilled into when
    // it was saved; results of another size would spill elsewhere, which the engine does not do,
    // so its cells keep what they hold.
    if (fc.IsArray() && formulas_.FileMetadata(id) != 0 &&
        (ev.ResultRows() != fc.array_rows || ev.ResultColumns() != fc.array_columns))
      out.keep = true;
  }
  return out;
}

void Recalculation::Store(std::int32_t id, const Outcome& outcome) {
  // The evaluation may have grown the sheet's storage: the cells are found afresh.
  const FormulaCell& fc = formulas_.At(id);
  Sheet* sheet = book_.FindSheet(fc.sheet);
  if (!sheet) return;
  if (outcome.keep) return;
  // Calculated once, the formula's cells no longer hold what its file stored: from now on it is
  // calculated as any formula is.
  formulas_.At(id).keeps_stored = false;
  for (int r = 0; r < std::max(fc.array_rows, 1); ++r) {
    for (int c = 0; c < std::max(fc.array_columns, 1); ++c) {
      Cell* cell = sheet->Find(fc.at.row + r, fc.at.col + c);
      if (cell && cell->formula == id)
        cell->value = StoredResult(*cell, fc.IsArray() ? outcome.spread.At(r, c) : outcome.value);
    }
  }
}

void Recalculation::Run(std::optional<SheetId> only_sheet) {
  // Depth-first over an explicit stack: a formula that read cells still to be calculated goes
  // back on the stack above them and is evaluated again once they are done; one that read a
  // formula waiting for it is part of a circular chain and gets #VALUE!.
  // Formulas are mostly entered in the order they depend on each other: starting with the oldest
  // saves most re-evaluations.
  std::vector<std::int32_t> stack;
  for (std::int32_t id : dirty_ids_) {
    const FormulaCell& fc = formulas_.At(id);
    if (fc.in_use && fc.dirty && (!only_sheet || fc.sheet == *only_sheet)) stack.push_back(id);
  }
  std::sort(stack.begin(), stack.end(), std::greater<>());
  ArrayMemo memo;
  while (!stack.empty()) {
    std::int32_t id = stack.back();
    FormulaCell& fc = formulas_.At(id);
    if (!fc.dirty || !fc.in_use) {
      stack.pop_back();
      continue;
    }
    fc.waiting = true;
    Evaluator ev(book_, fc.sheet, fc.at, only_sheet, &memo);
    const Outcome outcome = Evaluate(ev, id);
    if (!ev.Circular() && !ev.Missing().empty()) {
      for (std::int32_t m : ev.Missing()) stack.push_back(m);
      continue;
    }
    Store(id, outcome);
    FormulaCell& done = formulas_.At(id);
    done.dirty = false;
    done.waiting = false;
    stack.pop_back();
  }
  // What is still to be calculated (on other sheets) stays listed.
  std::erase_if(dirty_ids_, [this](std::int32_t id) {
    FormulaCell& fc = formulas_.At(id);
    fc.listed = fc.in_use && fc.dirty;
    return !fc.listed;
  });
}

void Recalculation::Calculate() {
  MarkChanges();
  CalculateMarked();
}

void Recalculation::CalculateSheet(SheetId sheet) {
  Propagate(sheet);
  Run(sheet);
}

void Recalculation::CalculateFull() {
  ForgetChanges();
  MarkAllDirty();
  Run(std::nullopt);
}

void Recalculation::CalculatePending() {
  Propagate(std::nullopt, false);
  Run(std::nullopt);
}

void Recalculation::CalculateEntered(std::int32_t id, ArrayMemo* memo) {
  FormulaCell& fc = formulas_.At(id);
  fc.waiting = true;  // reading its own cell is circular
  Evaluator ev(book_, fc.sheet, fc.at, std::nullopt, memo);
  const Outcome outcome = Evaluate(ev, id);
  FormulaCell& done = formulas_.At(id);
  done.waiting = false;
  Store(id, outcome);
  if (ev.Circular() || ev.Missing().empty()) done.dirty = false;
}

bool Recalculation::NothingToFollow() const {
  return changes_.empty() && touched_.empty() && !all_changed_ && DirtyCount() == 0 &&
         std::none_of(volatile_ids_.begin(), volatile_ids_.end(), [this](std::int32_t id) {
           const FormulaCell& fc = formulas_.At(id);
           return fc.in_use && fc.is_volatile;
         });
}

std::size_t Recalculation::DirtyCount() const {
  std::size_t n = 0;
  for (std::int32_t id : dirty_ids_) {
    const FormulaCell& fc = formulas_.At(id);
    if (fc.in_use && fc.dirty) ++n;
  }
  return n;
}

}  // namespace office::excel
