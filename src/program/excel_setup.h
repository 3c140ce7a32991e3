// The program's spreadsheet application as the program runs it: its add-in list kept in the data
// folder, its own add-in and its loader's actions.
#pragma once

#include <string>

#include "office/excel/object_model/application.h"

namespace program {

// The setup of an application whose add-in list is kept in kAddInSettingsFile of `data_folder`
// (in memory only when it is ""), that knows the program's own add-in and runs the program's
// macro actions.
office::excel::ApplicationSetup ExcelSetup(const std::string& data_folder);

}  // namespace program
