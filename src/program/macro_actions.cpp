#include "program/macro_actions.h"

#include <string>

#include "office/excel/object_model/application.h"
#include "program/corvane_add_in.h"

namespace program {

std::vector<office::excel::MacroAction> MacroActions() {
  return {
      {std::string(kInstallCorvaneAddIn),
       [](office::excel::Application& xl) {
         xl.AddIns().Add(std::string(kCorvaneAddInFile)).Installed(true);
       }},
  };
}

}  // namespace program
