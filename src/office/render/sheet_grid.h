// A worksheet as printed: a grid of cell texts with column widths and bold cells, laid out as a
// table with borders for the printers.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QTextDocument;

namespace office::render {

struct GridCell {
  std::string text;  // the cell's displayed text
  bool bold = false;
  bool align_right = false;  // numbers stand at the right of their cell
};

struct SheetGrid {
  std::vector<double> column_widths;  // in characters of the standard font, as sheets count them
  std::vector<std::vector<GridCell>> rows;
};

// The grid as a document of one table; columns without a width get the standard 8.43.
std::unique_ptr<QTextDocument> SheetDocument(const SheetGrid& grid);

}  // namespace office::render
