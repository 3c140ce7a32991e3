#include "office/excel/object_model/workbook_data.h"

#include <algorithm>

#include "platform/error.h"

namespace office::excel {

void WorkbookData::CheckOpen() const {
  if (!app) {
    throw office::Error(office::err::kExcelFailure,
                        "The workbook " + name + " is closed: its objects are no longer there.");
  }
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
  if (active == workbook) active = workbooks.empty() ? nullptr : workbooks.back();
}

}  // namespace office::excel
