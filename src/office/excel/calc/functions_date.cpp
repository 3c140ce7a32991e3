// Date and time worksheet functions on 1900-system serials.
#include <cmath>
#include <string>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/typed_text.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// YEAR, MONTH, DAY: a part of the date of a serial.
template <class F>
FunctionImpl DatePart(F part) {
  return [part](FunctionCall& call) -> Operand {
    Value v = call.Number(0);
    if (v.IsError()) return v;
    if (!IsDateSerial(v.number())) return ErrorResult(ErrorCode::kNum);
    return Value::Number(part(SerialToDate(v.number())));
  };
}

// HOUR, MINUTE, SECOND: a part of the time of day of a serial, taken to the nearest second.
template <int kDivisor, int kModulus>
Value TimePart(std::span<const Value* const> arguments) {
  double x = 0;
  Value error;
  if (!CoerceToNumber(*arguments[0], x, error)) return error;
  if (!IsDateSerial(x)) return ErrorResult(ErrorCode::kNum);
  const auto seconds = static_cast<long long>(std::floor((x - std::floor(x)) * 86400 + 0.5));
  return Value::Number(static_cast<double>(seconds % 86400 / kDivisor % kModulus));
}

// DATEVALUE and TIMEVALUE read a text as a typed date or time is read; a text that names no date
// (no time) is refused, and so is anything but a text. A time of 24 hours or more wraps round.
Operand ReadDateText(FunctionCall& call, bool time) {
  Value v = call.Scalar(0);
  if (v.IsError()) return v;
  if (!v.IsText()) return ErrorResult(ErrorCode::kValue);
  auto n = ParseTypedNumber(v.text(), ClockYear(call.NowSerial()));
  if (!n || !(time ? n->time.has_value() : n->has_date)) return ErrorResult(ErrorCode::kValue);
  if (time) return Value::Number(*n->time - std::floor(*n->time));
  return Value::Number(std::floor(n->number));
}

// EDATE and EOMONTH: the date `months` months (truncated) from a date, on the same day of the
// month (its last day when the month is shorter) or on the last day of that month.
template <bool kEndOfMonth>
Value MonthsAway(std::span<const Value* const> arguments) {
  double start = 0, months = 0;
  Value error;
  if (!AddInNumber(*arguments[0], start, error) || !AddInNumber(*arguments[1], months, error))
    return error;
  months = std::trunc(months);
  if (!IsDateSerial(start) || std::fabs(months) > 12 * 10000) return ErrorResult(ErrorCode::kNum);
  const CivilDate from = SerialToDate(start);
  const long long index = from.year * 12LL + (from.month - 1) + static_cast<long long>(months);
  const int year = static_cast<int>(index / 12), month = static_cast<int>(index % 12) + 1;
  if (index < 0 || year < 1900 || year > 9999) return ErrorResult(ErrorCode::kNum);
  const int last = DaysInMonth(year, month);
  const int day = kEndOfMonth ? last : std::min(from.day, last);
  return Value::Number(*DateToSerial(year, month, day));
}

// WEEKDAY: the day of the week of a serial, counted as the return type says: 1 (or 17) Sunday 1
// to Saturday 7, 2 (or 11) Monday 1 to Sunday 7, 3 Monday 0 to Sunday 6, 12 to 16 a week that
// begins on Tuesday to Saturday.
Value Weekday(std::span<const Value* const> arguments) {
  double x = 0;
  Value error;
  if (!CoerceToNumber(*arguments[0], x, error)) return error;
  long long type = 1;
  if (arguments.size() > 1) {
    IntArg t = IntegerOf(*arguments[1]);
    if (!t.ok()) return t.error;
    type = t.value;
  }
  if (!IsDateSerial(x)) return ErrorResult(ErrorCode::kNum);
  const int sunday_based = SerialWeekday(x);  // Sunday 0
  int first;                                  // the day counted as 1, Sunday 0
  switch (type) {
    case 1:
    case 17:
      first = 0;
      break;
    case 2:
    case 11:
      first = 1;
      break;
    case 3:
      return Value::Number((sunday_based + 6) % 7);
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      first = static_cast<int>(type) - 10;
      break;
    default:
      return ErrorResult(ErrorCode::kNum);
  }
  return Value::Number((sunday_based - first + 7) % 7 + 1);
}

// Whether (month, day) falls before (month2, day2) within a year.
bool EarlierInYear(const CivilDate& a, const CivilDate& b) {
  return a.month < b.month || (a.month == b.month && a.day < b.day);
}

// DATEDIF: whole years, months or days from one date to a later one; "MD", "YM" and "YD" count
// what is left of the days or months once the whole years (and months) are taken off.
Value DateDif(std::span<const Value* const> arguments) {
  double start = 0, end = 0;
  Value error, scratch;
  if (!CoerceToNumber(*arguments[0], start, error) || !CoerceToNumber(*arguments[1], end, error))
    return error;
  const Value& unit = AsText(*arguments[2], scratch);
  if (unit.IsError()) return unit;
  if (!IsDateSerial(start) || !IsDateSerial(end)) return ErrorResult(ErrorCode::kNum);
  start = std::floor(start);
  end = std::floor(end);
  if (start > end) return ErrorResult(ErrorCode::kNum);
  const CivilDate a = SerialToDate(start), b = SerialToDate(end);
  const int months = (b.year - a.year) * 12 + b.month - a.month - (b.day < a.day ? 1 : 0);
  const std::string u = platform::ToUpper(unit.text());
  if (u == "Y") return Value::Number(b.year - a.year - (EarlierInYear(b, a) ? 1 : 0));
  if (u == "M") return Value::Number(months);
  if (u == "D") return Value::Number(end - start);
  if (u == "YM") return Value::Number(months % 12);
  std::optional<double> from;
  if (u == "MD") {
    if (b.day >= a.day) return Value::Number(b.day - a.day);
    // The start's day in the month before the end's; a day that month lacks runs over into the
    // end's month, so the count can come out as 0 or below.
    from = DateToSerial(b.year, b.month - 1, a.day);
  } else if (u == "YD") {
    // The start's day and month in the last year in which they fall on or before the end; 29
    // February in a common year is 1 March.
    from = DateToSerial(EarlierInYear(b, a) ? b.year - 1 : b.year, a.month, a.day);
  } else {
    return ErrorResult(ErrorCode::kNum);
  }
  if (!from) return ErrorResult(ErrorCode::kNum);
  return Value::Number(end - *from);
}

}  // namespace

void RegisterDateFunctions(FunctionRegistry& r) {
  AddFunction(r, "DATE", 3, 3, [](FunctionCall& call) -> Operand {
    IntArg y = IntegerArg(call, 0), m = IntegerArg(call, 1), d = IntegerArg(call, 2);
    for (const IntArg* a : {&y, &m, &d})
      if (!a->ok()) return a->error;
    if (std::llabs(m.value) > 1000000 || std::llabs(d.value) > 100000000)
      return ErrorResult(ErrorCode::kNum);
    auto s = DateToSerial(static_cast<int>(std::max(-1LL, std::min(y.value, 100000LL))),
                          static_cast<int>(m.value), static_cast<int>(d.value));
    if (!s || *s > kMaxDateSerial) return ErrorResult(ErrorCode::kNum);
    return Value::Number(*s);
  });
  AddFunction(r, "YEAR", 1, 1, DatePart([](CivilDate d) { return d.year; }));
  AddFunction(r, "MONTH", 1, 1, DatePart([](CivilDate d) { return d.month; }));
  AddFunction(r, "DAY", 1, 1, DatePart([](CivilDate d) { return d.day; }));
  AddElementFunction(r, "HOUR", 1, 1, TimePart<3600, 24>);
  AddElementFunction(r, "MINUTE", 1, 1, TimePart<60, 60>);
  AddElementFunction(r, "SECOND", 1, 1, TimePart<1, 60>);
  AddFunction(r, "DATEVALUE", 1, 1, [](FunctionCall& c) { return ReadDateText(c, false); });
  AddFunction(r, "TIMEVALUE", 1, 1, [](FunctionCall& c) { return ReadDateText(c, true); });
  AddElementFunction(r, "EDATE", 2, 2, MonthsAway<false>);
  AddElementFunction(r, "EOMONTH", 2, 2, MonthsAway<true>);
  AddElementFunction(r, "WEEKDAY", 1, 2, Weekday);
  AddElementFunction(r, "DATEDIF", 3, 3, DateDif);
  AddFunction(
      r, "NOW", 0, 0, [](FunctionCall& call) -> Operand { return Value::Number(call.NowSerial()); },
      true);
  AddFunction(
      r, "TODAY", 0, 0,
      [](FunctionCall& call) -> Operand { return Value::Number(std::floor(call.NowSerial())); },
      true);
  RegisterWorkdayFunctions(r);
}

}  // namespace office::excel
