// Dates as Visual Basic writes and reads them: the short date of the United States, with the
// time on a twelve-hour clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "office/common/vb_value.h"

namespace office::vb {

// The date from its year, month (1-12) and day (1-31).
Date DateFromParts(int year, int month, int day);
// "1/15/2026", "1/15/2026 1:30:00 PM", or a time alone ("1:30:00 PM") for a serial under 1.
std::string DateText(Date date);
// The date a text reads as (the forms IsDate takes), or nullopt.
std::optional<Date> ParseDateText(std::string_view text);

}  // namespace office::vb
