// A cell's value as the program's procedures hold it: the Visual Basic Variant that Range.Value
// hands over, for the comparisons and conversions of office/common/vb_value.h.
#pragma once

#include "office/common/vb_value.h"
#include "office/excel/calc/value.h"

namespace office::excel {

// Empty as Empty, a number as a Double (a date as a Date), a text as a String, a logical as a
// Boolean, an error value as an Error of its number (2007 for #DIV/0!).
office::vb::Variant ToVariant(const Value& value);

}  // namespace office::excel
