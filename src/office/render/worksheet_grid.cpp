#include "office/render/worksheet_grid.h"

#include <algorithm>

#include "office/excel/calc/sheet.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::render {

SheetGrid GridOf(const office::excel::Worksheet& sheet) {
  const office::excel::Sheet& cells = *sheet.Workbook()->book().FindSheet(sheet.Id());
  const int last_row = cells.LastRow();
  int last_column = -1;
  cells.ForEachIn(
      0, 0, last_row, office::excel::kMaxColumns - 1,
      [&](int, int column, const auto&) { last_column = std::max(last_column, column); });
  SheetGrid grid;
  if (last_row < 0 || last_column < 0) return grid;
  // Hidden columns are where a teacher keeps answers and private scores: they are not printed.
  std::vector<int> shown;
  for (int c = 0; c <= last_column; ++c) {
    if (sheet.Columns(c + 1).Hidden()) continue;
    shown.push_back(c);
    grid.column_widths.push_back(sheet.Cells(1, c + 1).ColumnWidth());
  }
  for (int r = 0; r <= last_row; ++r) {
    std::vector<GridCell> row;
    for (int c : shown) {
      const office::excel::Range cell = sheet.Cells(r + 1, c + 1);
      row.push_back({cell.Text(), cell.Font().Bold(), cell.Value().IsNumber()});
    }
    grid.rows.push_back(std::move(row));
  }
  return grid;
}

}  // namespace office::render
