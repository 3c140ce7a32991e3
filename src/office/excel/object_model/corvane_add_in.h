// The program's own add-in "corvane": worksheet functions that testbank authors need and the
// built-in ones lack. They exist in an application only while the add-in is installed there; a
// workbook that uses them elsewhere shows #NAME? until the add-in is installed.
#pragma once

#include <string_view>

#include "office/excel/calc/function_registry.h"

namespace office::excel {

struct ApplicationState;

inline constexpr std::string_view kCorvaneAddInTitle = "corvane";

// ROUNDSIG(number, digits): the number rounded to that many significant digits (half away from
// zero); #NUM! for fewer than one digit.
void RegisterCorvaneFunctions(FunctionRegistry& registry);
void UnregisterCorvaneFunctions(FunctionRegistry& registry);

// Registers the functions in the application's engine when its add-in list has "corvane"
// installed, and removes them otherwise.
void SyncCorvaneFunctions(ApplicationState& app);

}  // namespace office::excel
