// AGGREGATE: nineteen statistics of references (or, for the last six, of an array), passing
// over error values or cells whose own formula is an AGGREGATE as its options ask.
//
// The calculation core keeps no hidden rows, so the options that pass over hidden rows (1, 3, 5
// and 7) take every row, as 0, 2, 4 and 6 do.
#include <algorithm>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/sample_statistics.h"

namespace office::excel {

namespace {

enum Statistic {
  kAverage = 1,
  kCount,
  kCountA,
  kMax,
  kMin,
  kProduct,
  kStdevSample,
  kStdevPopulation,
  kSum,
  kVarSample,
  kVarPopulation,
  kMedian,
  kMode,
  kLarge,  // this one and those below take k after an array
  kSmall,
  kPercentileInclusive,
  kQuartileInclusive,
  kPercentileExclusive,
  kQuartileExclusive,
};

// Whether a formula calls AGGREGATE (or SUBTOTAL, which files may hold): such cells are subtotals
// an AGGREGATE over them leaves out so as not to count them twice.
bool IsSubtotal(const Formula* formula) {
  if (!formula) return false;
  for (const Node& n : formula->nodes) {
    if (n.kind != Node::Kind::kFunction) continue;
    const std::string& name = formula->Text(n);
    if (name == "AGGREGATE" || name == "SUBTOTAL") return true;
  }
  return false;
}

// The values AGGREGATE works on: the numbers, and how many values there are in all (COUNTA).
struct Sample {
  std::vector<double> numbers;
  double values = 0;
  std::optional<Value> error;  // the first error met, where errors are not passed over

  // Takes one value; false once an error stops the reading.
  bool Take(const Value& v, bool skip_errors) {
    if (v.IsError()) {
      if (skip_errors) return true;
      error = v;
      return false;
    }
    if (v.IsEmpty()) return true;
    ++values;
    if (v.IsNumber()) numbers.push_back(v.number());
    return true;
  }
};

Value Statistic(int which, Sample& s, double k) {
  std::vector<double>& xs = s.numbers;
  switch (which) {
    case kAverage:
      return MeanOf(xs);
    case kCount:
      return Value::Number(static_cast<double>(xs.size()));
    case kCountA:
      return Value::Number(s.values);
    case kMax:
      return Value::Number(xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end()));
    case kMin:
      return Value::Number(xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end()));
    case kProduct: {
      if (xs.empty()) return Value::Number(0);
      double p = 1;
      for (double x : xs) p *= x;
      return NumberResult(p);
    }
    case kStdevSample:
    case kStdevPopulation:
      return StandardDeviationOf(xs, which == kStdevSample);
    case kSum: {
      double sum = 0;
      for (double x : xs) sum += x;
      return NumberResult(sum);
    }
    case kVarSample:
    case kVarPopulation:
      return VarianceOf(xs, which == kVarSample);
    case kMedian:
      return PercentileInclusive(std::move(xs), 0.5);
    case kMode:
      return ModeOf(xs);
    case kLarge:
    case kSmall:
      return NthOf(std::move(xs), k, which == kLarge);
    case kPercentileInclusive:
      return PercentileInclusive(std::move(xs), k);
    case kQuartileInclusive:
      return QuartileInclusive(std::move(xs), k);
    case kPercentileExclusive:
      return PercentileExclusive(std::move(xs), k);
    case kQuartileExclusive:
      return QuartileExclusive(std::move(xs), k);
  }
  return ErrorResult(ErrorCode::kValue);
}

Operand Aggregate(FunctionCall& call) {
  IntArg which = IntegerArg(call, 0);
  if (!which.ok()) return which.error;
  IntArg options = IntegerArg(call, 1);
  if (!options.ok()) return options.error;
  if (which.value < kAverage || which.value > kQuartileExclusive || options.value < 0 ||
      options.value > 7)
    return ErrorResult(ErrorCode::kValue);
  const bool skip_subtotals = options.value < 4;
  const bool skip_errors = (options.value & 2) != 0;
  const bool takes_k = which.value >= kLarge;
  // The array form: the array and k, nothing more; the reference form: references only.
  if (takes_k ? call.Count() != 4 || call.IsMissing(3) : call.Count() < 3)
    return ErrorResult(ErrorCode::kValue);
  const int last = takes_k ? 2 : call.Count() - 1;
  Sample sample;
  for (int i = 2; i <= last && !sample.error; ++i) {
    if (call.IsMissing(i)) return ErrorResult(ErrorCode::kValue);
    const Operand& op = call.Arg(i);
    const Reference* ref = std::get_if<Reference>(&op);
    if (!ref) {
      if (!takes_k) return ErrorResult(ErrorCode::kValue);
      call.ForEachValue(op, [&](const Value& v, bool) { return sample.Take(v, skip_errors); });
      continue;
    }
    for (const Area& area : ref->areas) {
      if (sample.error) break;
      call.ForEachCell(area, [&](int r, int c, const Value& v) {
        if (sample.error || (skip_subtotals && IsSubtotal(call.CellFormula(area.sheet, r, c))))
          return;
        sample.Take(v, skip_errors);
      });
    }
  }
  if (sample.error) return *sample.error;
  double k = 0;
  if (takes_k) {
    Value kv = call.Number(3);
    if (kv.IsError()) return kv;
    k = kv.number();
  }
  return Statistic(static_cast<int>(which.value), sample, k);
}

}  // namespace

void RegisterAggregateFunction(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "AGGREGATE", 3, kManyArgs, {kValue, kValue, kArray}, Aggregate);
}

}  // namespace office::excel
