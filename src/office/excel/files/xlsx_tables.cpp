/*
 * Reads the table parts that a worksheet's relationships name and adds the valid ones to the book.
 * ReadSheetTables walks the sheet part's relationships, parses each internal table part and passes
 * its root to ReadTable. ReadTable builds a WorksheetTable from the name, the range (TableCells),
 * the header and totals counts and the column names, and rejects inconsistent ones.
 */
#include "office/excel/files/xlsx_tables.h"

#include <algorithm>
#include <optional>
#include <string>

#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/excel/files/xlsx_cell_text.h"

namespace office::excel {
namespace {

// "A1:C5" as the table's cells; nullopt for anything else.
std::optional<Area> TableCells(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto a = ParseA1(text.substr(0, colon));
  const auto b = ParseA1(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  // Corners may come in either order: "C5:A1" gives the same area as "A1:C5".
  return Area{kHostSheet, std::min(a->row, b->row), std::min(a->col, b->col),
              std::max(a->row, b->row), std::max(a->col, b->col)};
}

std::optional<WorksheetTable> ReadTable(const pugi::xml_node& root, SheetId sheet) {
  WorksheetTable table;
  table.sheet = sheet;
  // displayName is preferred; name is used only when displayName is absent.
  table.name = root.attribute("displayName").as_string(root.attribute("name").as_string());
  const auto cells = TableCells(root.attribute("ref").as_string());
  if (table.name.empty() || !cells) return std::nullopt;
  table.cells = *cells;
  table.cells.sheet = sheet;
  // A missing headerRowCount means one header row and a missing totalsRowCount means none; any
  // count above zero becomes exactly one row.
  table.header_rows = root.attribute("headerRowCount").as_int(1) > 0 ? 1 : 0;
  table.totals_rows = root.attribute("totalsRowCount").as_int(0) > 0 ? 1 : 0;
  for (pugi::xml_node c : root.child("tableColumns").children("tableColumn"))
    table.columns.push_back(UnescapeCellText(c.attribute("name").as_string()));
  // A table has a column for each of its cells across, and a data row below its header.
  if (static_cast<int>(table.columns.size()) != table.cells.Columns() ||
      table.FirstDataRow() > table.LastDataRow())
    return std::nullopt;
  return table;
}

}  // namespace

std::vector<Area> ReadSheetTables(const office::ZipParts& parts, std::string_view sheet_part,
                                  SheetId sheet, Book& book) {
  std::vector<Area> filtered;
  const auto rels = ooxml::Relationships::Read(parts, sheet_part);
  for (const ooxml::Relationship& r : rels.All()) {
    if (r.external || !std::string_view(r.type).ends_with("/table")) continue;
    pugi::xml_document doc;
    if (!ooxml::ParsePart(doc, parts, r.target)) continue;
    const pugi::xml_node root = doc.child("table");
    // A name the book already holds keeps its first table, so later tables with that name are
    // dropped.
    if (auto table = ReadTable(root, sheet); table && !book.FindTable(table->name)) {
      // Only a filterColumn marks an applied filter; a bare autoFilter does not.
      if (root.child("autoFilter").child("filterColumn")) filtered.push_back(table->cells);
      book.AddTable(std::move(*table));
    }
  }
  return filtered;
}

}  // namespace office::excel
