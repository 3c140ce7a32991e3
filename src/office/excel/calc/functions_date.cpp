// Date worksheet functions on 1900-system serials.
#include <cmath>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/date_serial.h"

namespace office::excel {

namespace {

// YEAR, MONTH, DAY: a part of the date of a serial.
template <class F>
FunctionImpl DatePart(F part) {
  return [part](FunctionCall& call) -> Operand {
    Value v = call.Number(0);
    if (v.IsError()) return v;
    if (v.number() < 0 || v.number() >= kMaxDateSerial + 1) return ErrorResult(ErrorCode::kNum);
    return Value::Number(part(SerialToDate(v.number())));
  };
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
  AddFunction(
      r, "NOW", 0, 0, [](FunctionCall& call) -> Operand { return Value::Number(call.NowSerial()); },
      true);
  AddFunction(
      r, "TODAY", 0, 0,
      [](FunctionCall& call) -> Operand { return Value::Number(std::floor(call.NowSerial())); },
      true);
}

}  // namespace office::excel
