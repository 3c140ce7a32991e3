// Upper and lower case, and comparing texts without regard to case. Three reaches of letters are
// in use, each kept as its callers have always had it: ASCII for the names the document engine
// matches (styles, bookmarks, field keywords), ASCII and Latin-1 for the spreadsheet's texts, and
// a wider European set for the document's Find.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Which letters a character-wise case mapping knows.
enum class CaseLetters {
  kLatin1,    // ASCII and Latin-1 letters, with Ÿ (U+0178) as the capital of ÿ
  kEuropean,  // also Latin Extended-A, Greek and Cyrillic; İ lowers to i and final ς to σ
};

// The small letter of a capital among `letters`; any other character unchanged.
char32_t ToLowerChar(char32_t c, CaseLetters letters = CaseLetters::kLatin1);
// The capital of an ASCII or Latin-1 small letter (ÿ gives Ÿ; ß and µ have none); any other
// character unchanged.
char32_t ToUpperChar(char32_t c);

// A UTF-8 text with its ASCII and Latin-1 letters upper- or lower-cased. Malformed bytes are read
// as Latin-1 characters (MalformedUtf8::kLatin1), so the result is always valid UTF-8.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Compares two texts as ToLower makes them, character by character: -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b);
// Whether two texts are the same as ToLower makes them.
bool EqualsNoCase(std::string_view a, std::string_view b);

// An ASCII letter lower- or upper-cased; every other byte kept.
constexpr char AsciiLowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bytes with the ASCII letters lower- or upper-cased; every other byte kept.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
// Whether two texts are the same but for the case of ASCII letters.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

}  // namespace platform
