// The application-wide part of the calculation engine.
#include "office/excel/calc/calc_engine.h"

#include <chrono>
#include <ctime>

#include "office/excel/calc/date_serial.h"

namespace office::excel {

// The clock starts as the system clock. The registry's change count is recorded right after the
// built-ins, so any later Add makes HasAddInFunctions true.
CalcEngine::CalcEngine() : clock_(SystemNowSerial) {
  RegisterBuiltinFunctions(functions_);
  builtin_changes_ = functions_.Changes();
}

double SystemNowSerial() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  double day = *DateToSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The time of day is added as a fraction: 12:00:00.500 gives the day's serial plus 0.5 +
  // 0.5/86400.
  return day +
         (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0) / 86400.0;
}

}  // namespace office::excel
