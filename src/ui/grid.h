// ui::Grid: a read-only table of texts, rows top to bottom, each row's cells left to right, shown
// as they are given (a worksheet range as its cells display).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class Grid : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kGrid; }

  using Rows = std::vector<std::vector<std::string>>;
  const Rows& Cells() const { return cells_; }
  // Replaces the whole table; rows may differ in length (missing cells show empty).
  void SetCells(Rows cells) { Assign(cells_, std::move(cells)); }
  // The columns the table draws: as many as its longest row has cells.
  std::size_t ColumnCount() const {
    std::size_t columns = 0;
    for (const auto& row : cells_) columns = std::max(columns, row.size());
    return columns;
  }
  // The text of a cell (0-based); "" outside the table.
  std::string Cell(std::size_t row, std::size_t column) const {
    if (row >= cells_.size() || column >= cells_[row].size()) return {};
    return cells_[row][column];
  }

 private:
  Rows cells_;
};

}  // namespace ui
