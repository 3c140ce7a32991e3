// The sparse cell store of a sheet.
#include "office/excel/calc/sheet.h"

namespace office::excel {

const Cell* Sheet::Find(int row, int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return nullptr;
  const Column& column = columns_[static_cast<std::size_t>(col)];
  auto it = std::lower_bound(column.rows.begin(), column.rows.end(), row);
  if (it == column.rows.end() || *it != row) return nullptr;
  return &column.cells[static_cast<std::size_t>(it - column.rows.begin())];
}

Cell* Sheet::Find(int row, int col) {
  return const_cast<Cell*>(static_cast<const Sheet*>(this)->Find(row, col));
}

Cell& Sheet::Ensure(int row, int col) {
  if (col >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(col) + 1);
  Column& column = columns_[static_cast<std::size_t>(col)];
  // Rows are usually filled top to bottom: try the end first.
  if (column.rows.empty() || column.rows.back() < row) {
    column.rows.push_back(row);
    column.cells.emplace_back();
    return column.cells.back();
  }
  auto it = std::lower_bound(column.rows.begin(), column.rows.end(), row);
  std::size_t i = static_cast<std::size_t>(it - column.rows.begin());
  if (it != column.rows.end() && *it == row) return column.cells[i];
  column.rows.insert(it, row);
  column.cells.insert(column.cells.begin() + static_cast<std::ptrdiff_t>(i), Cell{});
  return column.cells[i];
}

void Sheet::Erase(int row, int col) {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return;
  Column& column = columns_[static_cast<std::size_t>(col)];
  auto it = std::lower_bound(column.rows.begin(), column.rows.end(), row);
  if (it == column.rows.end() || *it != row) return;
  std::size_t i = static_cast<std::size_t>(it - column.rows.begin());
  column.rows.erase(it);
  column.cells.erase(column.cells.begin() + static_cast<std::ptrdiff_t>(i));
}

int Sheet::LastRow() const {
  int last = -1;
  for (const Column& c : columns_)
    if (!c.rows.empty()) last = std::max(last, c.rows.back());
  return last;
}

}  // namespace office::excel
