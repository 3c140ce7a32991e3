// The characters of the Symbol font as the Unicode characters they stand for. Documents hold them
// either as a symbol element naming the font and a code, or as text in the Symbol font whose
// characters sit in the private-use range F020-F0FF (or, from older files, 20-FF).
#pragma once

#include <string_view>

namespace office::word {

// The Unicode character a code of the Symbol font stands for (its low byte, or the code itself when
// it lies in F020-F0FF), or 0 when the font has no character there.
char32_t SymbolFontCharacter(char32_t code);

// Whether a font name is the Symbol font's.
bool IsSymbolFont(std::string_view font);

// The character a text character shows in a font: a Symbol-font private-use character becomes the
// Unicode character it stands for; any other character is itself.
char32_t ShownCharacter(char32_t c, std::string_view font);

}  // namespace office::word
