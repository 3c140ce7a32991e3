/*
 * Implements the state checks and bookkeeping behind workbooks and the application: reporting a
 * closed workbook or a quit application, calculating before a save, counting visible sheets,
 * dropping a closed workbook, and keeping add-ins in their store and their functions in the
 * engine's registry.
 */
#include "office/excel/object_model/workbook_data.h"

#include <algorithm>

#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::excel {

void WorkbookData::CheckOpen() const {
  // Forget clears app, so after a close every member that calls this throws 1004.
  if (!app) {
    throw office::Error(office::err::kExcelFailure,
                        "The workbook " + name + " is closed: its objects are no longer there.");
  }
}

void WorkbookData::CalculateBeforeSave() {
  // Only manual calculation is brought up to date here; a closed workbook (null app) or another
  // mode is left as it is.
  if (app && app->calculate_before_save && app->engine.Calculation() == CalculationMode::kManual)
    book().Calculate();
}

int WorkbookData::VisibleSheetsBesides(SheetId sheet) const {
  const Book& book = *content.book;
  int visible = 0;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const SheetId id = book.SheetAt(i).Id();
    auto it = content.layouts.find(id);
    // A sheet with no layout entry counts as visible. Example: sheets A, B (hidden) and C; for A
    // only C counts, giving 1.
    if (id != sheet &&
        (it == content.layouts.end() || it->second.visibility == SheetVisibility::kVisible))
      ++visible;
  }
  return visible;
}

void ApplicationState::CheckRunning() const {
  if (!running) {
    throw office::Error(office::err::kExcelFailure,
                        "The spreadsheet application has quit: its objects are no longer there.");
  }
}

void ApplicationState::Forget(const WorkbookPtr& workbook) {
  std::erase(workbooks, workbook);
  workbook->app = nullptr;
  // Clearing app makes the workbook's own CheckOpen throw; if it was active, the last workbook
  // left in the list takes over, or none.
  if (active == workbook) active = workbooks.empty() ? nullptr : workbooks.back();
}

std::optional<std::size_t> ApplicationState::FindAddIn(std::string_view key) const {
  for (std::size_t i = 0; i < add_ins.size(); ++i) {
    if (platform::EqualsNoCase(add_ins[i].title, key) ||
        platform::EqualsNoCase(add_ins[i].name, key))
      return i;
  }
  return std::nullopt;
}

void ApplicationState::KeepAddIns(std::vector<AddInEntry> entries) {
  try {
    // The store is written first, so on failure add_ins keeps its old entries.
    add_in_store->Save(entries);
  } catch (const office::Error& e) {
    throw office::Error(
        office::err::kExcelFailure,
        "Unable to set the Installed property of the AddIn class. " + e.Description());
  }
  add_ins = std::move(entries);
}

void ApplicationState::SyncAddInFunctions() {
  FunctionRegistry& registry = engine.Functions();
  for (const AddInDefinition& definition : add_in_definitions) {
    const auto index = FindAddIn(definition.title);
    // A defined add-in absent from add_ins counts as not installed, so its functions are removed.
    const bool installed = index && add_ins[*index].installed;
    for (const FunctionEntry& function : definition.functions) {
      if (installed)
        registry.Add(function);
      else
        registry.Remove(function.name);
    }
  }
}

}  // namespace office::excel
