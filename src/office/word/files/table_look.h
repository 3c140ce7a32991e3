// What a table of the story looks like beyond its grid, as the outputs draw it: the border lines
// of each cell's edges (the cell's own w:tcBorders, else the table's w:tblBorders for an outer or
// an inner edge, else those of the table's style), each cell's shading (w:shd), and the widths of
// the table and its columns (w:tblW, w:tblGrid).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "office/word/files/table_layout.h"
#include "office/word/model/document_model.h"

namespace pugi {
class xml_document;
}

namespace office::word {

struct BorderLine {
  enum class Style { kNone, kSingle, kDouble, kDotted, kDashed };
  Style style = Style::kNone;
  double width = 0;   // points; 0 for none
  std::string color;  // "RRGGBB"; empty for automatic (black)
  bool Shown() const { return style != Style::kNone; }
  bool operator==(const BorderLine&) const = default;
};

struct CellLook {
  BorderLine top, left, bottom, right;
  std::string fill;  // the background, "RRGGBB"; empty when the cell is not shaded
};

struct TableLook {
  // The columns' widths in points: the grid's, as TableLayout reads them (empty when it has none).
  std::vector<double> column_widths;
  double width = 0;          // the table's preferred width in points; 0 when not given so
  double width_percent = 0;  // its preferred width in percent of the text width; 0 when not
  std::vector<std::vector<CellLook>> cells;  // per row and cell of the layout (covered ones too)
};

// The looks of a document's tables; the styles part is read once, at the first table that needs it.
class TableLooks {
 public:
  explicit TableLooks(const DocumentModel& model);
  ~TableLooks();
  TableLooks(const TableLooks&) = delete;
  TableLooks& operator=(const TableLooks&) = delete;

  // How the table laid out as `layout` looks. Properties that cannot be read (a damaged styles
  // part, a border of a kind not listed) are taken as not given; art borders draw as single lines.
  TableLook Read(const TableLayout& layout);

 private:
  const DocumentModel& model_;
  std::unique_ptr<pugi::xml_document> styles_part_;  // null until read
};

}  // namespace office::word
