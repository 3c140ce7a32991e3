// Wildcard patterns of the worksheet functions and criteria (COUNTIF, MATCH, SEARCH, ...).
#pragma once

#include <string_view>

namespace office::excel {

// Whether `text` matches `pattern` whole, without regard to case (as platform::ToLowerChar
// lowers ASCII and Latin-1 letters), where "*" is any run of characters, "?" one character and
// "~" makes the next character literal.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text);
// Whether a pattern holds an unescaped "*" or "?".
bool HasWildcards(std::string_view pattern);

}  // namespace office::excel
