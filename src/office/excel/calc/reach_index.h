// ReachIndex: the areas formulas read, filed for each sheet and axis by the last line (row or
// column) they reach, so that cells inserted or removed find the formulas reading at or beyond
// their first line (the only ones an edit can change) without visiting the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "office/excel/calc/cell_address.h"

namespace office::excel {

class ReachIndex {
 public:
  // A formula as an entry names it: its slot and the generation of its dependencies when the
  // entry was made (an entry of an older generation is stale).
  struct Reader {
    std::int32_t id = 0;
    std::uint32_t generation = 0;
  };

  // Files an area a formula reads, with the sheet the area lies on.
  void Add(const Area& area, Reader reader);
  // Forgets every area.
  void Clear();
  // Calls f(id) for each formula, live as `live(reader)` tells, that reads an area of `sheet`
  // reaching line `first` or beyond along rows (`rows`) or columns and overlapping lines
  // band0..band1 across; a formula reading several such areas comes once for each. The stale
  // entries met are dropped. f must not change the index.
  template <class Live, class F>
  void ForEachReaching(SheetId sheet, bool rows, int first, int band0, int band1, Live&& live,
                       F&& f);
  // Drops every stale entry once they may outnumber the live ones, so that a run of edits keeps
  // the index in proportion to the formulas.
  template <class Live>
  void PruneNowAndThen(Live&& live);

 private:
  struct Entry {
    Reader reader;
    int last;            // the last line the area reaches along the axis
    int cross0, cross1;  // its lines across the axis
  };
  // A bucket of lines: a sheet, an axis (rows or not) and the lines' number without its low bits.
  using Key = std::tuple<SheetId, bool, int>;
  static constexpr int kBucketBits = 6;

  void File(SheetId sheet, bool rows, Entry entry);

  std::map<Key, std::vector<Entry>> buckets_;
  // The bucket each axis filed into last: areas of a filled column mostly land in the same one.
  Key last_key_[2] = {};
  std::vector<Entry>* last_bucket_[2] = {nullptr, nullptr};
  std::size_t entries_ = 0;
  std::size_t pruned_at_ = 0;
};

template <class Live, class F>
void ReachIndex::ForEachReaching(SheetId sheet, bool rows, int first, int band0, int band1,
                                 Live&& live, F&& f) {
  for (auto it = buckets_.lower_bound(Key{sheet, rows, first >> kBucketBits});
       it != buckets_.end() && std::get<0>(it->first) == sheet && std::get<1>(it->first) == rows;
       ++it) {
    std::vector<Entry>& entries = it->second;
    std::size_t kept = 0;
    for (const Entry& e : entries) {
      if (!live(e.reader)) continue;
      entries[kept++] = e;
      if (e.last >= first && e.cross1 >= band0 && e.cross0 <= band1) f(e.reader.id);
    }
    entries_ -= entries.size() - kept;
    entries.resize(kept);
  }
}

template <class Live>
void ReachIndex::PruneNowAndThen(Live&& live) {
  if (entries_ <= 2 * pruned_at_ + 4096) return;
  for (auto& [key, entries] : buckets_)
    std::erase_if(entries, [&](const Entry& e) { return !live(e.reader); });
  std::erase_if(buckets_, [](const auto& bucket) { return bucket.second.empty(); });
  last_bucket_[0] = last_bucket_[1] = nullptr;
  entries_ = 0;
  for (const auto& [key, entries] : buckets_) entries_ += entries.size();
  pruned_at_ = entries_;
}

}  // namespace office::excel
