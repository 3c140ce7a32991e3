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

// The character a text character of a run shows, given the fonts the run names (w:rFonts): an ASCII
// character is drawn in the run's ascii font, any other in its high-ANSI font (the ascii font when
// it names none), and a private-use character F020-F0FF in the Symbol font when either is that
// font. A character drawn in the Symbol font becomes the Unicode character it stands for; any
// other character, or one the font has nothing at, is itself.
char32_t ShownCharacter(char32_t c, std::string_view ascii_font, std::string_view hansi_font = {});

// Whether some character of a run in these fonts is drawn in the Symbol font.
bool DrawsSymbols(std::string_view ascii_font, std::string_view hansi_font);

}  // namespace office::word
