// The slots of a book's formulas: reuse of freed slots.
#include "office/excel/calc/formula_table.h"

#include <utility>

namespace office::excel {

std::int32_t FormulaTable::Add(std::shared_ptr<const Formula> formula, SheetId sheet,
                               CellAddress at) {
  std::int32_t id;
  // Freed slots are reused last-freed first: removing 4 then 7 makes the next Add return 7.
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<std::int32_t>(slots_.size());
    slots_.emplace_back();
  }
  FormulaCell& fc = At(id);
  fc.formula = std::move(formula);
  fc.sheet = sheet;
  fc.at = at;
  fc.in_use = true;
  fc.dirty = false;
  fc.waiting = false;
  // Reads the flag through fc.formula, since the parameter was moved from on the line before.
  fc.is_volatile = fc.formula->is_volatile;
  fc.array_rows = fc.array_columns = 0;
  fc.file_text = {};
  fc.keeps_stored = false;
  // A refilled slot carries no metadata of the formula that held it before.
  if (!file_metadata_.empty()) file_metadata_.erase(id);
  return id;
}

void FormulaTable::Remove(std::int32_t id) {
  FormulaCell& fc = At(id);
  fc.in_use = false;
  fc.dirty = false;
  fc.formula = nullptr;
  fc.file_text = {};
  if (!file_metadata_.empty()) file_metadata_.erase(id);
  // The slot's list flag and generation stay as they were.
  free_.push_back(id);
}

}  // namespace office::excel
