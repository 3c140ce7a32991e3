// The reach index: an ordered map of buckets of 64 lines, so that a look-up from a line on visits
// the buckets at and beyond it only.
#include "office/excel/calc/reach_index.h"

namespace office::excel {

void ReachIndex::Add(const Area& area, Reader reader) {
  File(area.sheet, true, Entry{reader, area.row1, area.col0, area.col1});
  File(area.sheet, false, Entry{reader, area.col1, area.row0, area.row1});
}

void ReachIndex::File(SheetId sheet, bool rows, Entry entry) {
  const Key key{sheet, rows, entry.last >> kBucketBits};
  const int axis = rows ? 1 : 0;
  if (!last_bucket_[axis] || last_key_[axis] != key) {
    last_key_[axis] = key;
    last_bucket_[axis] = &buckets_[key];
  }
  last_bucket_[axis]->push_back(entry);
  ++entries_;
}

void ReachIndex::Clear() {
  buckets_.clear();
  last_bucket_[0] = last_bucket_[1] = nullptr;
  entries_ = 0;
  pruned_at_ = 0;
}

}  // namespace office::excel
