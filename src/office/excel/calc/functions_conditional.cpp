// The worksheet functions of criteria: COUNTIF, SUMIF and AVERAGEIF over one criterion, and
// COUNTIFS, SUMIFS, AVERAGEIFS, MAXIFS and MINIFS over several, every criterion read as a
// Criterion reads it.
#include <algorithm>
#include <cstdint>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/sample_statistics.h"

namespace office::excel {

namespace {

// A range of cells and the criterion each of them is tested against.
struct Condition {
  Area area;
  Criterion criterion;
};

// The single area argument i refers to, or nullopt.
std::optional<Area> AreaArg(FunctionCall& call, int i) {
  const Reference* ref = call.IsMissing(i) ? nullptr : call.Ref(i);
  if (!ref || ref->areas.size() != 1) return std::nullopt;
  return ref->areas[0];
}

// An area of the given size from `area`'s top-left cell.
Area Sized(const Area& area, const Area& like) {
  return Area{area.sheet, area.row0, area.col0, area.row0 + like.Rows() - 1,
              area.col0 + like.Columns() - 1};
}

// Reads the (range, criterion) pairs from argument `first` on. Every range must be one area of
// the size of `shape` (the first range's when none is given): #VALUE! otherwise, and an error
// given as a criterion is the result.
std::optional<Value> ReadConditions(FunctionCall& call, int first, std::optional<Area> shape,
                                    std::vector<Condition>& out) {
  if (call.Count() < first + 2 || (call.Count() - first) % 2 != 0)
    return ErrorResult(ErrorCode::kValue);
  for (int i = first; i < call.Count(); i += 2) {
    std::optional<Area> area = AreaArg(call, i);
    if (!area) return ErrorResult(ErrorCode::kValue);
    if (!shape) shape = area;
    if (area->Rows() != shape->Rows() || area->Columns() != shape->Columns())
      return ErrorResult(ErrorCode::kValue);
    Value criterion = call.Scalar(i + 1);
    if (criterion.IsError()) return criterion;
    out.push_back({*area, Criterion(criterion)});
  }
  return std::nullopt;
}

// Calls visit(row, column) for every place, counted from the areas' top-left cells, at which
// every condition holds and a cell of the conditions' areas or of `values` is not empty. Returns
// how many other places match: those whose cells are all empty, where every criterion takes an
// empty cell.
double ForEachMatch(FunctionCall& call, const std::vector<Condition>& conditions,
                    const Area* values, const std::function<void(int, int)>& visit) {
  auto others_hold = [&](int dr, int dc, const Condition* skip) {
    for (const Condition& c : conditions) {
      if (&c == skip) continue;
      if (!c.criterion.Matches(call.CellValue(c.area.sheet, c.area.row0 + dr, c.area.col0 + dc)))
        return false;
    }
    return true;
  };
  // A criterion that refuses empty cells matches only where its range holds something.
  for (const Condition& driver : conditions) {
    if (driver.criterion.MatchesEmpty()) continue;
    const Area& a = driver.area;
    call.ForEachCell(a, [&](int r, int c, const Value& v) {
      if (driver.criterion.Matches(v) && others_hold(r - a.row0, c - a.col0, &driver))
        visit(r - a.row0, c - a.col0);
    });
    return 0;
  }
  // Every criterion takes empty cells: the places where anything is stored are tested, column by
  // column, and the others all match.
  std::vector<std::uint64_t> places;
  auto note = [&](const Area& a) {
    call.ForEachCell(a, [&](int r, int c, const Value&) {
      places.push_back(static_cast<std::uint64_t>(c - a.col0) << 32 |
                       static_cast<std::uint32_t>(r - a.row0));
    });
  };
  for (const Condition& c : conditions) note(c.area);
  if (values) note(*values);
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  for (const std::uint64_t place : places) {
    const int dr = static_cast<int>(place & 0xFFFFFFFFu), dc = static_cast<int>(place >> 32);
    if (others_hold(dr, dc, nullptr)) visit(dr, dc);
  }
  return static_cast<double>(conditions.front().area.CellCount()) -
         static_cast<double>(places.size());
}

// The numbers of `values` at the places every condition holds (texts, logicals and empty cells
// passed over); the first error among them is returned instead.
std::optional<Value> MatchingNumbers(FunctionCall& call, const std::vector<Condition>& conditions,
                                     const Area& values, std::vector<double>& out) {
  std::optional<Value> error;
  ForEachMatch(call, conditions, &values, [&](int dr, int dc) {
    Value v = call.CellValue(values.sheet, values.row0 + dr, values.col0 + dc);
    if (v.IsError() && !error) error = v;
    if (v.IsNumber()) out.push_back(v.number());
  });
  return error;
}

Operand Counted(FunctionCall& call) {
  std::vector<Condition> conditions;
  if (auto e = ReadConditions(call, 0, std::nullopt, conditions)) return *e;
  double n = 0;
  n += ForEachMatch(call, conditions, nullptr, [&](int, int) { ++n; });
  return Value::Number(n);
}

Value Sum(const std::vector<double>& xs) {
  double s = 0;
  for (double x : xs) s += x;
  return NumberResult(s);
}

Value Extreme(const std::vector<double>& xs, bool largest) {
  if (xs.empty()) return Value::Number(0);
  return Value::Number(largest ? *std::max_element(xs.begin(), xs.end())
                               : *std::min_element(xs.begin(), xs.end()));
}

// SUMIF and AVERAGEIF: one range and its criterion, then the cells to take the numbers of, as
// large as the range from their own top-left cell (the range itself when left out).
template <class F>
FunctionImpl OverOneCriterion(F f) {
  return [f](FunctionCall& call) -> Operand {
    std::optional<Area> range = AreaArg(call, 0);
    if (!range) return ErrorResult(ErrorCode::kValue);
    Area values = *range;
    if (call.Count() > 2 && !call.IsMissing(2)) {
      std::optional<Area> given = AreaArg(call, 2);
      if (!given) return ErrorResult(ErrorCode::kValue);
      values = Sized(*given, *range);
    }
    Value criterion = call.Scalar(1);
    if (criterion.IsError()) return criterion;
    const std::vector<Condition> conditions{{*range, Criterion(criterion)}};
    std::vector<double> xs;
    if (auto e = MatchingNumbers(call, conditions, values, xs)) return *e;
    return f(xs);
  };
}

// SUMIFS and its kind: the cells to take the numbers of, then the (range, criterion) pairs, every
// range as large as those cells.
template <class F>
FunctionImpl OverCriteria(F f) {
  return [f](FunctionCall& call) -> Operand {
    std::optional<Area> values = AreaArg(call, 0);
    if (!values) return ErrorResult(ErrorCode::kValue);
    std::vector<Condition> conditions;
    if (auto e = ReadConditions(call, 1, values, conditions)) return *e;
    std::vector<double> xs;
    if (auto e = MatchingNumbers(call, conditions, *values, xs)) return *e;
    return f(xs);
  };
}

// A row of the table whose arguments after the first `leading` are pairs of a range and a
// criterion.
void AddPaired(FunctionRegistry& r, const char* name, int leading, FunctionImpl impl) {
  FunctionEntry entry;
  entry.name = name;
  entry.min_args = leading + 2;
  entry.max_args = kManyArgs - (kManyArgs - leading) % 2;
  entry.arguments.assign(static_cast<std::size_t>(leading), ArgKind::kRange);
  entry.arguments.push_back(ArgKind::kRange);
  entry.arguments.push_back(ArgKind::kValue);
  entry.repeating = 2;
  entry.impl = std::move(impl);
  r.Add(std::move(entry));
}

}  // namespace

void RegisterConditionalFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "COUNTIF", 2, 2, {kRange, kValue}, Counted);
  AddFunction(r, "SUMIF", 2, 3, {kRange, kValue, kRange}, OverOneCriterion(Sum));
  AddFunction(r, "AVERAGEIF", 2, 3, {kRange, kValue, kRange}, OverOneCriterion(MeanOf));
  AddPaired(r, "COUNTIFS", 0, Counted);
  AddPaired(r, "SUMIFS", 1, OverCriteria(Sum));
  AddPaired(r, "AVERAGEIFS", 1, OverCriteria(MeanOf));
  AddPaired(r, "MAXIFS", 1,
            OverCriteria([](const std::vector<double>& xs) { return Extreme(xs, true); }));
  AddPaired(r, "MINIFS", 1,
            OverCriteria([](const std::vector<double>& xs) { return Extreme(xs, false); }));
}

}  // namespace office::excel
