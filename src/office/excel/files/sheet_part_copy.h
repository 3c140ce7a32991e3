// A copy of a sheet part for a copied sheet: what the sheet holds beyond its cells (page set-up,
// margins, header and footer, views) without what it relates to in other parts (drawings,
// comments, printer settings), which stay with the original.
#pragma once

#include <string>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// Adds to the package a copy of the sheet part `part` under a new name and returns that name;
// "" when the package has no such part.
std::string CopySheetPart(WorkbookContent& content, const std::string& part);

}  // namespace office::excel
