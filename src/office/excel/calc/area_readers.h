// AreaReaders: the formulas reading areas too large to index cell by cell, filed by the tiles of
// 64 rows and 16 columns their areas cover, so that a changed cell is tested only against the
// areas on its tile rather than against every one (a roster whose every row looks a value up in
// one table would otherwise make each change cost the whole roster). An area on more tiles than a
// bound (whole columns) is tested against every change.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/cell_address.h"

namespace office::excel {

class AreaReaders {
 public:
  struct Entry {
    Area area;
    std::int32_t id;
    std::uint32_t generation;
  };

  void Add(const Area& area, std::int32_t id, std::uint32_t generation);
  std::size_t Size() const { return entries_.size(); }
  void Clear();
  // Drops the entries stale(entry) says are stale.
  template <class Stale>
  void Prune(Stale&& stale);
  // Calls f(entry) for every entry whose area holds the cell, in the order they were added;
  // returns how many entries were examined.
  template <class F>
  long long ForEachHolding(SheetId sheet, int row, int col, F&& f) const;

 private:
  static constexpr int kTileRows = 64;
  static constexpr int kTileColumns = 16;
  static constexpr long long kMostTiles = 64;

  static std::uint64_t TileKey(SheetId sheet, int tile_row, int tile_column) {
    return (static_cast<std::uint64_t>(sheet) << 40) |
           (static_cast<std::uint64_t>(tile_row) << 14) | static_cast<std::uint64_t>(tile_column);
  }
  // Files entry `index` on its tiles, or with the wide ones.
  void File(std::uint32_t index);

  std::vector<Entry> entries_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> tiles_;  // entry indexes, rising
  std::vector<std::uint32_t> wide_;                                      // the same
};

template <class Stale>
void AreaReaders::Prune(Stale&& stale) {
  std::erase_if(entries_, stale);
  tiles_.clear();
  wide_.clear();
  for (std::uint32_t i = 0; i < entries_.size(); ++i) File(i);
}

template <class F>
long long AreaReaders::ForEachHolding(SheetId sheet, int row, int col, F&& f) const {
  static const std::vector<std::uint32_t> kNone;
  const auto tile = tiles_.find(TileKey(sheet, row / kTileRows, col / kTileColumns));
  const std::vector<std::uint32_t>& filed = tile == tiles_.end() ? kNone : tile->second;
  // The two lists merged, so that the entries come in the order they were added.
  std::size_t a = 0, b = 0;
  while (a < filed.size() || b < wide_.size()) {
    const std::uint32_t i =
        b == wide_.size() || (a < filed.size() && filed[a] < wide_[b]) ? filed[a++] : wide_[b++];
    const Entry& e = entries_[i];
    if (e.area.sheet == sheet && e.area.Contains(row, col)) f(e);
  }
  return static_cast<long long>(filed.size() + wide_.size());
}

}  // namespace office::excel
