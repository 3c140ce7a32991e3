// Reading a workbook package (.xlsx content) into the engine's model.
#pragma once

#include <string_view>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// Reads an .xlsx package: sheets with their cells (formulas with their stored results, nothing
// recalculated), defined names, number formats and bold, column widths (and the sheet's default
// width), hidden columns, merged cells, hidden sheets, the active sheet and selected cells; every
// part is kept for writing back. Throws office::Error 1004 describing the damage for bytes that
// are no readable package.
WorkbookContent ReadXlsx(std::string_view bytes, CalcEngine& engine);

}  // namespace office::excel
