// Field marks that pair with nothing, which both a story being finished and a copied fragment drop.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "office/word/model/story.h"

namespace office::word {

// The positions of field marks that pair with nothing: an end or separator without an open field,
// a second separator, and begin marks (with their separators) never closed. Only the positions
// listed are looked at, in order; they must include every field mark.
template <class Positions>
std::vector<long> UnbalancedFieldMarksAt(std::u32string_view text, const Positions& positions) {
  struct Open {
    long begin;
    long separator;
  };
  std::vector<Open> stack;
  std::vector<long> bad;
  for (const long i : positions) {
    switch (text[static_cast<std::size_t>(i)]) {
      case ch::kFieldBegin:
        stack.push_back({i, -1});
        break;
      case ch::kFieldSeparator:
        if (stack.empty() || stack.back().separator >= 0) {
          bad.push_back(i);
        } else {
          stack.back().separator = i;
        }
        break;
      case ch::kFieldEnd:
        if (stack.empty()) {
          bad.push_back(i);
        } else {
          stack.pop_back();
        }
        break;
      default:
        break;
    }
  }
  for (const Open& o : stack) {
    bad.push_back(o.begin);
    if (o.separator >= 0) bad.push_back(o.separator);
  }
  std::sort(bad.begin(), bad.end());
  return bad;
}

}  // namespace office::word
