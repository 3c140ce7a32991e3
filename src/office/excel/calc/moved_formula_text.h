// Formula text moved to another cell as a filled or copied formula moves, read by its tokens
// rather than parsed: for formulas the parser cannot read (a shared formula of a file whose first
// cell names a table or sheet the file lacks, say), which are kept as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "office/excel/calc/cell_address.h"

namespace office::excel {

// The text of a formula in A1 notation (without "=") standing in cell `from`, as it reads in cell
// `to`: the relative rows and columns of its cell references, whole columns and whole rows moved
// by the distance between the cells, a reference moved off the sheet written "#REF!", everything
// else as it was. nullopt when the text holds something no token starts with.
std::optional<std::string> MovedFormulaText(std::string_view text, CellAddress from,
                                            CellAddress to);

}  // namespace office::excel
