// Sheets: the collection of a workbook's worksheets, in tab order.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/workbook_data.h"
#include "office/excel/object_model/worksheet.h"

namespace office::excel {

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
  // Adds an empty sheet before `before`, after `after`, or else before the active sheet, named
  // "Sheet" and the first number from the count of sheets on that no sheet has; it becomes the
  // active sheet. Throws office::Error 1004 for a sheet of another workbook or when both are
  // given.
  Worksheet Add(std::optional<Worksheet> before = std::nullopt,
                std::optional<Worksheet> after = std::nullopt);

 private:
  WorkbookPtr wb_;
};

}  // namespace office::excel
