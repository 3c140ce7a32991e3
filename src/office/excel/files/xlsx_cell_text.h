// Cell text as workbook packages store it: characters that XML 1.0 cannot carry are written as
// "_xHHHH_" escapes, which the reader turns back into characters.
#pragma once

#include <string>
#include <string_view>

namespace office::excel {

// Text as a cell text is stored: characters XML 1.0 cannot carry become "_xHHHH_", an underscore
// that would read as such an escape becomes "_x005F_", and bytes that are no UTF-8 become U+FFFD.
std::string EscapeCellText(std::string_view text);
// The stored form read back: every "_xHHHH_" becomes its character.
std::string UnescapeCellText(std::string_view text);

}  // namespace office::excel
