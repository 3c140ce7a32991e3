/*
 * Reads one table of the story into a grid of rows and cells. It walks the paragraphs from the
 * first: paragraphs gather into a cell until one ends with a cell mark, and each row mark closes
 * the row and opens the next. The grid widths come from the first row mark that starts a table. A
 * second pass gives each cell its first grid column and counts the rows each uncovered cell
 * reaches down over covered cells in the same column.
 */
#include "office/word/files/table_layout.h"

#include <pugixml.hpp>

#include <algorithm>

#include "office/common/ooxml_xml.h"

namespace office::word {
namespace {

// With no properties read, a cell spans one column and is not merged.
struct CellProperties {
  int span = 1;
  enum class Merge { kNone, kRestart, kContinue } merge = Merge::kNone;
};

CellProperties ReadCellProperties(const std::string& xml) {
  CellProperties p;
  if (xml.empty()) return p;
  pugi::xml_document doc;
  if (!ooxml::ParseXml(doc, xml, "a cell's properties")) return p;
  const pugi::xml_node pr = doc.document_element();
  // A missing gridSpan gives 1, and the value is clamped to 1..64, so a gridSpan of 0 still takes
  // one column.
  p.span = std::clamp(pr.child("w:gridSpan").attribute("w:val").as_int(1), 1, 64);
  // A vMerge with no val, or any val but "restart", continues the merge from the cell above.
  if (pugi::xml_node merge = pr.child("w:vMerge")) {
    p.merge = std::string_view(merge.attribute("w:val").value()) == "restart"
                  ? CellProperties::Merge::kRestart
                  : CellProperties::Merge::kContinue;
  }
  return p;
}

std::vector<double> ReadGrid(const std::string& xml) {
  std::vector<double> widths;
  pugi::xml_document doc;
  if (xml.empty() || !ooxml::ParseXml(doc, xml, "a table's grid")) return widths;
  for (pugi::xml_node col : doc.document_element().children("w:gridCol")) {
    // Widths are in twentieths of a point, so a w:w of 1440 gives 72 points.
    widths.push_back(col.attribute("w:w").as_double() / 20);
  }
  return widths;
}

// Last position of the paragraph, where any cell or row mark ending it sits.
long MarkOf(const Story& story, long paragraph) {
  return story.ParagraphSpan(paragraph).second - 1;
}

}  // namespace

bool ParagraphInTable(const Story& story, long paragraph) {
  const long mark = MarkOf(story, paragraph);
  return story.IsCellMark(mark) || story.IsRowMark(mark) ||
         story.ParaFormats().Get(story.ParaIdAt(mark)).in_table;
}

TableLayout ReadTableLayout(const Story& story, long first_paragraph) {
  TableLayout table;
  table.rows.emplace_back();
  const long count = story.ParagraphCount();
  std::vector<CellProperties> properties(1);  // per cell of the row being read
  std::vector<std::vector<CellProperties>> row_properties;
  TableCellLayout cell;
  long i = first_paragraph;
  for (; i < count && ParagraphInTable(story, i); ++i) {
    const long mark = MarkOf(story, i);
    if (story.IsRowMark(mark)) {
      const auto& row = std::get<RowData>(story.Object(story.ObjectIdAt(mark)));
      if (row.starts_table && table.column_widths.empty()) {
        table.column_widths = ReadGrid(row.grid_preserved);
      }
      // Paragraphs left before a row mark without a closing cell mark still become a cell of that
      // row.
      if (!cell.paragraphs.empty()) table.rows.back().cells.push_back(std::move(cell));
      cell = {};
      table.rows.emplace_back();
      // A row that starts a table of its own ends this one.
      const long next = i + 1;
      if (next < count && ParagraphInTable(story, next)) {
        long k = story.ParagraphSpan(next).first;
        while (k < story.Length() && !story.IsRowMark(k)) ++k;
        if (k < story.Length() &&
            std::get<RowData>(story.Object(story.ObjectIdAt(k))).starts_table) {
          // Moves past the row mark's paragraph, because break skips the loop's own increment and
          // end_paragraph must name the next table's first paragraph.
          ++i;
          break;
        }
      }
      continue;
    }
    cell.paragraphs.push_back(i);
    if (story.IsCellMark(mark)) {
      const auto& data = std::get<CellData>(story.Object(story.ObjectIdAt(mark)));
      const CellProperties p = ReadCellProperties(data.preserved);
      cell.columns = p.span;
      cell.covered = p.merge == CellProperties::Merge::kContinue;
      table.rows.back().cells.push_back(std::move(cell));
      cell = {};
    }
  }
  if (!cell.paragraphs.empty()) table.rows.back().cells.push_back(std::move(cell));
  // The row opened after the last row mark stays empty when nothing followed it, and is dropped.
  if (table.rows.back().cells.empty()) table.rows.pop_back();
  table.end_paragraph = i;
  // Grid columns, and the rows each vertical merge spans.
  int columns = 1;
  for (TableRowLayout& row : table.rows) {
    int column = 0;
    for (TableCellLayout& c : row.cells) {
      c.column = column;
      // Columns advance by span, so spans 2 and 1 start at columns 0 and 2, and the row reaches 3.
      column += c.columns;
    }
    columns = std::max(columns, column);
  }
  table.columns = columns;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    for (TableCellLayout& c : table.rows[r].cells) {
      if (c.covered) continue;
      // Counting stops at the first row with no covered cell starting in this column. A restart
      // cell followed by two continuing rows gets a rows value of 3.
      for (std::size_t below = r + 1; below < table.rows.size(); ++below) {
        const auto& cells = table.rows[below].cells;
        const auto it = std::find_if(cells.begin(), cells.end(), [&](const TableCellLayout& b) {
          return b.column == c.column;
        });
        if (it == cells.end() || !it->covered) break;
        ++c.rows;
      }
    }
  }
  return table;
}

}  // namespace office::word
