#include "course/common/cell_text.h"

#include "office/excel/object_model/variant_value.h"

namespace course {

void WriteAsText(office::excel::Range cell, const std::string& text) {
  // The apostrophe marks the rest as text and is not kept in the value.
  cell.Value(office::excel::Value::Text(text.empty() ? text : "'" + text));
}

void WriteAsNumberOrText(office::excel::Range cell, const std::string& text) {
  if (office::vb::IsNumericText(text))
    cell.Value(office::excel::Value::Text(text));  // typed: the cell reads the number
  else
    WriteAsText(cell, text);
}

void CopyValue(office::excel::Range cell, const office::excel::Value& value) {
  if (value.IsText())
    WriteAsText(cell, value.text());
  else
    cell.Value(value);
}

std::string CellText(const office::excel::Range& cell) {
  return office::vb::CStr(office::excel::ToVariant(cell.Value()));
}

}  // namespace course
