// Functions newer than the workbook file format: files store their names with the prefix
// "_xlfn." ("_xlfn.STDEV.S(A1:A9)"), which the worksheet does not show.
#pragma once

#include <string_view>

namespace office::excel {

inline constexpr std::string_view kNewerFunctionPrefix = "_xlfn.";

// Whether files store a function (its name in upper case) with the prefix.
bool IsStoredWithPrefix(std::string_view name);

}  // namespace office::excel
