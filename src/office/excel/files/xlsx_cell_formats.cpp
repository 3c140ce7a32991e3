/*
 * Moves whole-row and whole-column cell formats between a sheet part and a SheetLayout. The
 * readers store each format index with its boldness in column_styles and row_styles. The writers
 * turn those entries back into cell format indexes through XlsxStyles::FormatFor, which is why
 * they take the styles non-const.
 */
#include "office/excel/files/xlsx_cell_formats.h"

#include <algorithm>

namespace office::excel {

void ReadColumnStyles(const pugi::xml_node& cols, SheetLayout& layout, const XlsxStyles& styles) {
  for (pugi::xml_node col : cols.children("col")) {
    const int xf = col.attribute("style").as_int(0);
    const int min = col.attribute("min").as_int(0);
    const int max = std::min(col.attribute("max").as_int(min), kMaxColumns);
    // A col with no style, or style 0, adds nothing. min is 1-based, max defaults to min and is
    // capped at kMaxColumns, so min=2 max=4 style=5 sets zero-based columns 1 to 3.
    if (xf == 0 || min < 1 || max < min) continue;
    for (int c = min; c <= max; ++c) layout.column_styles[c - 1] = CellStyle{xf, styles.BoldOf(xf)};
  }
}

bool ReadRowStyle(const pugi::xml_node& row, int index, SheetLayout& layout,
                  const XlsxStyles& styles) {
  // s is read only when customFormat is true; a row without s then gets format 0.
  if (!row.attribute("customFormat").as_bool(false)) return false;
  const int xf = row.attribute("s").as_int(0);
  layout.row_styles[index] = CellStyle{xf, styles.BoldOf(xf)};
  return true;
}

int FormatIndexOf(XlsxStyles& styles, const std::string& code, const CellStyle* style) {
  // Without a style, FormatFor gets -1 as the format and no bold.
  if (!style) return styles.FormatFor(-1, code, false);
  return styles.FormatFor(style->xf, code, style->bold, style->format.get());
}

std::map<int, std::vector<std::pair<std::string, std::string>>> RowAttributesToWrite(
    const SheetLayout& layout, XlsxStyles& styles) {
  auto rows = layout.row_attributes;
  for (const auto& [row, style] : layout.row_styles) {
    auto& attributes = rows[row];
    // The s and customFormat kept as read are dropped first, so a styled row is not written with
    // two of each.
    std::erase_if(attributes,
                  [](const auto& a) { return a.first == "s" || a.first == "customFormat"; });
    attributes.emplace_back(
        "s", std::to_string(FormatIndexOf(styles, styles.NumberFormatOf(style.xf), &style)));
    attributes.emplace_back("customFormat", "1");
  }
  return rows;
}

std::map<int, int> ColumnFormatIndexes(const SheetLayout& layout, XlsxStyles& styles) {
  std::map<int, int> indexes;
  for (const auto& [col, style] : layout.column_styles)
    indexes[col] = FormatIndexOf(styles, styles.NumberFormatOf(style.xf), &style);
  return indexes;
}

}  // namespace office::excel
