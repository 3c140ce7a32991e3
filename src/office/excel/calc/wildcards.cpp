#include "office/excel/calc/wildcards.h"

#include <algorithm>

#include "platform/case_folding.h"

namespace office::excel {

namespace {

// "?" in a run: beyond every character a decoded text holds.
constexpr char32_t kAny = 0xFFFFFFFF;

bool IsEscapable(char32_t c) {
  return c == U'*' || c == U'?' || c == U'~';
}

// Whether `run` matches the text at `pos` (where the text has room for it).
bool RunAt(std::u32string_view run, std::u32string_view text, std::size_t pos) {
  for (std::size_t i = 0; i < run.size(); ++i)
    if (run[i] != kAny && run[i] != platform::ToLowerChar(text[pos + i])) return false;
  return true;
}

}  // namespace

WildcardPattern::WildcardPattern(std::u32string_view pattern) {
  std::vector<std::u32string> runs(1);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char32_t c = pattern[i];
    if (c == U'*') {
      // Stars next to each other are one star.
      if (!(i > 0 && pattern[i - 1] == U'*' && runs.back().empty())) runs.emplace_back();
    } else if (c == U'?') {
      runs.back().push_back(kAny);
    } else if (c == U'~' && i + 1 < pattern.size() && IsEscapable(pattern[i + 1])) {
      runs.back().push_back(pattern[++i]);
    } else {
      runs.back().push_back(platform::ToLowerChar(c));
    }
  }
  runs_.reserve(runs.size());
  for (std::u32string& chars : runs) {
    std::u32string reversed(chars.rbegin(), chars.rend());
    Masks forward = MakeMasks(chars), backward = MakeMasks(reversed);
    runs_.push_back(Run{std::move(chars), std::move(forward), std::move(backward)});
  }
}

WildcardPattern::Masks WildcardPattern::MakeMasks(std::u32string_view run) {
  Masks m;
  m.lead = run.empty() ? kAny : run.front();
  const std::size_t blocks = (run.size() + 63) / 64;
  m.any.assign(blocks, 0);
  for (std::size_t b = 0; b < blocks; ++b) {
    m.block_start.push_back(m.chars.size());
    const std::size_t begin = m.chars.size();
    for (std::size_t i = b * 64; i < std::min(run.size(), (b + 1) * 64); ++i) {
      const std::uint64_t bit = std::uint64_t{1} << (i % 64);
      if (run[i] == kAny)
        m.any[b] |= bit;
      else
        m.chars.emplace_back(run[i], bit);
    }
    // One entry a character, in order.
    std::sort(m.chars.begin() + static_cast<std::ptrdiff_t>(begin), m.chars.end());
    std::size_t out = begin;
    for (std::size_t k = begin; k < m.chars.size(); ++k) {
      if (out > begin && m.chars[out - 1].first == m.chars[k].first)
        m.chars[out - 1].second |= m.chars[k].second;
      else
        m.chars[out++] = m.chars[k];
    }
    m.chars.resize(out);
  }
  m.block_start.push_back(m.chars.size());
  return m;
}

std::uint64_t WildcardPattern::MaskOf(const Masks& m, std::size_t block, char32_t c) {
  const auto first = m.chars.begin() + static_cast<std::ptrdiff_t>(m.block_start[block]);
  const auto last = m.chars.begin() + static_cast<std::ptrdiff_t>(m.block_start[block + 1]);
  auto it = first;
  if (last - first > 8)
    it = std::lower_bound(first, last, c, [](const auto& e, char32_t x) { return e.first < x; });
  else
    while (it != last && it->first < c) ++it;
  return m.any[block] | (it != last && it->first == c ? it->second : 0);
}

// Shift-and: bit i of the state is set when the characters read last match the run's first i+1
// (in the direction read). Blocks above the highest one that holds a bit stay zero and are not
// visited, so a text that seldom starts a match costs one block a character.
std::optional<std::size_t> WildcardPattern::FindRun(const Run& run, std::u32string_view text,
                                                    std::size_t lo, std::size_t hi, bool backward) {
  const std::size_t length = run.chars.size();
  if (hi < lo || hi - lo < length) return std::nullopt;
  if (length == 0) return backward ? hi : lo;
  const Masks& m = backward ? run.backward : run.forward;
  const std::size_t blocks = m.any.size();
  const std::uint64_t done = std::uint64_t{1} << ((length - 1) % 64);
  auto at_step = [&](std::size_t step) { return backward ? hi - 1 - step : lo + step; };
  auto found = [&](std::size_t at) { return backward ? at : at + 1 - length; };
  if (blocks == 1) {
    std::uint64_t state = 0;
    for (std::size_t step = 0; step < hi - lo; ++step) {
      const std::size_t at = at_step(step);
      const char32_t c = platform::ToLowerChar(text[at]);
      // Nothing under way: only the run's first character starts a match.
      if (state == 0 && m.lead != kAny && c != m.lead) continue;
      state = ((state << 1) | 1) & MaskOf(m, 0, c);
      if (state & done) return found(at);
    }
    return std::nullopt;
  }
  std::vector<std::uint64_t> state(blocks, 0);
  std::size_t used = 0;  // blocks that may hold a bit
  for (std::size_t step = 0; step < hi - lo; ++step) {
    const std::size_t at = at_step(step);
    const char32_t c = platform::ToLowerChar(text[at]);
    if (used == 0 && m.lead != kAny && c != m.lead) continue;
    std::uint64_t carry = 1;
    const std::size_t visit = std::min(used + 1, blocks);
    used = 0;
    for (std::size_t b = 0; b < visit; ++b) {
      const std::uint64_t d = state[b];
      state[b] = ((d << 1) | carry) & MaskOf(m, b, c);
      carry = d >> 63;
      if (state[b]) used = b + 1;
    }
    if (state[blocks - 1] & done) return found(at);
  }
  return std::nullopt;
}

bool WildcardPattern::Matches(std::u32string_view text) const {
  const std::u32string& first = runs_.front().chars;
  if (runs_.size() == 1) return text.size() == first.size() && RunAt(first, text, 0);
  const std::u32string& last = runs_.back().chars;
  if (text.size() < first.size() + last.size()) return false;
  const std::size_t end = text.size() - last.size();
  if (!RunAt(first, text, 0) || !RunAt(last, text, end)) return false;
  // Each run between stars at its first place: that leaves the most room to those after it.
  std::size_t pos = first.size();
  for (std::size_t k = 1; k + 1 < runs_.size(); ++k) {
    auto at = FindRun(runs_[k], text, pos, end, false);
    if (!at) return false;
    pos = *at + runs_[k].chars.size();
  }
  return true;
}

std::optional<std::size_t> WildcardPattern::Find(std::u32string_view text, std::size_t from) const {
  if (from > text.size()) return std::nullopt;
  // The runs after the first star, each at its last place from the end: `limit` is then the
  // latest position where they can still all follow.
  std::size_t limit = text.size();
  for (std::size_t k = runs_.size(); k-- > 1;) {
    auto at = FindRun(runs_[k], text, from, limit, true);
    if (!at) return std::nullopt;
    limit = *at;
  }
  // The first run where it first ends by that limit (an empty first run, a leading star, matches
  // at `from` itself).
  return FindRun(runs_.front(), text, from, limit, false);
}

bool WildcardMatch(std::u32string_view pattern, std::u32string_view text) {
  return WildcardPattern(pattern).Matches(text);
}

bool IsWildcardPattern(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '~' && i + 1 < pattern.size() && IsEscapable(pattern[i + 1])) return true;
    if (pattern[i] == '*' || pattern[i] == '?') return true;
  }
  return false;
}

}  // namespace office::excel
