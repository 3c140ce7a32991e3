// Sheets: the collection of a workbook's worksheets, in tab order.
#pragma once

#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Worksheet;

class Sheets {
 public:
  explicit Sheets(WorkbookPtr workbook) : wb_(std::move(workbook)) {}

  int Count() const;
  // The sheet of a name (any case) or at a 1-based position. Throws office::Error 9 when there
  // is none.
  Worksheet Item(const std::string& name) const;
  Worksheet Item(int index) const;
  Worksheet operator()(const std::string& name) const;
  Worksheet operator()(int index) const;

 private:
  WorkbookPtr wb_;
};

}  // namespace office::excel
