// AddInDefinition: an add-in an application can install, with the worksheet functions it brings.
// The functions are in the application's function table while an add-in of that title is
// installed in its list, and only then; a workbook that uses them elsewhere shows #NAME?.
#pragma once

#include <string>
#include <vector>

#include "office/excel/calc/function_registry.h"

namespace office::excel {

struct AddInDefinition {
  std::string title;                     // the title its list entry carries, "Analysis ToolPak"
  std::string name;                      // its file name, "analys32.xll"
  std::vector<FunctionEntry> functions;  // rows for the function table
};

}  // namespace office::excel
