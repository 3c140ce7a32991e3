// Sheets as web pages: one self-contained HTML file (UTF-8, styles inside) that shows what the
// cells show, each text escaped, with the columns' widths, merged cells, the cells' alignment,
// text wrapping and bold; hidden sheets and columns are left out.
#pragma once

#include <string>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// The page of the whole workbook: every visible sheet in tab order, each a table under its
// name when there are several. `title` is the page's title.
std::string WriteHtmlWorkbook(const WorkbookContent& content, const std::string& title);

// The page of one sheet as a published item: its table inside a division with the id `div_id`
// (none when empty). A sheet id that names no sheet gives a page without a table.
std::string WriteHtmlSheet(const WorkbookContent& content, SheetId sheet, const std::string& div_id,
                           const std::string& title);

}  // namespace office::excel
