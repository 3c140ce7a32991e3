// The actions the program's workbooks may declare as macros: the add-in loader declares
// "corv_addin" as kInstallCorvaneAddIn.
#pragma once

#include <string_view>
#include <vector>

#include "office/excel/object_model/macro_action.h"

namespace program {

// The action that puts the program's own add-in "corvane" into the add-in list, installed.
inline constexpr std::string_view kInstallCorvaneAddIn = "InstallCorvaneAddIn";

// Every action the program gives its spreadsheet applications.
std::vector<office::excel::MacroAction> MacroActions();

}  // namespace program
