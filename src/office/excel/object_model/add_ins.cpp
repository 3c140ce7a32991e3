/*
 * AddIn is a handle made of an application and a 0-based position, and it rereads its entry on
 * every call; AddIns counts, looks up and adds entries. Each change builds a new list, passes it
 * to KeepAddIns and only then syncs the engine's functions, so a change that cannot be kept leaves
 * the functions as they were.
 */
#include "office/excel/object_model/add_ins.h"

#include <algorithm>

#include "office/excel/calc/failures.h"
#include "office/excel/object_model/workbook_data.h"
#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::excel {
namespace {

// The stored position is checked against the current list on each use; a position past the end
// gives error 9.
const AddInEntry& Entry(ApplicationState* app, std::size_t index) {
  app->CheckRunning();
  if (index >= app->add_ins.size()) ThrowSubscriptOutOfRange();
  return app->add_ins[index];
}

}  // namespace

std::string AddIn::Name() const {
  return Entry(app_, index_).name;
}

std::string AddIn::Title() const {
  return Entry(app_, index_).title;
}

bool AddIn::Installed() const {
  return Entry(app_, index_).installed;
}

void AddIn::Installed(bool installed) {
  // Called only for its running and range checks.
  Entry(app_, index_);
  std::vector<AddInEntry> next = app_->add_ins;
  next[index_].installed = installed;
  app_->KeepAddIns(std::move(next));
  app_->SyncAddInFunctions();
}

int AddIns::Count() const {
  app_->CheckRunning();
  return static_cast<int>(app_->add_ins.size());
}

AddIn AddIns::Item(const std::string& title) const {
  app_->CheckRunning();
  auto index = app_->FindAddIn(title);
  if (!index) ThrowSubscriptOutOfRange();
  return AddIn(app_, *index);
}

AddIn AddIns::Item(int index) const {
  // Count also checks that the application runs; position 1 becomes index 0.
  if (index < 1 || index > Count()) ThrowSubscriptOutOfRange();
  return AddIn(app_, static_cast<std::size_t>(index - 1));
}

AddIn AddIns::Add(const std::string& file_name) {
  app_->CheckRunning();
  const auto& definitions = app_->add_in_definitions;
  // Definitions are matched on their file name only, ignoring case.
  const auto definition = std::ranges::find_if(definitions, [&](const AddInDefinition& d) {
    return platform::EqualsNoCase(d.name, file_name);
  });
  if (definition == definitions.end())
    throw office::Error(office::err::kExcelFailure, "Add method of AddIns class failed");
  std::vector<AddInEntry> next = app_->add_ins;
  std::size_t index = next.size();
  // A listed add-in keeps its position and installed flag; a new one is appended, not installed,
  // at the old size.
  if (auto listed = app_->FindAddIn(definition->title)) {
    index = *listed;
    next[index].title = definition->title;
    next[index].name = definition->name;
  } else {
    next.push_back({definition->title, definition->name, false});
  }
  app_->KeepAddIns(std::move(next));
  app_->SyncAddInFunctions();
  return AddIn(app_, index);
}

}  // namespace office::excel
