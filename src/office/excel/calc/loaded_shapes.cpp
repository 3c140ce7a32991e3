// The trees of formulas read from a file, by shape key or by the formula above in the column.
#include "office/excel/calc/loaded_shapes.h"

#include <cassert>

namespace office::excel {

// Looks first at the formula read last in this column on the same sheet; when this text fills it
// down, its tree is reused and the column moves on to this row without building a key.
std::shared_ptr<const Formula> LoadedShapes::Find(SheetId sheet, CellAddress at,
                                                  std::string_view text) {
  sheet_ = sheet;
  at_ = at;
  text_ = text;
  // Cleared before anything can return, so that a Keep after a fill-down hit or a text without a
  // key stores nothing.
  keyed_ = false;
  assert(at.col >= 0 && "a formula's cell lies on the sheet");
  if (static_cast<std::size_t>(at.col) < columns_.size()) {
    Column& above = columns_[static_cast<std::size_t>(at.col)];
    if (above.row >= 0 && above.sheet == sheet &&
        IsFilledDown(above.text, above.rows, at.row - above.row, text, rows_)) {
      above.row = at.row;
      above.text = text;
      // The new row spellings go to the column; rows_ is left holding the old ones.
      above.rows.swap(rows_);
      return above.tree;
    }
  }
  if (!FormulaShapeKey(text, at, key_, &rows_)) return nullptr;
  keyed_ = true;
  auto it = by_key_.find(key_);
  if (it == by_key_.end()) return nullptr;
  Remember(it->second);
  return it->second;
}

void LoadedShapes::Keep(std::shared_ptr<const Formula> tree) {
  if (!keyed_) return;
  Remember(tree);
  // emplace keeps an entry already under this key.
  by_key_.emplace(key_, std::move(tree));
}

void LoadedShapes::Remember(std::shared_ptr<const Formula> tree) {
  const auto col = static_cast<std::size_t>(at_.col);
  if (col >= columns_.size()) columns_.resize(col + 1);
  Column& column = columns_[col];
  column.sheet = sheet_;
  column.row = at_.row;
  column.text = text_;
  column.rows = rows_;
  column.tree = std::move(tree);
}

void LoadedShapes::Clear() {
  by_key_.clear();
  columns_.clear();
  key_.clear();
  rows_.clear();
  text_ = std::string_view();
}

}  // namespace office::excel
