// The grid of a table of the story as the outputs draw it: its rows and cells with the grid
// columns each cell spans (w:gridSpan) and the rows a vertically merged cell spans (w:vMerge), the
// cells it covers marked as such, and the widths of the grid's columns.
#pragma once

#include <vector>

#include "office/word/model/story.h"

namespace office::word {

struct TableCellLayout {
  std::vector<long> paragraphs;  // the indexes of its paragraphs in the story
  int column = 0;                // its first grid column
  int columns = 1;               // the grid columns it spans
  int rows = 1;                  // the rows it spans (a vertical merge's first cell)
  bool covered = false;          // a later cell of a vertical merge: shown by the one above
};

struct TableRowLayout {
  std::vector<TableCellLayout> cells;
};

struct TableLayout {
  std::vector<TableRowLayout> rows;
  std::vector<double> column_widths;  // points, from the grid; empty when the table has none
  int columns = 1;                    // grid columns the rows reach
  long end_paragraph = 0;             // the first paragraph after the table
};

// Whether the paragraph lies in a table (ends with a cell or row mark, or is a cell's paragraph).
bool ParagraphInTable(const Story& story, long paragraph);

// The table whose first paragraph is `first_paragraph`; it ends before the first paragraph outside
// a table or at a row that starts another table.
TableLayout ReadTableLayout(const Story& story, long first_paragraph);

}  // namespace office::word
