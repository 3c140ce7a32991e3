// Range addresses as the object model and links take them: "B3", "$A$1:$C$4", "Sheet2!B3",
// "'My sheet'!A1", "R2C3", "Sheet1!R2C3:R4C5", or a defined name, resolved against a book.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "office/excel/calc/book.h"

namespace office::excel {

struct RangeAddress {
  std::optional<std::string> sheet;  // the sheet named before "!", quotes removed
  Area area;                         // sheet field unset
};

// Parses an address in A1 or absolute R1C1 notation, with an optional sheet; nullopt for text
// that is no address (a name, say).
std::optional<RangeAddress> ParseRangeAddress(std::string_view text);

// The sheet and cells a text names in a book, seen from `from_sheet`: an address (its sheet or
// `from_sheet`), or a defined name (sheet-level names of `from_sheet` first; "Sheet1!Rate" names
// a sheet-level name of Sheet1). Nullopt when the text names no cells of an existing sheet.
std::optional<Area> ResolveRangeText(Book& book, SheetId from_sheet, std::string_view text);

}  // namespace office::excel
