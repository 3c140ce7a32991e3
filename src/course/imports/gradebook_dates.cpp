/*
 * Reads roster values for the gradebook import: a section's date group, which of up to four
 * headings' three dates have passed, and, per date row, how many passed dates fall in each
 * heading's window of three.
 */
#include "course/imports/gradebook_dates.h"

#include <algorithm>
#include <string>

#include "office/common/vb_value.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "platform/error.h"

namespace course {

namespace xl = office::excel;

long DateGroup(const xl::Value& section) {
  const office::vb::Variant value = xl::ToVariant(section);
  const std::string text = office::vb::CStr(value);
  // Text "51" or "320", or a number whose text is that, is group 1 before any other test.
  // Otherwise an empty value is 0, anything above 900 is 2, and the rest rounds half to even, so
  // 12.5 gives 12 and 13.5 gives 14.
  if (text == "51" || text == "320") return 1;
  if (section.IsEmpty()) return 0;
  double number = 0;
  if (section.IsText()) {
    if (!office::vb::IsNumericText(section.text())) {
      throw office::Error(office::err::kTypeMismatch, "Type mismatch");
    }
    number = office::vb::Val(section.text());
  } else if (section.IsNumber()) {
    number = section.number();
  } else if (section.IsBoolean()) {
    number = section.boolean() ? -1 : 0;
  } else {
    throw office::Error(office::err::kTypeMismatch, "Type mismatch");
  }
  if (number > 900) return 2;
  const double rounded = office::vb::RoundHalfEven(number);
  // Beyond a whole number of 32 bits the section is no group at all.
  if (!(rounded >= -2147483648.0)) throw office::Error(office::err::kOverflow, "Overflow");
  return static_cast<long>(rounded);
}

PassedDates ReadPassedDates(const xl::Workbook& roster, int headings, double now) {
  if (headings > 4)
    throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  PassedDates passed{};
  for (int k = 1; k <= headings; ++k) {
    const xl::Range block = roster.Names().Item("max_points" + std::to_string(k)).RefersToRange();
    for (int j = 1; j <= 3; ++j) {
      const xl::Value date = block.Offset(j, 2).Value();
      // An empty date counts as not passed, and a date equal to now is not passed either.
      passed[j - 1][k - 1] =
          !date.IsEmpty() && office::vb::Compare(office::vb::Date{now}, xl::ToVariant(date)) > 0;
    }
  }
  return passed;
}

ColumnShifts ShiftsOf(const PassedDates& passed) {
  ColumnShifts shifts{};
  for (int j = 1; j <= 3; ++j) {
    for (int k = 1; k <= 4; ++k) {
      // Counts the passed dates of headings k to k+2, capped at heading 4, so passed {1,0,1,1}
      // gives 2, 2, 2, 1; row 0 of shifts stays zero.
      for (int m = k; m <= std::min(k + 2, 4); ++m) shifts[j][k - 1] += passed[j - 1][m - 1];
    }
  }
  return shifts;
}

}  // namespace course
