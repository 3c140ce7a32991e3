/*
 * Runs a built-in action by name: RunMacroAction walks the kActions table, compares each name to
 * the request without regard to case, and calls the first match's function on the application
 * state.
 */
#include "office/excel/object_model/macro_actions.h"

#include <functional>
#include <utility>

#include "office/excel/object_model/corvane_add_in.h"
#include "office/excel/object_model/workbook_data.h"
#include "platform/case_folding.h"

namespace office::excel {
namespace {

void InstallCorvaneAddIn(ApplicationState& app) {
  // The add-in entry is added, marked installed, before SyncCorvaneFunctions runs.
  app.add_ins.Add({std::string(kCorvaneAddInTitle), "corvane.xla", true});
  SyncCorvaneFunctions(app);
}

struct Action {
  std::string_view name;
  void (*run)(ApplicationState&);
};

constexpr Action kActions[] = {
    {kInstallCorvaneAddIn, &InstallCorvaneAddIn},
};

}  // namespace

bool RunMacroAction(ApplicationState& app, std::string_view action) {
  for (const Action& a : kActions) {
    if (platform::EqualsNoCase(a.name, action)) {
      a.run(app);
      return true;
    }
  }
  return false;
}

}  // namespace office::excel
