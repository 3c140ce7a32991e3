#include "office/excel/calc/wildcards.h"

#include "platform/case_folding.h"

namespace office::excel {

bool WildcardMatch(std::u32string_view pattern, std::u32string_view text) {
  // Iterative matching with one backtrack point for the last "*".
  std::size_t p = 0, t = 0, star_p = std::u32string_view::npos, star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star_p = p++;
      star_t = t;
      continue;
    }
    if (p < pattern.size()) {
      char32_t pc = pattern[p];
      std::size_t adv = 1;
      bool literal = false;
      if (pc == U'~' && p + 1 < pattern.size() &&
          (pattern[p + 1] == U'*' || pattern[p + 1] == U'?' || pattern[p + 1] == U'~')) {
        pc = pattern[p + 1];
        adv = 2;
        literal = true;
      }
      if ((!literal && pc == U'?') || platform::ToLowerChar(pc) == platform::ToLowerChar(text[t])) {
        p += adv;
        ++t;
        continue;
      }
    }
    if (star_p == std::u32string_view::npos) return false;
    p = star_p + 1;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool HasWildcards(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '~') {
      ++i;
      continue;
    }
    if (pattern[i] == '*' || pattern[i] == '?') return true;
  }
  return false;
}

}  // namespace office::excel
