// Cell text as workbook packages store it: characters that XML 1.0 cannot carry are written as
// "_xHHHH_" escapes, which the reader turns back into characters. Bytes that are no UTF-8 are the
// Latin-1 characters the spreadsheet reads them as, both ways, so a save and a reopen keep the
// text as it was shown.
#pragma once

#include <string>
#include <string_view>

namespace office::excel {

// Text as a cell text is stored: characters XML 1.0 cannot carry become "_xHHHH_", an underscore
// that would read as such an escape becomes "_x005F_", and each byte that is no UTF-8 becomes the
// Latin-1 character of its value.
std::string EscapeCellText(std::string_view text);
// The stored form read back as UTF-8: every "_xHHHH_" becomes its character and each byte that is
// no UTF-8 the Latin-1 character of its value.
std::string UnescapeCellText(std::string_view text);

}  // namespace office::excel
