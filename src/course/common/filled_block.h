// A template's block of rows or columns grown by a number of lines at once, each new line filled
// from the one before the insertion point: what inserting the lines one at a time, each followed
// by a fill, leaves in the workbook, at the cost of one insertion and one fill.
#pragma once

#include "office/excel/object_model/application.h"

namespace course {

// Inserts `count` rows at 1-based sheet row `row` of the active sheet, shifting the rows below
// down, and fills each down from row `row` - 1; then selects row `row`, as the last of the
// one-at-a-time insertions leaves it. Nothing happens for a count below 1. Throws office::Error
// as Range::Insert and FillDown do.
void InsertFilledRows(office::excel::Application& excel, int row, int count);

// Inserts `count` columns at 1-based column `column` of the active sheet, shifting the columns
// to its right, and fills each right from column `column` - 1. The selection is left to the
// caller. Nothing happens for a count below 1. Throws office::Error as Range::Insert and
// FillRight do.
void InsertFilledColumns(office::excel::Application& excel, int column, int count);

}  // namespace course
