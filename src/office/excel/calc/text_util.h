// Text helpers for the worksheet's UTF-8 texts: characters, case folding and wildcard matching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace office::excel {

// The characters (code points) of a UTF-8 text; malformed bytes count as one character each.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
// Number of characters of a UTF-8 text.
std::size_t CharCount(std::string_view s);

// Upper and lower case of ASCII and Latin-1 letters; other characters unchanged.
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
// The text folded for comparisons without regard to case.
std::string FoldCase(std::string_view s);
// Compares two texts without regard to case: -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Whether `text` matches `pattern` whole, without regard to case, where "*" is any run of
// characters, "?" one character and "~" makes the next character literal.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text);
// Whether a pattern holds an unescaped "*" or "?".
bool HasWildcards(std::string_view pattern);

// The Windows-1252 character of a code 1..255 (CHAR), and the code of a character (CODE); CODE
// gives 63 ("?") for characters the code page lacks.
char32_t CharFromCode1252(int code);
int CodeFromChar1252(char32_t c);

}  // namespace office::excel
