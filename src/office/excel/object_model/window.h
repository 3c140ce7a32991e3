// Window: the window of an open workbook, named as the workbook is; and WorksheetFunction, the
// worksheet's functions called from code.
#pragma once

#include "office/excel/calc/value.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Window {
 public:
  explicit Window(WorkbookPtr workbook) : wb_(std::move(workbook)) {}
  // Makes its workbook the active one. Throws office::Error 1004 once the workbook was closed.
  void Activate() {
    wb_->CheckOpen();
    wb_->app->active = wb_;
  }

 private:
  WorkbookPtr wb_;
};

class WorksheetFunction {
 public:
  // ISTEXT and ISNUMBER of a value (a range gives the value of its first cell).
  bool IsText(const Value& value) const { return value.IsText(); }
  bool IsNumber(const Value& value) const { return value.IsNumber(); }
};

}  // namespace office::excel
