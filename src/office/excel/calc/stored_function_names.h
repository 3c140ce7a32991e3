// Functions newer than the workbook file format: files store their names with a prefix
// ("_xlfn.STDEV.S(A1:A9)", "_xlfn._xlws.SORT(A1:A9)"), which the worksheet does not show; so
// are the functions of compiled add-ins ("_xll.RATE360(A1)").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace office::excel {

// The prefix a file stores a function's name with. A formula's function node carries it (read
// from the file, or from the table below for a name written without one), so that writing the
// formula for a file looks nothing up.
enum class FunctionPrefix : std::uint8_t {
  kNone,
  kNewer,           // "_xlfn."
  kNewerWorksheet,  // "_xlfn._xlws."
  kAddIn,           // "_xll.": a compiled add-in's function
};

// Whether a name in upper case is one of the worksheet functions of the file format itself,
// which files store without a prefix (CELL, INFO, DGET): a formula read from a file calling one
// the engine lacks keeps its stored result, as for a prefixed one, while any other name without a
// prefix is an add-in's or a macro's function.
bool IsFileFormatFunction(std::string_view name);
// The prefix files store a function with (its name in upper case, without a prefix).
FunctionPrefix StoredPrefixOf(std::string_view name);
// The text of a prefix as files spell it.
std::string_view PrefixText(FunctionPrefix prefix);
// The prefix a name in upper case is written with, and how many of its characters spell it.
std::pair<FunctionPrefix, std::size_t> WrittenPrefix(std::string_view upper_name);

}  // namespace office::excel
