// A worksheet as the printers see it: the cells of its used area as a grid of displayed texts,
// with the sheet's column widths and bold cells, ready for SheetDocument and Print.
#pragma once

#include "office/excel/object_model/worksheet.h"
#include "office/render/sheet_grid.h"

namespace office::render {

// The grid from A1 to the last row and column holding a cell, hidden columns left out; an empty
// sheet gives an empty grid.
SheetGrid GridOf(const office::excel::Worksheet& sheet);

}  // namespace office::render
