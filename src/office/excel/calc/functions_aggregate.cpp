// AGGREGATE and SUBTOTAL: statistics of references (AGGREGATE also of an array for its last six),
// passing over cells whose own formula is a subtotal, and as asked error values and hidden rows.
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

// What reading a reference passes over besides empty cells.
struct Skips {
  bool subtotals = true;  // cells whose formula calls SUBTOTAL or AGGREGATE
  bool errors = false;
  bool hidden_rows = false;
  bool filtered_rows = false;  // rows a filter hid (all hidden rows with hidden_rows)
};

// Takes the cells of a reference into the sample; false once an error stops the reading.
bool TakeReference(FunctionCall& call, const Reference& ref, const Skips& skips, Sample& sample) {
  for (const Area& area : ref.areas) {
    call.ForEachCell(area, [&](int r, int c, const Value& v) {
      if (sample.error || (skips.hidden_rows && call.RowHidden(area.sheet, r)) ||
          (skips.filtered_rows && call.RowFiltered(area.sheet, r)) ||
          (skips.subtotals && IsSubtotal(call.CellFormula(area.sheet, r, c))))
        return;
      sample.Take(v, skips.errors);
    });
    if (sample.error) return false;
  }
  return true;
}

Operand Aggregate(FunctionCall& call) {
  IntArg which = IntegerArg(call, 0);
  if (!which.ok()) return which.error;
  IntArg options = IntegerArg(call, 1);
  if (!options.ok()) return options.error;
  if (which.value < kAverage || which.value > kQuartileExclusive || options.value < 0 ||
      options.value > 7)
    return ErrorResult(ErrorCode::kValue);
  const Skips skips{options.value < 4, (options.value & 2) != 0, (options.value & 1) != 0};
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
      call.ForEachValue(op, [&](const Value& v, bool) { return sample.Take(v, skips.errors); });
      continue;
    }
    TakeReference(call, *ref, skips, sample);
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

// SUBTOTAL: statistics 1 to 11 of AGGREGATE over references, passing over the rows a filter hid;
// 101 to 111 are the same passing over every hidden row. Error values stop it, and cells holding
// subtotals are left out.
Operand Subtotal(FunctionCall& call) {
  IntArg which = IntegerArg(call, 0);
  if (!which.ok()) return which.error;
  const bool skip_hidden = which.value > 100;
  if (skip_hidden) which.value -= 100;
  if (which.value < kAverage || which.value > kVarPopulation) return ErrorResult(ErrorCode::kValue);
  const Skips skips{true, false, skip_hidden, true};
  Sample sample;
  for (int i = 1; i < call.Count() && !sample.error; ++i) {
    const Reference* ref = call.Ref(i);
    if (!ref) {
      const Value v = call.IsMissing(i) ? Value() : call.Scalar(i);
      return v.IsError() ? v : ErrorResult(ErrorCode::kValue);
    }
    TakeReference(call, *ref, skips, sample);
  }
  if (sample.error) return *sample.error;
  return Statistic(static_cast<int>(which.value), sample, 0);
}

}  // namespace

void RegisterAggregateFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "AGGREGATE", 3, kManyArgs, {kValue, kValue, kArray}, Aggregate);
  AddFunction(r, "SUBTOTAL", 2, kManyArgs, {kValue, kRange}, Subtotal);
}

}  // namespace office::excel
