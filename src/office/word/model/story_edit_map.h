// Story::EditMap, shared by the edits that move marks and indexes through a batch of edits.
#pragma once

#include <algorithm>
#include <vector>

#include "office/word/model/story.h"

namespace office::word {

// Where positions go through the edits of one batch (in story order, apart): before an edit a
// position stays; inside one it keeps its offset, up to the end of the new text; at an edit's end
// and after it, it moves by what that edit added.
class Story::EditMap {
 public:
  explicit EditMap(const std::vector<Edit>& edits) {
    spans_.reserve(edits.size());
    long shift = 0;
    for (const Edit& e : edits) {
      spans_.push_back({e.start, e.end, static_cast<long>(e.text.size()), shift});
      shift += static_cast<long>(e.text.size()) - (e.end - e.start);
    }
    total_shift_ = shift;
    if (!spans_.empty()) {
      first_ = spans_.front().start;
      last_ = spans_.back().end;
    }
  }
  long TotalShift() const { return total_shift_; }
  long Map(long x) const {
    if (x < first_) return x;
    if (x >= last_) return x + total_shift_;
    return MapAmong(x);
  }
  // Moves a field's marks; most fields lie before the edits or after them, and move at once.
  void Move(FieldSpan& f) const {
    if (f.end < First()) return;
    if (f.begin >= Last()) {
      ShiftField(f, TotalShift());
      return;
    }
    f.begin = Map(f.begin);
    if (f.separator >= 0) f.separator = Map(f.separator);
    f.end = Map(f.end);
  }
  // The first position an edit can move, and the end of the last edit (after which all move alike).
  long First() const { return first_; }
  long Last() const { return last_; }
  // Whether the character at x is one of those replaced.
  bool Removes(long x) const {
    if (x < First() || x >= Last()) return false;
    const auto it = FirstEndingAfter(x);
    return it != spans_.end() && it->start <= x;
  }
  // Whether x lies strictly inside a replaced span.
  bool StrictlyInside(long x) const {
    if (x <= First() || x >= Last()) return false;
    const auto it = FirstEndingAfter(x);
    return it != spans_.end() && it->start < x;
  }

 private:
  struct Span {
    long start, end, length, shift_before;
  };
  long MapAmong(long x) const {
    const auto it = std::lower_bound(spans_.begin(), spans_.end(), x,
                                     [](const Span& s, long v) { return s.end < v; });
    if (x < it->start) return x + it->shift_before;
    if (x == it->end) return x + it->shift_before + it->length - (it->end - it->start);
    return it->start + it->shift_before + std::min(x - it->start, it->length);
  }
  std::vector<Span>::const_iterator FirstEndingAfter(long x) const {
    return std::upper_bound(spans_.begin(), spans_.end(), x,
                            [](long v, const Span& s) { return v < s.end; });
  }
  std::vector<Span> spans_;
  long first_ = 0, last_ = 0;
  long total_shift_ = 0;
};

}  // namespace office::word
