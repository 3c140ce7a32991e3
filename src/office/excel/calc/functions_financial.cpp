// Financial worksheet functions: annuities (PV, FV, PMT, IPMT, PPMT, NPER, RATE), cash flows
// (NPV, IRR) and interest-rate conversions (EFFECT, NOMINAL), with the worksheet's sign
// convention (money paid out is negative).
#include <algorithm>
#include <cmath>

#include "office/excel/calc/builtin_functions.h"

namespace office::excel {

namespace {

// Reads the numeric arguments; missing ones take their defaults. Returns an error or nullopt.
std::optional<Value> Args(FunctionCall& call, std::initializer_list<double> defaults,
                          std::vector<double>& out) {
  int i = 0;
  for (double d : defaults) {
    Value v = call.Number(i++, d);
    if (v.IsError()) return v;
    out.push_back(v.number());
  }
  return std::nullopt;
}

double Fv(double rate, double nper, double pmt, double pv, double type) {
  if (rate == 0) return -(pv + pmt * nper);
  double g = std::pow(1 + rate, nper);
  return -(pv * g + pmt * (1 + rate * type) * (g - 1) / rate);
}

double Pmt(double rate, double nper, double pv, double fv, double type) {
  if (rate == 0) return -(pv + fv) / nper;
  double g = std::pow(1 + rate, nper);
  return -(rate * (pv * g + fv)) / ((1 + rate * type) * (g - 1));
}

double Ipmt(double rate, double per, double nper, double pv, double fv, double type) {
  double pmt = Pmt(rate, nper, pv, fv, type);
  if (type != 0 && per == 1) return 0;
  double interest = Fv(rate, per - 1, pmt, pv, type) * rate;
  if (type != 0) interest /= 1 + rate;
  return interest;
}

Operand PvFn(FunctionCall& call) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0}, a)) return *e;
  double rate = a[0], nper = a[1], pmt = a[2], fv = a[3], type = a[4] != 0 ? 1 : 0;
  if (rate == 0) return NumberResult(-(pmt * nper + fv));
  double g = std::pow(1 + rate, nper);
  return NumberResult(-(fv + pmt * (1 + rate * type) * (g - 1) / rate) / g);
}

Operand FvFn(FunctionCall& call) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0}, a)) return *e;
  return NumberResult(Fv(a[0], a[1], a[2], a[3], a[4] != 0 ? 1 : 0));
}

Operand PmtFn(FunctionCall& call) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0}, a)) return *e;
  if (a[1] == 0) return ErrorResult(ErrorCode::kNum);
  return NumberResult(Pmt(a[0], a[1], a[2], a[3], a[4] != 0 ? 1 : 0));
}

Operand IpmtFn(FunctionCall& call, bool principal) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0, 0}, a)) return *e;
  double rate = a[0], per = a[1], nper = a[2], pv = a[3], fv = a[4], type = a[5] != 0 ? 1 : 0;
  if (per < 1 || per > nper || nper == 0) return ErrorResult(ErrorCode::kNum);
  double interest = Ipmt(rate, per, nper, pv, fv, type);
  if (!principal) return NumberResult(interest);
  return NumberResult(Pmt(rate, nper, pv, fv, type) - interest);
}

Operand NperFn(FunctionCall& call) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0}, a)) return *e;
  double rate = a[0], pmt = a[1], pv = a[2], fv = a[3], type = a[4] != 0 ? 1 : 0;
  if (rate == 0) {
    if (pmt == 0) return ErrorResult(ErrorCode::kNum);
    return NumberResult(-(pv + fv) / pmt);
  }
  double num = pmt * (1 + rate * type) - fv * rate;
  double den = pmt * (1 + rate * type) + pv * rate;
  if (den == 0 || num / den <= 0 || rate <= -1) return ErrorResult(ErrorCode::kNum);
  return NumberResult(std::log(num / den) / std::log(1 + rate));
}

// The annuity equation whose root RATE finds, and its derivative in the rate.
double RateEquation(double r, double n, double pmt, double pv, double fv, double type, double* d) {
  if (std::fabs(r) < 1e-12) {
    *d = pv * n + pmt * (n * (n - 1) / 2 + type * n);  // the limit as the rate goes to 0
    return pv + pmt * n + fv;
  }
  double g = std::pow(1 + r, n);
  double dg = n * std::pow(1 + r, n - 1);
  double annuity = (g - 1) / r;
  double dannuity = (dg * r - (g - 1)) / (r * r);
  *d = pv * dg + pmt * (type * annuity + (1 + r * type) * dannuity);
  return pv * g + pmt * (1 + r * type) * annuity + fv;
}

Operand RateFn(FunctionCall& call) {
  std::vector<double> a;
  if (auto e = Args(call, {0, 0, 0, 0, 0, 0.1}, a)) return *e;
  double n = a[0], pmt = a[1], pv = a[2], fv = a[3], type = a[4] != 0 ? 1 : 0, r = a[5];
  if (n <= 0) return ErrorResult(ErrorCode::kNum);
  const double scale = std::max({1.0, std::fabs(pv), std::fabs(pmt * n), std::fabs(fv)});
  for (int i = 0; i < 100; ++i) {
    double d = 0;
    double f = RateEquation(r, n, pmt, pv, fv, type, &d);
    if (d == 0 || !std::isfinite(f) || !std::isfinite(d)) return ErrorResult(ErrorCode::kNum);
    double next = r - f / d;
    if (next <= -1) next = (r - 1) / 2;  // stay above -100 %
    // Converged: the step is negligible and the equation holds.
    if (std::fabs(next - r) < 1e-12 * std::max(1.0, std::fabs(r)))
      return std::fabs(f) <= 1e-7 * scale ? NumberResult(next) : ErrorResult(ErrorCode::kNum);
    r = next;
  }
  return ErrorResult(ErrorCode::kNum);
}

Operand NpvFn(FunctionCall& call) {
  Value rate = call.Number(0);
  if (rate.IsError()) return rate;
  if (rate.number() == -1) return ErrorResult(ErrorCode::kDiv0);
  std::vector<double> flows;
  if (auto e = CollectNumbers(call, 1, flows)) return *e;
  double sum = 0, factor = 1;
  for (double f : flows) {
    factor *= 1 + rate.number();
    sum += f / factor;
  }
  return NumberResult(sum);
}

Operand IrrFn(FunctionCall& call) {
  std::vector<double> flows;
  const Operand& op = call.Arg(0);
  if (const Value* v = std::get_if<Value>(&op)) {
    if (v->IsError()) return *v;
    return ErrorResult(ErrorCode::kNum);
  }
  if (auto e = CollectNumbersOf(call, op, flows)) return *e;
  Value guess = call.Number(1, 0.1);
  if (guess.IsError()) return guess;
  bool positive = false, negative = false;
  for (double f : flows) {
    positive |= f > 0;
    negative |= f < 0;
  }
  if (!positive || !negative) return ErrorResult(ErrorCode::kNum);
  double r = guess.number();
  double scale = 1;
  for (double f : flows) scale = std::max(scale, std::fabs(f));
  for (int i = 0; i < 100; ++i) {
    double f = 0, d = 0, factor = 1;
    for (std::size_t k = 0; k < flows.size(); ++k) {
      f += flows[k] / factor;
      d -= static_cast<double>(k) * flows[k] / (factor * (1 + r));
      factor *= 1 + r;
    }
    if (d == 0 || !std::isfinite(f) || !std::isfinite(d)) return ErrorResult(ErrorCode::kNum);
    double next = r - f / d;
    if (next <= -1) next = (r - 1) / 2;
    if (std::fabs(next - r) < 1e-12 * std::max(1.0, std::fabs(r)))
      return std::fabs(f) <= 1e-7 * scale ? NumberResult(next) : ErrorResult(ErrorCode::kNum);
    r = next;
  }
  return ErrorResult(ErrorCode::kNum);
}

Operand EffectFn(FunctionCall& call) {
  Value nominal = call.Number(0), periods = call.Number(1);
  if (nominal.IsError()) return nominal;
  if (periods.IsError()) return periods;
  double p = std::trunc(periods.number());
  if (nominal.number() <= 0 || p < 1) return ErrorResult(ErrorCode::kNum);
  return NumberResult(std::pow(1 + nominal.number() / p, p) - 1);
}

Operand NominalFn(FunctionCall& call) {
  Value effect = call.Number(0), periods = call.Number(1);
  if (effect.IsError()) return effect;
  if (periods.IsError()) return periods;
  double p = std::trunc(periods.number());
  if (effect.number() <= 0 || p < 1) return ErrorResult(ErrorCode::kNum);
  return NumberResult(p * (std::pow(1 + effect.number(), 1 / p) - 1));
}

}  // namespace

void RegisterFinancialFunctions(FunctionRegistry& r) {
  AddFunction(r, "PV", 3, 5, PvFn);
  AddFunction(r, "FV", 3, 5, FvFn);
  AddFunction(r, "PMT", 3, 5, PmtFn);
  AddFunction(r, "IPMT", 4, 6, [](FunctionCall& c) { return IpmtFn(c, false); });
  AddFunction(r, "PPMT", 4, 6, [](FunctionCall& c) { return IpmtFn(c, true); });
  AddFunction(r, "NPER", 3, 5, NperFn);
  AddFunction(r, "RATE", 3, 6, RateFn);
  AddFunction(r, "NPV", 2, kManyArgs, {ArgKind::kValue, ArgKind::kRange}, NpvFn);
  AddFunction(r, "IRR", 1, 2, {ArgKind::kRange, ArgKind::kValue}, IrrFn);
  AddFunction(r, "EFFECT", 2, 2, EffectFn);
  AddFunction(r, "NOMINAL", 2, 2, NominalFn);
}

}  // namespace office::excel
