// Writing the engine's model as a workbook package (.xlsx content).
#pragma once

#include <string>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// The workbook as .xlsx bytes: cells with their values as they stand (formulas with their last
// results), names, number formats and bold, column widths, merged cells, hidden sheets, the
// active sheet and selected cells. Parts read from a file that the engine does not model are
// written back unchanged; sheets read from a file keep everything but the parts regenerated.
// Throws office::Error 1004 when the package cannot be made.
std::string WriteXlsx(const WorkbookContent& content);

}  // namespace office::excel
