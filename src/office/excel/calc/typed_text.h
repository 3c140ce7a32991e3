// Typed text: how a text typed into a cell, or converted by VALUE and arithmetic, reads as a
// number, a date or a time under the fixed US rules (1,234.5  50%  $12  (3)  1 1/2  1/2/2020
// 3:30 PM).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace office::excel {

struct TypedNumber {
  double number = 0;
  // The number format the entry implies for a cell still in General ("0%", "m/d/yyyy", ...);
  // empty when the entry implies none.
  std::string format;
  // Whether the entry named a date (a day, month or year); the time it named, as a fraction of a
  // day (from 1 on for 24 hours and more), when it named one.
  bool has_date = false;
  std::optional<double> time = std::nullopt;
};

// The number a text reads as, or nullopt when it is no number, date or time. Blanks around the
// text are allowed. Dates without a year ("1/2", "5-Jan") take `current_year`, and are not
// recognised when it is not given.
std::optional<TypedNumber> ParseTypedNumber(std::string_view text,
                                            std::optional<int> current_year = std::nullopt);

}  // namespace office::excel
