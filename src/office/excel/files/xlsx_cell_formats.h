// The cell formats of whole rows and whole columns in a sheet part, and the cell format index a
// cell, row or column is written with: what the reader and writer share of the formats beyond
// the cells' own.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "office/excel/files/workbook_content.h"
#include "office/excel/files/xlsx_styles.h"

namespace office::excel {

// Reads the cell formats of the columns of a <cols> element into the layout's column styles.
void ReadColumnStyles(const pugi::xml_node& cols, SheetLayout& layout, const XlsxStyles& styles);
// Reads the cell format of a row element that formats its row (customFormat) into the layout's
// row styles; true when it did (the row's s and customFormat attributes are then no attributes to
// keep).
bool ReadRowStyle(const pugi::xml_node& row, int index, SheetLayout& layout,
                  const XlsxStyles& styles);
// Whether a cell read without a cell format of its own needs a style entry: it lies in a
// formatted row or column, whose look it does not share.
inline bool NeedsOwnStyle(const SheetLayout& layout, CellAddress at) {
  return layout.row_styles.count(at.row) || layout.column_styles.count(at.col);
}

// The cell format index a style (null: none) with a number format code is written with.
int FormatIndexOf(XlsxStyles& styles, const std::string& code, const CellStyle* style);
// The attributes each row is written with: those kept as read, and s and customFormat for a
// formatted row.
std::map<int, std::vector<std::pair<std::string, std::string>>> RowAttributesToWrite(
    const SheetLayout& layout, XlsxStyles& styles);
// The cell format index of each formatted column.
std::map<int, int> ColumnFormatIndexes(const SheetLayout& layout, XlsxStyles& styles);

}  // namespace office::excel
