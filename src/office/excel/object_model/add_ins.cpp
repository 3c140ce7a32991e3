#include "office/excel/object_model/add_ins.h"

#include "office/excel/object_model/corvane_add_in.h"

#include "office/excel/object_model/workbook_data.h"
#include "platform/error.h"

namespace office::excel {
namespace {

[[noreturn]] void Missing() {
  throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
}

const AddInEntry& Entry(ApplicationState* app, std::size_t index) {
  app->CheckRunning();
  if (index >= app->add_ins.Entries().size()) Missing();
  return app->add_ins.Entries()[index];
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
  Entry(app_, index_);
  app_->add_ins.SetInstalled(index_, installed);
  SyncCorvaneFunctions(*app_);
}

int AddIns::Count() const {
  app_->CheckRunning();
  return static_cast<int>(app_->add_ins.Entries().size());
}

AddIn AddIns::Item(const std::string& title) const {
  app_->CheckRunning();
  auto index = app_->add_ins.Find(title);
  if (!index) Missing();
  return AddIn(app_, *index);
}

AddIn AddIns::Item(int index) const {
  if (index < 1 || index > Count()) Missing();
  return AddIn(app_, static_cast<std::size_t>(index - 1));
}

}  // namespace office::excel
