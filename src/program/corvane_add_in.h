// The program's own add-in "corvane": worksheet functions that testbank authors need and the
// built-in ones lack. They exist in an application only while the add-in is installed there; a
// workbook that uses them elsewhere shows #NAME? until the add-in is installed.
#pragma once

#include <string_view>

#include "office/excel/object_model/add_in_definition.h"

namespace program {

inline constexpr std::string_view kCorvaneAddInTitle = "corvane";
inline constexpr std::string_view kCorvaneAddInFile = "corvane.xla";

// The add-in, titled kCorvaneAddInTitle in file kCorvaneAddInFile, with its functions:
// ROUNDSIG(number, digits), the number rounded to that many significant digits (half away from
// zero); #NUM! for fewer than one digit.
office::excel::AddInDefinition CorvaneAddIn();

}  // namespace program
