// ShiftedEntries: entries in story order that hold story positions (paragraph ends, fields), where
// moving every entry from some index on is done lazily: that shift is kept aside and applied to an
// entry only when the index it starts at moves past it. Edits that walk through a story in order
// thus keep such an index current for one pass over it in all, not one pass per edit.
//
// An entry kept aside holds its positions less the shift and plus a large bias, so that they stay
// positive whatever the shift: an entry may then mark a position it lacks with a negative one
// (a field without a separator) that Shift leaves alone, in either form.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace office::word {

// Shift(entry, delta) moves every position the entry holds by delta.
template <class Entry, void (*Shift)(Entry&, long)>
class ShiftedEntries {
 public:
  std::size_t size() const { return entries_.size(); }

  // The entry at i, shifted. Requires i < size().
  Entry operator[](std::size_t i) const {
    Entry e = entries_[i];
    if (i >= from_) Shift(e, shift_ - kBias);
    return e;
  }
  void Set(std::size_t i, Entry e) {
    if (i >= from_) Shift(e, kBias - shift_);
    entries_[i] = std::move(e);
  }
  void Assign(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    from_ = entries_.size();
    shift_ = 0;
  }
  // Moves the entries from index k on by delta; costs the entries between k and the index where
  // the shift kept aside started.
  void ShiftFrom(std::size_t k, long delta) {
    MoveBoundary(k);
    shift_ += delta;
  }
  // Every entry with its shift applied.
  const std::vector<Entry>& All() {
    MoveBoundary(entries_.size());
    return entries_;
  }
  template <class Pred>
  void EraseIf(const Pred& pred) {
    MoveBoundary(entries_.size());
    std::erase_if(entries_, pred);
    from_ = entries_.size();
  }
  // The first index whose entry's position (by key) is not below pos; the entries are in the
  // order of that position.
  template <class Key>
  std::size_t LowerBound(long pos, const Key& key) const {
    std::size_t lo = 0, hi = entries_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (key((*this)[mid]) < pos) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

 private:
  static constexpr long kBias = long{1} << 40;

  void MoveBoundary(std::size_t k) {
    for (; from_ < k; ++from_) Shift(entries_[from_], shift_ - kBias);
    for (; from_ > k; --from_) Shift(entries_[from_ - 1], kBias - shift_);
    if (from_ == entries_.size()) shift_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t from_ = 0;  // entries from here on are stored less shift_, plus kBias
  long shift_ = 0;
};

}  // namespace office::word
