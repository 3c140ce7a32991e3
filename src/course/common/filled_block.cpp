/*
 * Grows a template block with one Insert and one fill per call instead of one of each per line.
 */
#include "course/common/filled_block.h"

#include <string>

#include "office/excel/calc/cell_address.h"
#include "office/excel/object_model/xl_constants.h"

namespace course {

namespace xl = office::excel;

void InsertFilledRows(xl::Application& excel, int row, int count) {
  if (count < 1) return;
  const std::string last = std::to_string(row + count - 1);
  excel.Rows(std::to_string(row) + ":" + last).Insert(xl::kShiftDown);
  // The fill range starts one row above the insertion, so that row's contents reach every new row:
  // row 5 and count 3 insert rows 5:7 and fill rows 4:7.
  excel.Rows(std::to_string(row - 1) + ":" + last).FillDown();
  excel.Rows(row).Select();
}

void InsertFilledColumns(xl::Application& excel, int column, int count) {
  if (count < 1) return;
  const std::string last = xl::ColumnLetters(column + count - 2);
  excel.Columns(xl::ColumnLetters(column - 1) + ":" + last).Insert(xl::kShiftRight);
  excel.Columns(xl::ColumnLetters(column - 2) + ":" + last).FillRight();
}

}  // namespace course
