/*
 * Converts a calculation Value into the Variant that procedures receive, choosing the Variant's
 * type from the Value's type and, for numbers, from whether the number is flagged as a date.
 */
#include "office/excel/object_model/variant_value.h"

namespace office::excel {

office::vb::Variant ToVariant(const Value& value) {
  switch (value.type()) {
    case Value::Type::kEmpty:
      return {};
    case Value::Type::kNumber:
      if (value.IsDate()) return office::vb::Date{value.number()};
      return value.number();
    case Value::Type::kText:
      return value.text();
    case Value::Type::kBoolean:
      return value.boolean();
    case Value::Type::kError:
      return office::vb::ErrorValue{VbaErrorNumber(value.error())};
  }
  return {};
}

}  // namespace office::excel
