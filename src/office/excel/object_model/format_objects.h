// Border and Interior: the bottom edge and the fill of a range's cells, as Range.Borders and
// Range.Interior give them. The members read the first cell of the range and set every cell;
// they take Excel's constants (office/excel/files/cell_format.h).
#pragma once

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Border {
 public:
  // The bottom edge of `area`: the bottom lines of the cells of its last row.
  Border(WorkbookPtr workbook, SheetId sheet, Area area)
      : wb_(std::move(workbook)), sheet_(sheet), area_(area) {}
  // xlContinuous (1), xlDash, xlDot, xlDouble, xlDashDot, xlDashDotDot, xlSlantDashDot or
  // xlLineStyleNone (-4142). Setting another number throws office::Error 1004.
  int LineStyle() const;
  void LineStyle(int style);
  // xlHairline (1), xlThin (2), xlMedium (-4138) or xlThick (4); a line set without a weight is
  // thin. Throws office::Error 1004 for another number.
  int Weight() const;
  void Weight(int weight);
  // 1 to 56 of the palette or xlColorIndexAutomatic (-4105; xlColorIndexNone counts as it).
  // Throws office::Error 1004 for another number.
  int ColorIndex() const;
  void ColorIndex(int index);

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
  Area area_;
};

class Interior {
 public:
  Interior(WorkbookPtr workbook, SheetId sheet, Area area)
      : wb_(std::move(workbook)), sheet_(sheet), area_(area) {}
  // The fill colour: 1 to 56 of the palette, or xlColorIndexNone (-4142) for no fill
  // (xlColorIndexAutomatic sets no fill too). Throws office::Error 1004 for another number.
  int ColorIndex() const;
  void ColorIndex(int index);

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
  Area area_;
};

}  // namespace office::excel
