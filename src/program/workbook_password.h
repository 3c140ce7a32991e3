// The password the program gives when it opens the testbank workbook: a setting kept in the data
// folder (shipped with the program's data), never a constant of the program.
#pragma once

#include <string>

namespace program {

// The settings file in the data folder and the key of the password's line in it.
inline constexpr const char* kExcelSettingsFile = "ExcelSettings.txt";
inline constexpr const char* kWorkbookPasswordKey = "WorkbookPassword";

// The password of the settings line "WorkbookPassword/\<password>" of the data folder's settings
// file; "" when the file or the line is missing or unreadable.
std::string WorkbookPassword(const std::string& data_folder);

}  // namespace program
