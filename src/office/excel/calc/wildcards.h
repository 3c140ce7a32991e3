// Wildcard patterns of the worksheet functions and criteria (COUNTIF, MATCH, SEARCH, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office::excel {

// A pattern where "*" is any run of characters, "?" one character and "~" makes a following "*",
// "?" or "~" literal (before any other character "~" is itself). Letters match without regard to
// case, as platform::ToLowerChar lowers ASCII and Latin-1 letters.
//
// The pattern is kept as its runs between stars; each run is looked for with a bit-parallel
// scan, so a match takes time linear in the text (times the run's length in 64-character
// blocks) whatever the pattern, without backtracking.
class WildcardPattern {
 public:
  explicit WildcardPattern(std::u32string_view pattern);

  // Whether the whole of `text` matches.
  bool Matches(std::u32string_view text) const;
  // The first position at or after `from` where the pattern matches the text's characters from
  // there on (what follows the match is free), as SEARCH finds it; nullopt when there is none.
  std::optional<std::size_t> Find(std::u32string_view text, std::size_t from = 0) const;

 private:
  // The tables of a run read in one direction: per 64-character block of the run, the positions
  // of its "?" and, sorted by character, the positions of each character.
  struct Masks {
    std::vector<std::uint64_t> any;
    std::vector<std::pair<char32_t, std::uint64_t>> chars;
    std::vector<std::size_t> block_start;  // where each block's entries begin in `chars`
    char32_t lead = 0;                     // the run's first character in this direction
  };
  struct Run {
    std::u32string chars;  // lowered, with "?" as a value no character has
    Masks forward, backward;
  };

  static Masks MakeMasks(std::u32string_view run);
  // The positions of a block of the run that the (lowered) character c matches.
  static std::uint64_t MaskOf(const Masks& m, std::size_t block, char32_t c);
  static std::optional<std::size_t> FindRun(const Run& run, std::u32string_view text,
                                            std::size_t lo, std::size_t hi, bool backward);

  // The runs between stars, at least one; with a single run there is no star.
  std::vector<Run> runs_;
};

// Whether `text` matches `pattern` whole (WildcardPattern(pattern).Matches(text)).
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text);
// Whether a pattern needs wildcard matching: it holds an unescaped "*" or "?", or a "~" that
// escapes one of "*", "?" and "~".
bool IsWildcardPattern(std::string_view pattern);

}  // namespace office::excel
