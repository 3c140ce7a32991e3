// The sparse cell store of a sheet: each column a list of chunks of at most kChunkCells cells.
// A cell added or removed moves at most one chunk's cells; a chunk is added or dropped once per
// that many edits, moving only the list of chunks. Filling a column top to bottom (or bottom to
// top) leaves the chunks full.
#include "office/excel/calc/sheet.h"

#include <cassert>

namespace office::excel {

namespace {

constexpr std::size_t kChunkCells = 128;

std::ptrdiff_t Offset(std::size_t i) {
  return static_cast<std::ptrdiff_t>(i);
}

}  // namespace

const Cell* Sheet::Find(int row, int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return nullptr;
  const Column& column = columns_[static_cast<std::size_t>(col)];
  const std::size_t k = column.ChunkReaching(row);
  if (k == column.chunks.size()) return nullptr;
  const Chunk& chunk = column.chunks[k];
  // A chunk of rows without a gap, as a filled column's are, holds a row at its distance from
  // the first (the last row is at or below `row`).
  const int first = chunk.rows.front();
  if (chunk.rows.back() - first + 1 == static_cast<int>(chunk.rows.size()))
    return row < first ? nullptr : &chunk.cells[static_cast<std::size_t>(row - first)];
  auto it = std::lower_bound(chunk.rows.begin(), chunk.rows.end(), row);
  if (*it != row) return nullptr;  // the chunk's last row is at or below `row`
  return &chunk.cells[static_cast<std::size_t>(it - chunk.rows.begin())];
}

Cell* Sheet::Find(int row, int col) {
  return const_cast<Cell*>(static_cast<const Sheet*>(this)->Find(row, col));
}

Cell& Sheet::Ensure(int row, int col) {
  assert(row >= 0 && col >= 0 && "Ensure needs a cell on the sheet");
  if (col >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(col) + 1);
  Column& column = columns_[static_cast<std::size_t>(col)];
  std::vector<Chunk>& chunks = column.chunks;
  std::vector<int>& lasts = column.last_rows;
  std::size_t k = column.ChunkReaching(row);

  // Below every stored row (a column filled top to bottom): onto the end of the last chunk.
  if (k == chunks.size()) {
    if (chunks.empty() || chunks.back().rows.size() >= kChunkCells) {
      chunks.emplace_back();
      lasts.push_back(row);
    }
    chunks.back().rows.push_back(row);
    lasts.back() = row;
    return chunks.back().cells.emplace_back();
  }

  auto it = std::lower_bound(chunks[k].rows.begin(), chunks[k].rows.end(), row);
  std::size_t i = static_cast<std::size_t>(it - chunks[k].rows.begin());
  if (*it == row) return chunks[k].cells[i];

  // Between two chunks: onto the end of the previous one when it has room.
  if (i == 0 && k > 0 && chunks[k - 1].rows.size() < kChunkCells) {
    Chunk& previous = chunks[k - 1];
    previous.rows.push_back(row);
    lasts[k - 1] = row;
    return previous.cells.emplace_back();
  }
  if (chunks[k].rows.size() >= kChunkCells) {
    if (i == 0) {
      // Above a full chunk (a column filled bottom to top): a chunk of its own.
      chunks.emplace(chunks.begin() + Offset(k));
      lasts.insert(lasts.begin() + Offset(k), row);
      chunks[k].rows.push_back(row);
      return chunks[k].cells.emplace_back();
    }
    // Inside a full chunk: split it in halves.
    const std::size_t half = chunks[k].rows.size() / 2;
    Chunk upper;
    Chunk& full = chunks[k];
    upper.rows.assign(full.rows.begin() + Offset(half), full.rows.end());
    upper.cells.assign(std::make_move_iterator(full.cells.begin() + Offset(half)),
                       std::make_move_iterator(full.cells.end()));
    full.rows.resize(half);
    full.cells.resize(half);
    lasts.insert(lasts.begin() + Offset(k), full.rows.back());
    chunks.insert(chunks.begin() + Offset(k) + 1, std::move(upper));
    if (i >= half) {
      ++k;
      i -= half;
    }
  }
  Chunk& chunk = chunks[k];
  chunk.rows.insert(chunk.rows.begin() + Offset(i), row);
  return *chunk.cells.emplace(chunk.cells.begin() + Offset(i));
}

void Sheet::Erase(int row, int col) {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return;
  Column& column = columns_[static_cast<std::size_t>(col)];
  const std::size_t k = column.ChunkReaching(row);
  if (k == column.chunks.size()) return;
  Chunk& chunk = column.chunks[k];
  auto it = std::lower_bound(chunk.rows.begin(), chunk.rows.end(), row);
  if (*it != row) return;
  const std::size_t i = static_cast<std::size_t>(it - chunk.rows.begin());
  chunk.rows.erase(it);
  chunk.cells.erase(chunk.cells.begin() + Offset(i));
  if (chunk.rows.empty()) {
    column.chunks.erase(column.chunks.begin() + Offset(k));
    column.last_rows.erase(column.last_rows.begin() + Offset(k));
  } else {
    column.last_rows[k] = chunk.rows.back();
  }
}

void Sheet::ShiftRows(int first, int delta, int col0, int col1) {
  const int last = std::min<int>(col1, static_cast<int>(columns_.size()) - 1);
  for (int c = std::max(col0, 0); c <= last; ++c) {
    Column& column = columns_[static_cast<std::size_t>(c)];
    for (std::size_t k = column.ChunkReaching(first); k < column.chunks.size(); ++k) {
      for (int& row : column.chunks[k].rows)
        if (row >= first) row += delta;
      column.last_rows[k] = column.chunks[k].rows.back();
    }
  }
}

void Sheet::ShiftColumns(int first, int delta, int row0, int row1) {
  if (first >= static_cast<int>(columns_.size()) || delta == 0) return;
  if (row0 <= 0 && row1 >= kMaxRows - 1) {
    // Whole columns: the columns themselves move.
    if (delta > 0) {
      columns_.insert(columns_.begin() + first, static_cast<std::size_t>(delta), Column{});
    } else {
      columns_.erase(columns_.begin() + (first + delta), columns_.begin() + first);
    }
    return;
  }
  struct Moved {
    int row, col;
    Cell cell;
  };
  std::vector<Moved> moved;
  ForEachIn(row0, first, row1, static_cast<int>(columns_.size()) - 1,
            [&](int r, int c, const Cell& cell) {
              moved.push_back(Moved{r, c, cell});
            });
  for (auto m = moved.rbegin(); m != moved.rend(); ++m) Erase(m->row, m->col);
  for (Moved& m : moved) Ensure(m.row, m.col + delta) = std::move(m.cell);
}

int Sheet::LastRow() const {
  int last = -1;
  for (const Column& c : columns_)
    if (!c.last_rows.empty()) last = std::max(last, c.last_rows.back());
  return last;
}

int Sheet::LastColumn() const {
  for (std::size_t c = columns_.size(); c-- > 0;)
    if (!columns_[c].chunks.empty()) return static_cast<int>(c);
  return -1;
}

std::vector<SheetId> SheetsBetween(const std::vector<std::unique_ptr<Sheet>>& sheets, SheetId first,
                                   SheetId last) {
  std::vector<SheetId> span;
  bool inside = false;
  for (const auto& sheet : sheets) {
    const SheetId id = sheet->Id();
    const bool end = id == first || id == last;
    if (inside || end) span.push_back(id);
    if (end && (inside || first == last)) return span;
    if (end) inside = true;
  }
  return {};
}

}  // namespace office::excel
