// Conversions between calendar dates and 1900-system serials.
#include "office/excel/calc/date_serial.h"

#include <algorithm>
#include <cmath>

namespace office::excel {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12).
long DaysFromCivil(long y, long m, long d) {
  // The year is counted from March, so the leap day falls at the year's end; January and February
  // belong to the year before. 1970-01-01 gives 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// This is the day count of 1899-12-31, so serial 1 is 1900-01-01.
const long kEpoch = DaysFromCivil(1899, 12, 31);

}  // namespace

std::optional<double> DateToSerial(int year, int month, int day) {
  if (year < 0 || year > 9999) return std::nullopt;
  // A year 0..1899 has 1900 added: 99 becomes 1999 and 1899 becomes 3799.
  if (year < 1900) year += 1900;
  // Months outside 1..12 roll into other years. Month 13 is January of the next year; month 0
  // gives y-1 and m = ((-1 % 12) + 12) % 12 + 1 = 12, December of the year before.
  long y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
  long m = ((month - 1) % 12 + 12) % 12 + 1;
  if (y < 1900 || y > 9999) return std::nullopt;
  long first = DaysFromCivil(y, m, 1) - kEpoch;
  // Serial 60 is left for 29 February 1900. 1 March 1900 is 60 real days after the epoch and
  // becomes 61.
  if (first >= 60) ++first;  // From 1 March 1900 on, every serial is one above the real count.
  // A day outside the month runs past it: day 0 is the last day of the month before. A serial
  // below 0 is refused.
  long serial = first + day - 1;
  if (serial < 0) return std::nullopt;
  return static_cast<double>(serial);
}

CivilDate SerialToDate(double serial) {
  long s = static_cast<long>(std::floor(serial));
  // Serial 0 reads as 1900-01-00 and 60 as 29 February 1900. Later serials are lowered by one
  // before conversion.
  if (s == 0) return CivilDate{1900, 1, 0};
  if (s == 60) return CivilDate{1900, 2, 29};
  if (s > 60) --s;
  return CivilFromDays(s + kEpoch);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 counts as leap to match the serial 60 above.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 || year == 1900;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int ClockYear(double now_serial) {
  // The clamp keeps any clock reading within the serials SerialToDate handles.
  return SerialToDate(std::clamp(now_serial, 0.0, kMaxDateSerial)).year;
}

int SerialWeekday(double serial) {
  long s = static_cast<long>(std::floor(serial));
  // The double modulo keeps negative serials within 0..6. Serial 1 gives 0 and serial 0 gives 6.
  return static_cast<int>(((s + 6) % 7 + 7) % 7);
}

}  // namespace office::excel
