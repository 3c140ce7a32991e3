// Sheet: the cells of one worksheet, stored sparsely column by column (each column a sorted run of
// rows, kept in chunks of bounded size), so that a whole-column reference visits only the cells
// that exist, a 100,000-row column of formulas costs what its cells cost, and cells added or
// removed in any row order cost no more than a chunk's worth of moves each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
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
  // The cell at an address, created empty when none is stored there. The reference holds until
  // the next cell of its column is created or removed.
  Cell& Ensure(int row, int col);
  // Removes a stored cell; nothing happens when there is none.
  void Erase(int row, int col);

  // Calls f(row, col, cell) for every stored cell inside the rectangle, column by column.
  template <class F>
  void ForEachIn(int row0, int col0, int row1, int col1, F&& f) const {
    const int last = std::min<int>(col1, static_cast<int>(columns_.size()) - 1);
    for (int c = std::max(col0, 0); c <= last; ++c) {
      const Column& column = columns_[static_cast<std::size_t>(c)];
      for (std::size_t k = column.ChunkReaching(row0);
           k < column.chunks.size() && column.chunks[k].rows.front() <= row1; ++k) {
        const Chunk& chunk = column.chunks[k];
        auto it = std::lower_bound(chunk.rows.begin(), chunk.rows.end(), row0);
        for (; it != chunk.rows.end() && *it <= row1; ++it)
          f(*it, c, chunk.cells[static_cast<std::size_t>(it - chunk.rows.begin())]);
      }
    }
  }
  // Calls f(row, col, cell) for every stored cell, column by column; f may change the cell.
  template <class F>
  void ForEachCell(F&& f) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      for (Chunk& chunk : columns_[c].chunks) {
        for (std::size_t i = 0; i < chunk.rows.size(); ++i)
          f(chunk.rows[i], static_cast<int>(c), chunk.cells[i]);
      }
    }
  }
  // Moves the stored cells of columns col0..col1 in row `first` and below by `delta` rows. Rows
  // first + delta .. first - 1 of those columns must hold no cell when delta is negative, and no
  // cell may leave the sheet.
  void ShiftRows(int first, int delta, int col0, int col1);
  // Moves the stored cells of rows row0..row1 in column `first` and right of it by `delta`
  // columns, under the same conditions.
  void ShiftColumns(int first, int delta, int row0, int row1);
  // The last row (0-based) holding a stored cell, -1 when the sheet is empty.
  int LastRow() const;
  // The last column (0-based) holding a stored cell, -1 when the sheet is empty.
  int LastColumn() const;

  // Whether a row (0-based) is hidden, and whether a filter hid it (rather than the teacher).
  // Hidden rows are a property of the sheet, not of its cells: SUBTOTAL and AGGREGATE can pass
  // over them.
  bool RowHidden(int row) const { return hidden_rows_.contains(row); }
  bool RowFiltered(int row) const { return filtered_rows_.contains(row); }
  // Hides a row, by a filter or by hand (as the last hiding says), or shows it.
  void SetRowHidden(int row, bool hidden, bool by_filter = false) {
    if (hidden && by_filter)
      filtered_rows_.insert(row);
    else
      filtered_rows_.erase(row);
    if (hidden)
      hidden_rows_.insert(row);
    else
      hidden_rows_.erase(row);
  }
  // The hidden rows, ascending, and those of them a filter hid.
  const std::set<int>& HiddenRows() const { return hidden_rows_; }
  const std::set<int>& FilteredRows() const { return filtered_rows_; }
  void SetHiddenRows(std::set<int> hidden, std::set<int> filtered) {
    hidden_rows_ = std::move(hidden);
    filtered_rows_ = std::move(filtered);
  }

 private:
  // A run of one column's stored cells, rows ascending; never empty.
  struct Chunk {
    std::vector<int> rows;
    std::vector<Cell> cells;
  };
  struct Column {
    std::vector<Chunk> chunks;   // in row order: each chunk's rows lie above the next one's
    std::vector<int> last_rows;  // the last row of each chunk, for the search
    // The first chunk whose last row is `row` or below it: the one that holds `row` when it is
    // stored; chunks.size() when every stored row lies above `row`.
    std::size_t ChunkReaching(int row) const {
      // Most often a column is filled top to bottom: below every stored row.
      if (last_rows.empty() || row > last_rows.back()) return last_rows.size();
      return static_cast<std::size_t>(std::lower_bound(last_rows.begin(), last_rows.end(), row) -
                                      last_rows.begin());
    }
  };

  SheetId id_;
  std::string name_;
  std::vector<Column> columns_;
  std::set<int> hidden_rows_;
  std::set<int> filtered_rows_;
};

// The sheets of a span (a reference through Quiz1:Quiz9), in the order they stand from either end
// to the other, both ends included; none when either end is no longer among `sheets`.
std::vector<SheetId> SheetsBetween(const std::vector<std::unique_ptr<Sheet>>& sheets, SheetId first,
                                   SheetId last);

}  // namespace office::excel
