/*
 * Looks worksheets up in the open workbook by name or by 1-based tab position and returns
 * Worksheet handles bound to the found sheet's id; a miss throws subscript out of range.
 */
#include "office/excel/object_model/sheets.h"

#include "office/excel/calc/failures.h"
#include "office/excel/object_model/worksheet.h"

namespace office::excel {

int Sheets::Count() const {
  wb_->CheckOpen();
  return wb_->book().SheetCount();
}

Worksheet Sheets::Item(const std::string& name) const {
  wb_->CheckOpen();
  auto id = wb_->book().FindSheet(name);
  if (!id) ThrowSubscriptOutOfRange();
  return Worksheet(wb_, *id);
}

Worksheet Sheets::Item(int index) const {
  // Count checks that the workbook is open, so a closed workbook fails here before SheetAt is
  // reached.
  if (index < 1 || index > Count()) ThrowSubscriptOutOfRange();
  return Worksheet(wb_, wb_->book().SheetAt(index - 1).Id());
}

Worksheet Sheets::operator()(const std::string& name) const {
  return Item(name);
}

Worksheet Sheets::operator()(int index) const {
  return Item(index);
}

}  // namespace office::excel
