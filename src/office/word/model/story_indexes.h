// What the story's files share to search and move its paragraph and field indexes: the keys the
// indexes are ordered by, and the walk over the fields around a position.
#pragma once

#include <cstddef>

#include "office/word/model/story.h"

namespace office::word {

// The key of the paragraph index, whose entries are the positions of paragraph ends.
inline long PositionKey(long pos) {
  return pos;
}

// The key of the field index: where a field begins.
inline long BeginKey(const FieldSpan& f) {
  return f.begin;
}

template <class Visit>
void Story::ForFieldsAround(long pos, std::size_t first_after, const Visit& visit) const {
  // Walking back, a field that ends before pos may still lie inside one that holds pos, up to the
  // first field that no other field holds.
  for (std::size_t i = first_after; i-- > 0;) {
    FieldSpan f = fields_[i];
    if (f.depth < 0) {
      i = FirstOfUnlinkedRun(i);
      continue;
    }
    if (f.end >= pos) {
      visit(f);
      fields_.Set(i, f);
    }
    if (f.depth == 0) break;
  }
}

}  // namespace office::word
