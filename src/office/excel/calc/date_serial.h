// Date serials of the 1900 date system: day 1 is 1 January 1900, and 1900 counts as a leap year
// (serial 60 is the 29 February 1900 that never was), as worksheets have always counted.
#pragma once

#include <optional>

namespace office::excel {

struct CivilDate {
  int year = 1900;
  int month = 1;
  int day = 0;
};

// The serial of a date, normalising months and days that overflow as DATE does (month 13 is
// January of the next year, day 0 the last day of the month before). A year from 0 to 1899 is
// taken as 1900 plus it. nullopt when the year lies outside 0..9999 or the serial would be below 0.
std::optional<double> DateToSerial(int year, int month, int day);
// The date of the whole part of a serial (0 gives 0 January 1900); needs 0 <= serial < 2958466.
CivilDate SerialToDate(double serial);
// Day of the week of a serial, 0 for Sunday to 6 for Saturday.
int SerialWeekday(double serial);
// The days of a month (1..12) of a year; February 1900 has 29.
int DaysInMonth(int year, int month);
// The largest serial a date can have (31 December 9999).
inline constexpr double kMaxDateSerial = 2958465;
// Whether a number is a date of the calendar, with or without a time of day: from 0 to the last
// moment of 31 December 9999.
inline bool IsDateSerial(double x) {
  return x >= 0 && x < kMaxDateSerial + 1;
}
// The year of a clock reading (a serial, held within the calendar): the year that texts typed
// without one take.
int ClockYear(double now_serial);

}  // namespace office::excel
