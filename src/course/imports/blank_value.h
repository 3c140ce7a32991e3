// What the lab imports take for a cell without a value: an empty cell, or a formula's empty text.
#pragma once

#include "office/excel/object_model/variant_value.h"

namespace course {

inline bool IsBlankValue(const office::excel::Value& value) {
  return value.IsEmpty() || (value.IsText() && value.text().empty());
}

}  // namespace course
