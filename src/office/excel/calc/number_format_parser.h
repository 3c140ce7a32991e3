// Reading a number-format code into its sections (at most four, cut at ";") and their tokens.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "office/excel/calc/number_format.h"

namespace office::excel {

// The sections of a format code; nullopt when the code is malformed (an open quote or bracket, a
// "\", "!", "_" or "*" with no character after it, a condition without a number, more than four
// sections).
std::optional<std::vector<NumberFormat::Section>> ParseFormatSections(std::string_view code);

}  // namespace office::excel
