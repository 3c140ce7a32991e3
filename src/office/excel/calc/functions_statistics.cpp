// Statistical worksheet functions: averages, counts, extremes, spreads, ranks, percentiles and the
// normal distribution.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/sample_statistics.h"

namespace office::excel {

namespace {

template <class F>
FunctionImpl OverNumbers(F f) {
  // Collects the numbers of every argument from 0 onward, then hands the whole vector to f. The
  // first error CollectNumbers reports is returned instead.
  return [f](FunctionCall& call) -> Operand {
    std::vector<double> xs;
    if (auto e = CollectNumbers(call, 0, xs)) return *e;
    return f(std::move(xs));
  };
}

// The numbers of argument 0 as a reference or array (PERCENTILE, LARGE, RANK, ...).
std::optional<Value> ArrayNumbers(FunctionCall& call, int i, std::vector<double>& xs) {
  // A single value is coerced, so text that converts counts as its number and any other value
  // returns the coercion's error. References and arrays go through CollectNumbersOf.
  const Operand& op = call.Arg(i);
  if (const Value* v = std::get_if<Value>(&op)) {
    Value n = CoerceToNumber(*v);
    if (n.IsError()) return n;
    xs.push_back(n.number());
    return std::nullopt;
  }
  return CollectNumbersOf(call, op, xs);
}

// A value given directly counts when it is a number, a logical or convertible text. Inside
// references and arrays, only numbers count.
Operand Count(FunctionCall& call) {
  double n = 0;
  for (int i = 0; i < call.Count(); ++i) {
    if (call.IsMissing(i)) continue;
    const Operand& op = call.Arg(i);
    if (const Value* v = std::get_if<Value>(&op)) {
      if (v->IsNumber() || v->IsBoolean() || (v->IsText() && CoerceToNumber(*v).IsNumber())) ++n;
      continue;
    }
    // Returning true keeps the walk going. The bool parameter is not used here.
    call.ForEachValue(op, [&](const Value& v, bool) {
      if (v.IsNumber()) ++n;
      return true;
    });
  }
  return Value::Number(n);
}

// Any value given directly counts, whatever it holds. In references and arrays, every non-empty
// value counts.
Operand CountA(FunctionCall& call) {
  double n = 0;
  for (int i = 0; i < call.Count(); ++i) {
    if (call.IsMissing(i)) continue;
    const Operand& op = call.Arg(i);
    if (std::holds_alternative<Value>(op)) {
      ++n;
      continue;
    }
    call.ForEachValue(op, [&](const Value& v, bool) {
      if (!v.IsEmpty()) ++n;
      return true;
    });
  }
  return Value::Number(n);
}

Operand CountBlank(FunctionCall& call) {
  const Reference* ref = call.Ref(0);
  // Only a single-area reference is accepted; anything else gives #VALUE!.
  if (!ref || ref->areas.size() != 1) return ErrorResult(ErrorCode::kValue);
  double filled = 0;
  call.ForEachValue(*ref, [&](const Value& v, bool) {
    if (!(v.IsText() && v.text().empty())) ++filled;
    return true;
  });
  // The result is the area's cell count minus the visited values that are not empty text. For
  // A1:A4 with one number and one empty text visited, filled is 1 and the result is 3.
  return Value::Number(static_cast<double>(ref->areas[0].CellCount()) - filled);
}

// RANK and RANK.EQ: the place of a number among the numbers of a reference, 1 for the largest
// (the smallest when ascending), ties sharing the best place; RANK.AVG gives ties the mean of the
// places they take.
Operand Rank(FunctionCall& call, bool average_ties) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  const Reference* ref = call.Ref(1);
  if (!ref) return ErrorResult(ErrorCode::kNA);
  std::vector<double> xs;
  if (auto e = CollectNumbersOf(call, *ref, xs)) return *e;
  Value order = call.Number(2, 0);
  if (order.IsError()) return order;
  // Any nonzero order means ascending.
  const bool ascending = order.number() != 0;
  // before counts numbers strictly ahead of x in the chosen order. ties counts every number equal
  // to x.
  double before = 0, ties = 0;
  for (double v : xs) {
    if (v == x.number())
      ++ties;
    else if (ascending ? v < x.number() : v > x.number())
      ++before;
  }
  // A number absent from the reference gives #N/A.
  if (ties == 0) return ErrorResult(ErrorCode::kNA);
  // For {5,3,3,1} with x=3 descending, before=1 and ties=2. RANK gives 2; RANK.AVG gives 1 + 3/2 =
  // 2.5.
  return Value::Number(average_ties ? before + (ties + 1) / 2 : before + 1);
}

// PERCENTRANK and PERCENTRANK.INC: the share of the numbers below x, (numbers below) / (n - 1),
// interpolated between the numbers around an x the sample lacks, and cut (not rounded) to
// `significance` decimals.
Operand PercentRank(FunctionCall& call) {
  std::vector<double> xs;
  if (auto e = ArrayNumbers(call, 0, xs)) return *e;
  Value x = call.Number(1);
  if (x.IsError()) return x;
  IntArg significance = IntegerArg(call, 2, 3);
  if (!significance.ok()) return significance.error;
  // Significance defaults to 3. A value below 1, or an empty sample, gives #NUM!.
  if (significance.value < 1 || xs.empty()) return ErrorResult(ErrorCode::kNum);
  std::sort(xs.begin(), xs.end());
  const double v = x.number();
  // The range check guarantees two things: above never reaches end, and when x is absent above is
  // past begin, so above - 1 is valid.
  if (v < xs.front() || v > xs.back()) return ErrorResult(ErrorCode::kNA);
  // One number that passed the range check equals x, so its rank is 1.
  if (xs.size() == 1) return Value::Number(1);
  const double last = static_cast<double>(xs.size() - 1);
  auto below = [&](double y) {
    // below counts the sorted numbers strictly less than y.
    return static_cast<double>(std::lower_bound(xs.begin(), xs.end(), y) - xs.begin());
  };
  const auto above = std::lower_bound(xs.begin(), xs.end(), v);
  // For {1,2,4,5}, last=3. x=2 gives 1/3. x=3 lands on 4 with below(3)=2, so it starts at 2/3;
  // with lo=2, hi=4 and rank_lo=1/3 it becomes 1/3 + 0.5·(1/3) = 0.5.
  double rank = below(v) / last;  // an x the sample lacks: the rank of the number above it
  if (*above != v) {
    const double lo = *(above - 1), hi = *above;
    const double rank_lo = below(lo) / last;
    rank = rank_lo + (v - lo) / (hi - lo) * (rank - rank_lo);
  }
  // Digits are capped at 300, and the value is cut toward zero: 0.6667 with 3 digits becomes
  // 0.666.
  const int digits = static_cast<int>(std::min<long long>(significance.value, 300));
  return NumberResult(RoundDecimal(rank, digits, Rounding::kTowardZero));
}

// The numbers of AVERAGEA: in references and arrays, texts count as 0, logicals as 0 or 1 and
// empty cells not at all; an argument given directly is converted as AVERAGE converts it.
std::optional<Value> CollectValuesA(FunctionCall& call, std::vector<double>& out) {
  for (int i = 0; i < call.Count(); ++i) {
    // Missing arguments and directly given values go through CollectNumbers, one argument at a
    // time.
    if (call.IsMissing(i) || std::holds_alternative<Value>(call.Arg(i))) {
      if (auto e = CollectNumbers(call, i, out, i)) return e;
      continue;
    }
    std::optional<Value> error;
    const Operand& op = call.Arg(i);
    call.ForEachValue(op, [&](const Value& v, bool) {
      // The error test comes first, so an error is never pushed. Returning false once error is set
      // stops the walk at the first error.
      if (v.IsError()) error = v;
      if (v.IsNumber()) out.push_back(v.number());
      if (v.IsBoolean()) out.push_back(v.boolean() ? 1 : 0);
      if (v.IsText()) out.push_back(0);
      return !error;
    });
    if (error) return error;
  }
  return std::nullopt;
}

// LARGE, SMALL, PERCENTILE, QUARTILE and their kind: a statistic of the numbers of argument 0 at
// the number argument 1 gives.
template <class F>
FunctionImpl AtNumber(F f) {
  return [f](FunctionCall& call) -> Operand {
    std::vector<double> xs;
    // An error among the numbers is returned before k is read.
    if (auto e = ArrayNumbers(call, 0, xs)) return *e;
    Value k = call.Number(1);
    if (k.IsError()) return k;
    return f(std::move(xs), k.number());
  };
}

Operand Correl(FunctionCall& call) {
  auto a = call.AsArray(call.Arg(0));
  auto b = call.AsArray(call.Arg(1));
  if (!a || !b) return ErrorResult(ErrorCode::kValue);
  // Only the flattened sizes must match, so a 2×3 and a 3×2 array are paired position by position.
  if (a->values.size() != b->values.size()) return ErrorResult(ErrorCode::kNA);
  std::vector<double> xs, ys;
  for (std::size_t i = 0; i < a->values.size(); ++i) {
    const Value& x = a->values[i];
    const Value& y = b->values[i];
    // An error on either side at any position ends the call, even if its partner is not a number.
    if (x.IsError()) return x;
    if (y.IsError()) return y;
    // A pair is dropped unless both values are numbers, which keeps xs and ys aligned.
    if (x.IsNumber() && y.IsNumber()) {
      xs.push_back(x.number());
      ys.push_back(y.number());
    }
  }
  // Fewer than two numeric pairs give #DIV/0!.
  if (xs.size() < 2) return ErrorResult(ErrorCode::kDiv0);
  double mx = MeanOf(xs).number(), my = MeanOf(ys).number(), sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
    syy += (ys[i] - my) * (ys[i] - my);
  }
  // A constant x or y has zero spread and gives #DIV/0!.
  if (sxx == 0 || syy == 0) return ErrorResult(ErrorCode::kDiv0);
  return NumberResult(sxy / std::sqrt(sxx * syy));
}

double NormalCdf(double z) {
  // This is the standard identity Φ(z) = erfc(-z/√2)/2.
  return 0.5 * std::erfc(-z / std::numbers::sqrt2);
}

// Coefficients of the rational first guess of the inverse normal distribution.
constexpr double kInvA[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                            1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr double kInvB[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                            6.680131188771972e+01, -1.328068155288572e+01};
constexpr double kInvC[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                            -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr double kInvD[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                            3.754408661907416e+00};

// The inverse of the standard normal distribution: a rational first guess refined by Halley
// steps on erfc, which brings it to full double precision.
double NormalInverse(double p) {
  double x;
  // The first guess uses one formula for the lower tail, one for the middle and one for the upper
  // tail. The upper tail mirrors the lower one through 1 - p with the sign flipped.
  if (p < 0.02425) {
    double q = std::sqrt(-2 * std::log(p));
    x = (((((kInvC[0] * q + kInvC[1]) * q + kInvC[2]) * q + kInvC[3]) * q + kInvC[4]) * q +
         kInvC[5]) /
        ((((kInvD[0] * q + kInvD[1]) * q + kInvD[2]) * q + kInvD[3]) * q + 1);
  } else if (p <= 1 - 0.02425) {
    double q = p - 0.5, r = q * q;
    x = (((((kInvA[0] * r + kInvA[1]) * r + kInvA[2]) * r + kInvA[3]) * r + kInvA[4]) * r +
         kInvA[5]) *
        q / (((((kInvB[0] * r + kInvB[1]) * r + kInvB[2]) * r + kInvB[3]) * r + kInvB[4]) * r + 1);
  } else {
    double q = std::sqrt(-2 * std::log(1 - p));
    x = -(((((kInvC[0] * q + kInvC[1]) * q + kInvC[2]) * q + kInvC[3]) * q + kInvC[4]) * q +
          kInvC[5]) /
        ((((kInvD[0] * q + kInvD[1]) * q + kInvD[2]) * q + kInvD[3]) * q + 1);
  }
  // e is the residual and u divides it by the normal density exp(-x²/2)/√(2π). The update x - u/(1
  // + x·u/2) is a Halley step, and a fixed three are taken with no convergence test.
  for (int i = 0; i < 3; ++i) {
    double e = NormalCdf(x) - p;
    double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
    x = x - u / (1 + x * u / 2);
  }
  return x;
}

Operand NormDist(FunctionCall& call) {
  // All four arguments are read first. The first error in the order x, mean, deviation, cumulative
  // is returned.
  Value x = call.Number(0), m = call.Number(1), s = call.Number(2), cum = call.Boolean(3);
  for (const Value* v : {&x, &m, &s, &cum})
    if (v->IsError()) return *v;
  if (s.number() <= 0) return ErrorResult(ErrorCode::kNum);
  double z = (x.number() - m.number()) / s.number();
  if (cum.boolean()) return NumberResult(NormalCdf(z));
  // This is the density scaled by 1/s: at x = mean with s = 1 it gives 1/√(2π) ≈ 0.3989.
  return NumberResult(std::exp(-z * z / 2) / (s.number() * std::sqrt(2 * std::numbers::pi)));
}

}  // namespace

// AVERAGE hands MeanOf the collected numbers. AVERAGEA differs only in collecting them through
// CollectValuesA.
void RegisterStatisticalFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "AVERAGE", 1, kManyArgs, {kRange}, OverNumbers(MeanOf));
  AddFunction(r, "AVERAGEA", 1, kManyArgs, {kRange}, [](FunctionCall& call) -> Operand {
    std::vector<double> xs;
    if (auto e = CollectValuesA(call, xs)) return *e;
    return MeanOf(xs);
  });
  AddFunction(r, "COUNT", 1, kManyArgs, {kRange}, Count);
  AddFunction(r, "COUNTA", 1, kManyArgs, {kRange}, CountA);
  AddFunction(r, "COUNTBLANK", 1, 1, {kRange}, CountBlank);
  // MAX and MIN return 0 when no numbers were collected.
  AddFunction(r, "MAX", 1, kManyArgs, {kRange}, OverNumbers([](const std::vector<double>& xs) {
                return xs.empty() ? Value::Number(0)
                                  : Value::Number(*std::max_element(xs.begin(), xs.end()));
              }));
  AddFunction(r, "MIN", 1, kManyArgs, {kRange}, OverNumbers([](const std::vector<double>& xs) {
                return xs.empty() ? Value::Number(0)
                                  : Value::Number(*std::min_element(xs.begin(), xs.end()));
              }));
  AddFunction(r, "MEDIAN", 1, kManyArgs, {kRange},
              OverNumbers([](std::vector<double> xs) { return PercentileInclusive(xs, 0.5); }));
  for (const char* name : {"MODE", "MODE.SNGL"})
    AddFunction(r, name, 1, kManyArgs, {kRange}, OverNumbers(ModeOf));
  // The sample names pass true to VarianceOf and StandardDeviationOf, and the population names
  // pass false.
  for (const char* name : {"VAR", "VAR.S"})
    AddFunction(r, name, 1, kManyArgs, {kRange},
                OverNumbers([](const std::vector<double>& xs) { return VarianceOf(xs, true); }));
  for (const char* name : {"VARP", "VAR.P"})
    AddFunction(r, name, 1, kManyArgs, {kRange},
                OverNumbers([](const std::vector<double>& xs) { return VarianceOf(xs, false); }));
  for (const char* name : {"STDEV", "STDEV.S"})
    AddFunction(r, name, 1, kManyArgs, {kRange}, OverNumbers([](const std::vector<double>& xs) {
                  return StandardDeviationOf(xs, true);
                }));
  for (const char* name : {"STDEVP", "STDEV.P"})
    AddFunction(r, name, 1, kManyArgs, {kRange}, OverNumbers([](const std::vector<double>& xs) {
                  return StandardDeviationOf(xs, false);
                }));
  for (const char* name : {"PERCENTILE", "PERCENTILE.INC"})
    AddFunction(r, name, 2, 2, {kRange, kValue}, AtNumber(PercentileInclusive));
  for (const char* name : {"QUARTILE", "QUARTILE.INC"})
    AddFunction(r, name, 2, 2, {kRange, kValue}, AtNumber(QuartileInclusive));
  for (const char* name : {"PERCENTRANK", "PERCENTRANK.INC"})
    AddFunction(r, name, 2, 3, {kRange, kValue}, PercentRank);
  for (const char* name : {"RANK", "RANK.EQ"})
    AddFunction(r, name, 2, 3, {kValue, kRange, kValue},
                [](FunctionCall& c) { return Rank(c, false); });
  AddFunction(r, "RANK.AVG", 2, 3, {kValue, kRange, kValue},
              [](FunctionCall& c) { return Rank(c, true); });
  AddFunction(r, "LARGE", 2, 2, {kRange, kValue},
              AtNumber([](std::vector<double> xs, double k) { return NthOf(xs, k, true); }));
  AddFunction(r, "SMALL", 2, 2, {kRange, kValue},
              AtNumber([](std::vector<double> xs, double k) { return NthOf(xs, k, false); }));
  AddFunction(r, "CORREL", 2, 2, {kRange}, Correl);
  AddFunction(r, "NORMSDIST", 1, 1, [](FunctionCall& call) -> Operand {
    Value z = call.Number(0);
    if (z.IsError()) return z;
    return NumberResult(NormalCdf(z.number()));
  });
  AddFunction(r, "NORMDIST", 4, 4, NormDist);
  AddFunction(r, "NORMSINV", 1, 1, [](FunctionCall& call) -> Operand {
    Value p = call.Number(0);
    if (p.IsError()) return p;
    // Only 0 < p < 1 reaches NormalInverse, so every log there gets a positive argument.
    if (p.number() <= 0 || p.number() >= 1) return ErrorResult(ErrorCode::kNum);
    return NumberResult(NormalInverse(p.number()));
  });
}

}  // namespace office::excel
