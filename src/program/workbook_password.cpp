#include "program/workbook_password.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"

namespace program {

std::string WorkbookPassword(const std::string& data_folder) {
  try {
    const auto lines = platform::ReadTextLines(platform::JoinPath(data_folder, kExcelSettingsFile));
    return platform::LastSettingValue(lines, kWorkbookPasswordKey).value_or("");
  } catch (const office::Error&) {
    return "";
  }
}

}  // namespace program
