// DefinedName: a name a workbook defines for a formula (usually cells: "=Sheet1!$E$8:$E$9"),
// workbook-level or local to one sheet.
#pragma once

#include <string>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/formula.h"

namespace office::excel {

struct DefinedName {
  std::string name;
  SheetId scope = kHostSheet;  // kHostSheet: a workbook-level name
  Formula formula;             // what the name refers to, parsed as a formula of cell A1
};

}  // namespace office::excel
