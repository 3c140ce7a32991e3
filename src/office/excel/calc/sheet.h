// Sheet: the cells of one worksheet, stored sparsely column by column (each column a sorted run of
// rows), so that a whole-column reference visits only the cells that exist and a 100,000-row
// column of formulas costs what its cells cost.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/value.h"

namespace office::excel {

struct Cell {
  Value value;                // the constant, or the formula's last result
  std::int32_t formula = -1;  // the formula's slot in its book, -1 for a constant
  std::uint16_t format = 0;   // the number format's slot in its book, 0 for General
  bool HasFormula() const { return formula >= 0; }
};

class Sheet {
 public:
  Sheet(SheetId id, std::string name) : id_(id), name_(std::move(name)) {}

  SheetId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The cell at an address, or nullptr when none is stored there.
  const Cell* Find(int row, int col) const;
  Cell* Find(int row, int col);
  // The cell at an address, created empty when none is stored there.
  Cell& Ensure(int row, int col);
  // Removes a stored cell; nothing happens when there is none.
  void Erase(int row, int col);

  // Calls f(row, col, cell) for every stored cell inside the rectangle, column by column.
  template <class F>
  void ForEachIn(int row0, int col0, int row1, int col1, F&& f) const {
    int last = std::min<int>(col1, static_cast<int>(columns_.size()) - 1);
    for (int c = std::max(col0, 0); c <= last; ++c) {
      const Column& column = columns_[static_cast<std::size_t>(c)];
      auto it = std::lower_bound(column.rows.begin(), column.rows.end(), row0);
      for (; it != column.rows.end() && *it <= row1; ++it) {
        f(*it, c, column.cells[static_cast<std::size_t>(it - column.rows.begin())]);
      }
    }
  }
  // Calls f(row, col, cell) for every stored cell, column by column; f may change the cell.
  template <class F>
  void ForEachCell(F&& f) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      Column& column = columns_[c];
      for (std::size_t i = 0; i < column.rows.size(); ++i)
        f(column.rows[i], static_cast<int>(c), column.cells[i]);
    }
  }
  // The last row (0-based) holding a stored cell, -1 when the sheet is empty.
  int LastRow() const;

 private:
  struct Column {
    std::vector<int> rows;  // sorted
    std::vector<Cell> cells;
  };
  SheetId id_;
  std::string name_;
  std::vector<Column> columns_;
};

}  // namespace office::excel
