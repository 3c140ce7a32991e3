// The functions whose results are arrays of a size they decide: SEQUENCE, UNIQUE, SORT, SORTBY and
// FILTER, and ANCHORARRAY, which reads such results where they spilled. Where such a result lands
// in cells, it fills the cells of its array formula (see Recalculation for formulas whose results
// spill).
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/builtin_functions.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

Value CalcError() {
  return ErrorResult(ErrorCode::kCalc);
}

// An argument as a rectangle of values (a reference of several areas is #VALUE!); `error` holds
// what went wrong.
std::optional<ArrayValue> ArrayArg(FunctionCall& call, int i, Value& error) {
  const Operand& op = call.Arg(i);
  if (const Value* v = std::get_if<Value>(&op); v && v->IsError()) {
    error = *v;
    return std::nullopt;
  }
  std::optional<ArrayValue> array = call.AsArray(op);
  if (!array) error = ErrorResult(ErrorCode::kValue);
  return array;
}

// A logical argument (FALSE when left out).
std::optional<bool> FlagArg(FunctionCall& call, int i, Value& error) {
  const Value b = call.Boolean(i, false);
  if (b.IsError()) {
    error = b;
    return std::nullopt;
  }
  return b.boolean();
}

// The lines (rows, or with `by_column` columns) of an array.
int LineCount(const ArrayValue& a, bool by_column) {
  return by_column ? a.columns : a.rows;
}
int LineLength(const ArrayValue& a, bool by_column) {
  return by_column ? a.rows : a.columns;
}
const Value& Item(const ArrayValue& a, bool by_column, int line, int k) {
  return by_column ? a.At(k, line) : a.At(line, k);
}

// The array of the lines `lines` of `a`, in that order.
ArrayValue TakeLines(const ArrayValue& a, bool by_column, const std::vector<int>& lines) {
  const int length = LineLength(a, by_column);
  const int count = static_cast<int>(lines.size());
  ArrayValue out{by_column ? length : count, by_column ? count : length, {}};
  out.values.reserve(static_cast<std::size_t>(length) * lines.size());
  for (int r = 0; r < out.rows; ++r)
    for (int c = 0; c < out.columns; ++c)
      out.values.push_back(by_column ? a.At(r, lines[static_cast<std::size_t>(c)])
                                     : a.At(lines[static_cast<std::size_t>(r)], c));
  return out;
}

// Appends to `key` what makes an item the same as another for UNIQUE: its kind, and its value
// (texts without regard to case, numbers to the 15 digits they compare by).
void AppendItemKey(std::string& key, const Value& v) {
  key += static_cast<char>('0' + static_cast<int>(v.type()));
  switch (v.type()) {
    case Value::Type::kNumber:
      key += NumberToText(v.number());
      break;
    case Value::Type::kText: {
      const std::string upper = platform::ToUpper(v.text());
      key += std::to_string(upper.size());
      key += ':';
      key += upper;
      break;
    }
    case Value::Type::kBoolean:
      key += v.boolean() ? '1' : '0';
      break;
    case Value::Type::kError:
      key += ErrorText(v.error());
      break;
    case Value::Type::kEmpty:
      break;
  }
  key += ';';
}

// -1, 0 or 1 as `a` comes before, with or after `b` in the order SORT and SORTBY put items in:
// numbers, texts, logicals (as the comparison operators order them), then errors, reversed when
// `descending`; empty cells last whichever the direction.
int SortOrder(const Value& a, const Value& b, bool descending) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty() ? 0 : (a.IsEmpty() ? 1 : -1);
  int c = 0;
  if (a.IsError() || b.IsError()) {
    const int ea = a.IsError() ? static_cast<int>(a.error()) : 0;
    const int eb = b.IsError() ? static_cast<int>(b.error()) : 0;
    c = ea == eb ? 0 : (ea < eb ? -1 : 1);
  } else {
    c = CompareValues(a, b);
  }
  return descending ? -c : c;
}

// A key of SORT or SORTBY: the values of one line beside the lines sorted, and the direction.
struct SortKey {
  std::vector<Value> values;  // one for each line sorted
  bool descending = false;
};

// The lines of the array in the order of the keys (the first key first), equal lines as they were.
std::vector<int> SortedLines(int count, const std::vector<SortKey>& keys) {
  std::vector<int> lines(static_cast<std::size_t>(count));
  std::iota(lines.begin(), lines.end(), 0);
  std::stable_sort(lines.begin(), lines.end(), [&](int x, int y) {
    for (const SortKey& key : keys) {
      const int c = SortOrder(key.values[static_cast<std::size_t>(x)],
                              key.values[static_cast<std::size_t>(y)], key.descending);
      if (c != 0) return c < 0;
    }
    return false;
  });
  return lines;
}

// A sort order argument: 1 ascending (also when left out), -1 descending, else #VALUE!.
std::optional<bool> DescendingArg(FunctionCall& call, int i, Value& error) {
  const IntArg order = IntegerArg(call, i, 1);
  if (!order.ok()) {
    error = order.error;
    return std::nullopt;
  }
  if (order.value != 1 && order.value != -1) {
    error = ErrorResult(ErrorCode::kValue);
    return std::nullopt;
  }
  return order.value == -1;
}

Operand Sequence(FunctionCall& call) {
  const IntArg rows = IntegerArg(call, 0, 1), columns = IntegerArg(call, 1, 1);
  if (!rows.ok()) return rows.error;
  if (!columns.ok()) return columns.error;
  const Value start = call.Number(2, 1), step = call.Number(3, 1);
  if (start.IsError()) return start;
  if (step.IsError()) return step;
  if (rows.value < 1 || columns.value < 1) return CalcError();
  if (rows.value > kMaxArrayCells || columns.value > kMaxArrayCells ||
      rows.value * columns.value > kMaxArrayCells)
    return ErrorResult(ErrorCode::kNum);
  ArrayValue out{static_cast<int>(rows.value), static_cast<int>(columns.value), {}};
  out.values.reserve(static_cast<std::size_t>(rows.value * columns.value));
  for (long long k = 0; k < rows.value * columns.value; ++k)
    out.values.push_back(NumberResult(start.number() + static_cast<double>(k) * step.number()));
  return out;
}

Operand Unique(FunctionCall& call) {
  Value error;
  const std::optional<ArrayValue> a = ArrayArg(call, 0, error);
  const std::optional<bool> by_column = a ? FlagArg(call, 1, error) : std::nullopt;
  const std::optional<bool> exactly_once = by_column ? FlagArg(call, 2, error) : std::nullopt;
  if (!exactly_once) return error;
  const int count = LineCount(*a, *by_column), length = LineLength(*a, *by_column);
  // The first line of each kind, and how many lines are of its kind; lines are found by a key
  // that equal lines share.
  std::vector<int> firsts, seen;
  std::unordered_map<std::string, std::size_t> kinds;
  std::string key;
  for (int line = 0; line < count; ++line) {
    key.clear();
    for (int k = 0; k < length; ++k) AppendItemKey(key, Item(*a, *by_column, line, k));
    const auto [at, added] = kinds.try_emplace(key, firsts.size());
    if (added) {
      firsts.push_back(line);
      seen.push_back(0);
    }
    ++seen[at->second];
  }
  std::vector<int> kept;
  for (std::size_t k = 0; k < firsts.size(); ++k)
    if (!*exactly_once || seen[k] == 1) kept.push_back(firsts[k]);
  if (kept.empty()) return CalcError();
  return TakeLines(*a, *by_column, kept);
}

// The integers an argument holds, one or an array of them (`missing` when left out); nullopt, with
// `error` set, when one is no number or the argument is of several areas.
std::optional<std::vector<long long>> IntegerList(FunctionCall& call, int i, long long missing,
                                                  Value& error) {
  if (call.IsMissing(i)) return std::vector<long long>{missing};
  const std::optional<ArrayValue> items = ArrayArg(call, i, error);
  if (!items) return std::nullopt;
  std::vector<long long> out;
  for (const Value& v : items->values) {
    const IntArg n = IntegerOf(v);
    if (!n.ok()) {
      error = n.error;
      return std::nullopt;
    }
    out.push_back(n.value);
  }
  return out;
}

// SORT: the lines sorted by the columns (rows) sort_index names, in turn, each in the direction
// sort_order gives at the same position; a single order applies to every index.
Operand Sort(FunctionCall& call) {
  Value error;
  const std::optional<ArrayValue> a = ArrayArg(call, 0, error);
  if (!a) return error;
  const std::optional<std::vector<long long>> indexes = IntegerList(call, 1, 1, error);
  if (!indexes) return error;
  const std::optional<std::vector<long long>> orders = IntegerList(call, 2, 1, error);
  if (!orders) return error;
  const std::optional<bool> by_column = FlagArg(call, 3, error);
  if (!by_column) return error;
  if (orders->size() != 1 && orders->size() != indexes->size())
    return ErrorResult(ErrorCode::kValue);
  const int count = LineCount(*a, *by_column);
  std::vector<SortKey> keys;
  for (std::size_t k = 0; k < indexes->size(); ++k) {
    const long long index = (*indexes)[k];
    const long long order = (*orders)[orders->size() == 1 ? 0 : k];
    if (index < 1 || index > LineLength(*a, *by_column) || (order != 1 && order != -1))
      return ErrorResult(ErrorCode::kValue);
    SortKey key{{}, order == -1};
    for (int line = 0; line < count; ++line)
      key.values.push_back(Item(*a, *by_column, line, static_cast<int>(index - 1)));
    keys.push_back(std::move(key));
  }
  return TakeLines(*a, *by_column, SortedLines(count, keys));
}

Operand SortBy(FunctionCall& call) {
  Value error;
  const std::optional<ArrayValue> a = ArrayArg(call, 0, error);
  if (!a) return error;
  std::vector<SortKey> keys;
  std::optional<bool> by_column;
  for (int i = 1; i < call.Count(); i += 2) {
    const std::optional<ArrayValue> by = ArrayArg(call, i, error);
    if (!by) return error;
    const std::optional<bool> descending = DescendingArg(call, i + 1, error);
    if (!descending) return error;
    // A column beside the rows sorts rows, a row above the columns sorts columns; every key
    // sorts the same way.
    const bool column_key = by->columns == 1 && by->rows == a->rows;
    const bool row_key = by->rows == 1 && by->columns == a->columns;
    if (!column_key && !row_key) return ErrorResult(ErrorCode::kValue);
    const bool sorts_columns = !column_key;
    if (by_column && *by_column != sorts_columns) return ErrorResult(ErrorCode::kValue);
    by_column = sorts_columns;
    keys.push_back({by->values, *descending});
  }
  return TakeLines(*a, *by_column, SortedLines(LineCount(*a, *by_column), keys));
}

Operand Filter(FunctionCall& call) {
  Value error;
  const std::optional<ArrayValue> a = ArrayArg(call, 0, error);
  if (!a) return error;
  const std::optional<ArrayValue> include = ArrayArg(call, 1, error);
  if (!include) return error;
  const bool rows = include->columns == 1 && include->rows == a->rows;
  if (!rows && !(include->rows == 1 && include->columns == a->columns))
    return ErrorResult(ErrorCode::kValue);
  std::vector<int> kept;
  for (int line = 0; line < static_cast<int>(include->values.size()); ++line) {
    const Value keep = CoerceToBoolean(include->values[static_cast<std::size_t>(line)]);
    if (keep.IsError()) return keep;
    if (keep.boolean()) kept.push_back(line);
  }
  if (!kept.empty()) return TakeLines(*a, !rows, kept);
  if (call.Count() > 2 && !call.IsMissing(2)) return call.Arg(2);
  return CalcError();
}

// ANCHORARRAY (the "#" after a cell, as files store it): the cells the formula of that cell fills,
// which are those its results spilled into when the file was saved.
Operand AnchorArray(FunctionCall& call) {
  const Reference* ref = call.Ref(0);
  if (!ref) {
    const Value v = call.Scalar(0);
    return v.IsError() ? v : ErrorResult(ErrorCode::kValue);
  }
  if (ref->areas.size() != 1) return ErrorResult(ErrorCode::kValue);
  const Area& at = ref->areas[0];
  if (!call.CellFormula(at.sheet, at.row0, at.col0)) return ErrorResult(ErrorCode::kRef);
  const std::optional<Area> cells = call.ArrayCellsAt(at.sheet, at.row0, at.col0);
  if (!cells) return Reference{{Area{at.sheet, at.row0, at.col0, at.row0, at.col0}}};
  if (cells->row0 != at.row0 || cells->col0 != at.col0) return ErrorResult(ErrorCode::kRef);
  return Reference{{*cells}};
}

}  // namespace

void RegisterDynamicArrayFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "SEQUENCE", 1, 4, Sequence);
  AddFunction(r, "UNIQUE", 1, 3, {kArray, kValue}, Unique);
  AddFunction(r, "SORT", 1, 4, {kArray, kRange, kRange, kValue}, Sort);
  AddRepeatingFunction(r, "SORTBY", 2, kManyArgs - 1, {kArray, kArray, kValue}, 2, SortBy);
  AddFunction(r, "FILTER", 2, 3, {kArray, kArray, kBranch}, Filter);
  AddFunction(r, "ANCHORARRAY", 1, 1, {kRange}, AnchorArray);
}

}  // namespace office::excel
