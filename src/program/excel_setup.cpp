#include "program/excel_setup.h"

#include <memory>

#include "platform/paths.h"
#include "program/add_in_file.h"
#include "program/corvane_add_in.h"
#include "program/macro_actions.h"

namespace program {

office::excel::ApplicationSetup ExcelSetup(const std::string& data_folder) {
  return {
      .add_in_store = std::make_shared<AddInFile>(
          data_folder.empty() ? "" : platform::JoinPath(data_folder, kAddInSettingsFile)),
      .add_ins = {CorvaneAddIn()},
      .macro_actions = MacroActions(),
  };
}

}  // namespace program
