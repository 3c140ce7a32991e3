// The tables of a worksheet as a workbook package stores them: each a part of its own
// (xl/tables/table1.xml) that the sheet's relationships name, with its cells, header and totals
// rows and column names.
#pragma once

#include <string_view>
#include <vector>

#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"

namespace office::excel {

// Adds to the book the tables the sheet part `sheet_part` (of the sheet `sheet`) names. A table
// part that is missing, does not parse or holds no valid table is left out: formulas referring to
// it are then kept as read. Returns the cells of the tables a filter is applied to, whose hidden
// rows the filter hid.
std::vector<Area> ReadSheetTables(const office::ZipParts& parts, std::string_view sheet_part,
                                  SheetId sheet, Book& book);

}  // namespace office::excel
