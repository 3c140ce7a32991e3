// NETWORKDAYS and WORKDAY: working days are Monday to Friday, less the holidays given.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/date_serial.h"

namespace office::excel {

namespace {

bool IsWeekend(double serial) {
  const int day = SerialWeekday(serial);
  return day == 0 || day == 6;
}

// The holidays that fall on working days, as whole serials in order, each once.
class Holidays {
 public:
  // The dates of a call's holidays argument (none when it is missing): numbers, and texts that
  // read as dates; its empty cells are passed over. An error, a logical or another text fails.
  static std::variant<Holidays, Value> Read(FunctionCall& call, int i) {
    Holidays h;
    if (call.IsMissing(i)) return h;
    std::optional<Value> failure;
    call.ForEachValue(call.Arg(i), [&](const Value& v, bool) {
      if (v.IsEmpty()) return true;
      double x = 0;
      Value error;
      if (!AddInNumber(v, x, error)) {
        failure = error;
        return false;
      }
      if (!IsDateSerial(x)) {
        failure = ErrorResult(ErrorCode::kNum);
        return false;
      }
      if (!IsWeekend(x)) h.days_.push_back(std::floor(x));
      return true;
    });
    if (failure) return *failure;
    std::sort(h.days_.begin(), h.days_.end());
    h.days_.erase(std::unique(h.days_.begin(), h.days_.end()), h.days_.end());
    return h;
  }

  // The working days from `first` to `last`, both counted (none when last < first).
  double WorkingDays(double first, double last) const {
    if (last < first) return 0;
    const double days = last - first + 1;
    const double weeks = std::floor(days / 7);
    double count = weeks * 5;
    for (double d = first + weeks * 7; d <= last; ++d)
      if (!IsWeekend(d)) ++count;
    const auto from = std::lower_bound(days_.begin(), days_.end(), first);
    const auto to = std::upper_bound(from, days_.end(), last);
    return count - static_cast<double>(to - from);
  }

 private:
  std::vector<double> days_;
};

// Reads the first arguments of a call into `numbers` in order (the first that fails to convert
// gives its error), then checks that the first `dates` of them are dates of the calendar (#NUM!
// otherwise) and takes them to whole days.
bool DateArgs(FunctionCall& call, std::initializer_list<double*> numbers, int dates, Value& error) {
  int i = 0;
  for (double* x : numbers)
    if (!AddInNumber(call.Scalar(i++), *x, error)) return false;
  for (double* x : numbers) {
    if (dates-- == 0) break;
    if (!IsDateSerial(*x)) {
      error = ErrorResult(ErrorCode::kNum);
      return false;
    }
    *x = std::floor(*x);
  }
  return true;
}

Operand NetworkDays(FunctionCall& call) {
  double start = 0, end = 0;
  Value error;
  if (!DateArgs(call, {&start, &end}, 2, error)) return error;
  auto holidays = Holidays::Read(call, 2);
  if (Value* e = std::get_if<Value>(&holidays)) return *e;
  const Holidays& h = std::get<Holidays>(holidays);
  return Value::Number(start <= end ? h.WorkingDays(start, end) : -h.WorkingDays(end, start));
}

Operand Workday(FunctionCall& call) {
  double start = 0, days = 0;
  Value error;
  if (!DateArgs(call, {&start, &days}, 1, error)) return error;
  days = std::trunc(days);
  auto holidays = Holidays::Read(call, 2);
  if (Value* e = std::get_if<Value>(&holidays)) return *e;
  const Holidays& h = std::get<Holidays>(holidays);
  if (days == 0) return Value::Number(start);
  // The working days counted from the day after (before) the start grow one day at a time, so
  // the answer is the first (last) day at which they reach the count asked for.
  if (days > 0) {
    if (h.WorkingDays(start + 1, kMaxDateSerial) < days) return ErrorResult(ErrorCode::kNum);
    double low = start + 1, high = kMaxDateSerial;
    while (low < high) {
      const double mid = std::floor((low + high) / 2);
      if (h.WorkingDays(start + 1, mid) >= days)
        high = mid;
      else
        low = mid + 1;
    }
    return Value::Number(low);
  }
  if (h.WorkingDays(0, start - 1) < -days) return ErrorResult(ErrorCode::kNum);
  double low = 0, high = start - 1;
  while (low < high) {
    const double mid = std::ceil((low + high) / 2);
    if (h.WorkingDays(mid, start - 1) >= -days)
      low = mid;
    else
      high = mid - 1;
  }
  return Value::Number(low);
}

}  // namespace

void RegisterWorkdayFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "NETWORKDAYS", 2, 3, {kValue, kValue, kRange}, NetworkDays);
  AddFunction(r, "WORKDAY", 2, 3, {kValue, kValue, kRange}, Workday);
}

}  // namespace office::excel
