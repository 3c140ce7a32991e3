/*
 * Adds entries to one list and files each by its index in the tile lists or the wide list. Clear
 * empties all three together, since the tile and wide lists hold indexes into the entry list.
 */
#include "office/excel/calc/area_readers.h"

namespace office::excel {

void AreaReaders::Add(const Area& area, std::int32_t id, std::uint32_t generation) {
  entries_.push_back({area, id, generation});
  File(static_cast<std::uint32_t>(entries_.size() - 1));
}

void AreaReaders::Clear() {
  entries_.clear();
  tiles_.clear();
  wide_.clear();
}

void AreaReaders::File(std::uint32_t index) {
  const Area& a = entries_[index].area;
  // An area with a negative corner or reversed bounds cannot be tiled, so it joins the wide list
  // and is tested against every change.
  if (a.row0 < 0 || a.col0 < 0 || a.row1 < a.row0 || a.col1 < a.col0) {
    wide_.push_back(index);
    return;
  }
  const int top = a.row0 / kTileRows, bottom = a.row1 / kTileRows;
  const int left = a.col0 / kTileColumns, right = a.col1 / kTileColumns;
  if (static_cast<long long>(bottom - top + 1) * (right - left + 1) > kMostTiles) {
    wide_.push_back(index);
    return;
  }
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) tiles_[TileKey(a.sheet, r, c)].push_back(index);
}

}  // namespace office::excel
