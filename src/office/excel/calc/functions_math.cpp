// Arithmetic and mathematical worksheet functions, RAND and RANDBETWEEN included.
#include <cmath>
#include <numbers>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/decimal.h"

namespace office::excel {

namespace {

// Applies f to argument 0 as a number.
template <class F>
FunctionImpl Unary(F f) {
  // f receives a plain double. An argument that does not convert to a number returns its error
  // before f runs.
  return [f](FunctionCall& call) -> Operand {
    Value x = call.Number(0);
    if (x.IsError()) return x;
    return f(x.number());
  };
}

Operand Sum(FunctionCall& call) {
  std::vector<double> xs;
  // CollectNumbers gathers numbers from argument 0 onward and reports the first error it meets.
  // With no numbers at all, s stays 0.
  if (auto e = CollectNumbers(call, 0, xs)) return *e;
  double s = 0;
  for (double x : xs) s += x;
  return NumberResult(s);
}

Operand Product(FunctionCall& call) {
  std::vector<double> xs;
  if (auto e = CollectNumbers(call, 0, xs)) return *e;
  // With no numbers the result is 0, not the empty product 1.
  if (xs.empty()) return Value::Number(0);
  double p = 1;
  for (double x : xs) p *= x;
  return NumberResult(p);
}

Operand SumProduct(FunctionCall& call) {
  // An array argument is read where it stands; a reference or a single value is taken as an
  // array of its own.
  std::vector<ArrayValue> taken;
  // arrays holds pointers into taken. Reserving one slot per argument means emplace_back never
  // reallocates, so the earlier pointers stay valid.
  taken.reserve(static_cast<std::size_t>(call.Count()));
  std::vector<const ArrayValue*> arrays;
  for (int i = 0; i < call.Count(); ++i) {
    const Operand& arg = call.Arg(i);
    const ArrayValue* a = std::get_if<ArrayValue>(&arg);
    if (!a) {
      auto as_array = call.AsArray(arg);
      if (!as_array) return ErrorResult(ErrorCode::kValue);
      a = &taken.emplace_back(std::move(*as_array));
    }
    // Each array is compared with the first one's shape. A 2×1 and a 1×2 array therefore give
    // #VALUE!, even though both hold two values.
    if (!arrays.empty() && (a->rows != arrays[0]->rows || a->columns != arrays[0]->columns))
      return ErrorResult(ErrorCode::kValue);
    arrays.push_back(a);
  }
  double sum = 0;
  // Every array has passed the shape check, so all have n values.
  const std::size_t n = arrays[0]->values.size();
  for (std::size_t k = 0; k < n; ++k) {
    double p = 1;
    for (const ArrayValue* a : arrays) {
      const Value& v = a->values[k];
      // An error at position k in any array ends the call. Arrays are checked in argument order.
      if (v.IsError()) return v;
      p *= v.IsNumber() ? v.number() : 0;  // texts and logicals in arrays count as 0
    }
    sum += p;
  }
  return NumberResult(sum);
}

// ROUND, ROUNDUP, ROUNDDOWN on the number's 15 significant digits.
Operand RoundWith(FunctionCall& call, int mode) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  Value d = call.Number(1);
  if (d.IsError()) return d;
  // The digit count is truncated toward zero, so 1.9 becomes 1 and -1.5 becomes -1.
  double digits_d = std::trunc(d.number());
  if (!std::isfinite(x.number())) return ErrorResult(ErrorCode::kNum);
  // The clamp to ±400 keeps the int conversion defined for huge digit counts.
  int digits = static_cast<int>(std::max(-400.0, std::min(400.0, digits_d)));
  const Rounding how = mode == 0  ? Rounding::kHalfAwayFromZero
                       : mode > 0 ? Rounding::kAwayFromZero
                                  : Rounding::kTowardZero;
  return NumberResult(RoundDecimal(x.number(), digits, how));
}

Operand Mod(FunctionCall& call) {
  Value n = call.Number(0);
  if (n.IsError()) return n;
  Value d = call.Number(1);
  if (d.IsError()) return d;
  // A zero divisor gives #DIV/0!.
  if (d.number() == 0) return ErrorResult(ErrorCode::kDiv0);
  double q = n.number() / d.number();
  if (std::fabs(q) > 1e15) return ErrorResult(ErrorCode::kNum);
  // n - d·floor(n/d) gives the result the divisor's sign: MOD(-3, 2) = -3 - 2·(-2) = 1.
  return NumberResult(n.number() - d.number() * std::floor(q));
}

// CEILING and FLOOR: multiples of the significance, away from zero or towards it.
Operand Multiple(FunctionCall& call, bool ceiling) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  Value s = call.Number(1);
  if (s.IsError()) return s;
  double n = x.number(), sig = s.number();
  // A zero number returns 0 before the significance is checked, so FLOOR(0, 0) = 0.
  if (n == 0) return Value::Number(0);
  // A zero significance gives 0 for CEILING but #DIV/0! for FLOOR.
  if (sig == 0) return ceiling ? Value::Number(0) : ErrorResult(ErrorCode::kDiv0);
  // Only a positive number with a negative significance is refused. A negative number may take
  // either sign.
  if (n > 0 && sig < 0) return ErrorResult(ErrorCode::kNum);
  double q = n / sig;
  if (!std::isfinite(q)) return ErrorResult(ErrorCode::kNum);
  // The quotient on its 15 digits, so that CEILING(2.2,0.1) stays 2.2.
  q = Decimal::FromDouble(q).ToDouble();
  double m = ceiling ? std::ceil(q) : std::floor(q);
  // The product also returns to 15 digits: 22 * 0.1 is 2.2000000000000002 as a double and comes
  // back as 2.2.
  return NumberResult(Decimal::FromDouble(m * sig).ToDouble());
}

// MROUND: the multiple nearest the number, halves away from zero; a number and a multiple of
// opposite signs have none (#NUM!).
Operand MRound(FunctionCall& call) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  Value m = call.Number(1);
  if (m.IsError()) return m;
  const double n = x.number(), multiple = m.number();
  // A zero number or a zero multiple gives 0 before the sign test.
  if (n == 0 || multiple == 0) return Value::Number(0);
  if ((n > 0) != (multiple > 0)) return ErrorResult(ErrorCode::kNum);
  const double q = n / multiple;
  if (!std::isfinite(q)) return ErrorResult(ErrorCode::kNum);
  // The quotient on its 15 digits, so that MROUND(0.15,0.1) finds the half it is.
  const double whole = RoundHalfAway(Decimal::FromDouble(q).ToDouble(), 0);
  return NumberResult(Decimal::FromDouble(whole * multiple).ToDouble());
}

Operand Log(FunctionCall& call) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  // The base defaults to 10.
  Value b = call.Number(1, 10);
  if (b.IsError()) return b;
  if (x.number() <= 0 || b.number() <= 0) return ErrorResult(ErrorCode::kNum);
  // A base of 1 gives #DIV/0! because log(1) = 0 would be the divisor.
  if (b.number() == 1) return ErrorResult(ErrorCode::kDiv0);
  return NumberResult(std::log(x.number()) / std::log(b.number()));
}

Operand Power(FunctionCall& call) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  Value y = call.Number(1);
  if (y.IsError()) return y;
  // 0^0 gives #NUM! and 0 to a negative power gives #DIV/0!. All other pairs go to std::pow.
  if (x.number() == 0 && y.number() == 0) return ErrorResult(ErrorCode::kNum);
  if (x.number() == 0 && y.number() < 0) return ErrorResult(ErrorCode::kDiv0);
  return NumberResult(std::pow(x.number(), y.number()));
}

Operand RandBetween(FunctionCall& call) {
  Value lo = call.Number(0);
  if (lo.IsError()) return lo;
  Value hi = call.Number(1);
  if (hi.IsError()) return hi;
  // The bounds move inward to whole numbers, so (1.2, 3.8) draws from 2..3. For (2.5, 2.7) bottom
  // is 3 and top is 2, which gives #NUM!.
  double bottom = std::ceil(lo.number()), top = std::floor(hi.number());
  if (bottom > top) return ErrorResult(ErrorCode::kNum);
  // The draw is scaled by the number of integers in range and floored. With bottom 2 and top 3 the
  // count is 2, so a draw of 0.7 gives 2 + floor(1.4) = 3.
  return NumberResult(bottom + std::floor(call.Random().Next() * (top - bottom + 1)));
}

}  // namespace

void RegisterMathFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "SUM", 1, kManyArgs, {kRange}, Sum);
  AddFunction(r, "PRODUCT", 1, kManyArgs, {kRange}, Product);
  AddFunction(r, "SUMPRODUCT", 1, kManyArgs, {kArray}, SumProduct);
  AddFunction(r, "ABS", 1, 1, Unary([](double x) { return NumberResult(std::fabs(x)); }));
  AddFunction(r, "INT", 1, 1, Unary([](double x) { return NumberResult(std::floor(x)); }));
  // TRUNC and ROUNDDOWN both use mode -1, rounding toward zero.
  AddFunction(r, "TRUNC", 1, 2, [](FunctionCall& c) { return RoundWith(c, -1); });
  AddFunction(r, "ROUND", 2, 2, [](FunctionCall& c) { return RoundWith(c, 0); });
  AddFunction(r, "ROUNDUP", 2, 2, [](FunctionCall& c) { return RoundWith(c, 1); });
  AddFunction(r, "ROUNDDOWN", 2, 2, [](FunctionCall& c) { return RoundWith(c, -1); });
  AddFunction(r, "MOD", 2, 2, Mod);
  AddFunction(r, "CEILING", 2, 2, [](FunctionCall& c) { return Multiple(c, true); });
  AddFunction(r, "FLOOR", 2, 2, [](FunctionCall& c) { return Multiple(c, false); });
  AddFunction(r, "MROUND", 2, 2, MRound);
  AddFunction(r, "SQRT", 1, 1, Unary([](double x) {
                return x < 0 ? ErrorResult(ErrorCode::kNum) : NumberResult(std::sqrt(x));
              }));
  AddFunction(r, "POWER", 2, 2, Power);
  AddFunction(r, "EXP", 1, 1, Unary([](double x) { return NumberResult(std::exp(x)); }));
  AddFunction(r, "LN", 1, 1, Unary([](double x) {
                return x <= 0 ? ErrorResult(ErrorCode::kNum) : NumberResult(std::log(x));
              }));
  AddFunction(r, "LOG", 1, 2, Log);
  AddFunction(r, "LOG10", 1, 1, Unary([](double x) {
                return x <= 0 ? ErrorResult(ErrorCode::kNum) : NumberResult(std::log10(x));
              }));
  AddFunction(r, "PI", 0, 0,
              [](FunctionCall&) -> Operand { return Value::Number(std::numbers::pi); });
  AddFunction(r, "SIGN", 1, 1, Unary([](double x) {
                // Zero gives 0, and every other number gives ±1.
                return Value::Number(x > 0 ? 1 : x < 0 ? -1 : 0);
              }));
  AddFunction(
      r, "RAND", 0, 0, [](FunctionCall& c) -> Operand { return Value::Number(c.Random().Next()); },
      true);
  AddFunction(r, "RANDBETWEEN", 2, 2, RandBetween, true);
}

}  // namespace office::excel
