// Macro actions: the built-in actions a workbook may declare under a macro name, in a defined
// name whose value is the action's name (the add-in loader declares "corv_addin" so). A
// workbook declares; the program acts; nothing in a file is executed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace office::excel {

struct ApplicationState;

// The action that puts the program's own add-in "corvane" into the add-in list, installed.
inline constexpr std::string_view kInstallCorvaneAddIn = "InstallCorvaneAddIn";

// Runs the built-in action of that name in the application; false when there is none such.
// Throws office::Error 1004 when the action fails.
bool RunMacroAction(ApplicationState& app, std::string_view action);

}  // namespace office::excel
