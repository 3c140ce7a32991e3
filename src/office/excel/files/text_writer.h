// A sheet written as delimited text: what each cell shows, cut by commas (CSV) or tabs, one line
// a row.
#pragma once

#include <string>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// The bytes of the sheet as UTF-8 text: the rows from row 1 to the last used one, each with the
// fields from column A to the last used column, ended by CR LF; a field is the cell's text as
// its number format shows it, in double quotes (inner quotes doubled) when it holds the
// separator, a quote or a line break. An empty sheet gives no bytes; a sheet id that names no
// sheet gives none either.
std::string WriteDelimitedText(const WorkbookContent& content, SheetId sheet, char separator);

}  // namespace office::excel
