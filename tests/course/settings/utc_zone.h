// Local time as UTC for the settings tests, and the moment they run at.
#pragma once

#include <ctime>

#include "local_time_utc.h"

namespace course::testing {

// 14 December 2026, 19:05:09 UTC.
inline constexpr std::time_t kNow = 1797275109;

}  // namespace course::testing
