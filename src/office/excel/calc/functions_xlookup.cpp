// XLOOKUP and XMATCH: a lookup along one row or column with a choice of how a value matches
// (exactly, else the next smaller or larger, or as a pattern) and of how the cells are searched
// (first to last, last to first, or by halving sorted data).
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "office/excel/calc/builtin_functions.h"

namespace office::excel {

namespace {

enum class MatchMode { kExact, kExactOrSmaller, kExactOrLarger, kWildcard };
enum class SearchMode { kFirstToLast, kLastToFirst, kBinaryAscending, kBinaryDescending };

// The match and search modes of arguments `match` and `search`; an error for numbers the
// functions do not know, and for a pattern searched by halving.
struct Modes {
  MatchMode match = MatchMode::kExact;
  SearchMode search = SearchMode::kFirstToLast;
  Value error;
};

// The numbers the functions take for each mode.
constexpr std::pair<int, MatchMode> kMatchModes[] = {{0, MatchMode::kExact},
                                                     {-1, MatchMode::kExactOrSmaller},
                                                     {1, MatchMode::kExactOrLarger},
                                                     {2, MatchMode::kWildcard}};
constexpr std::pair<int, SearchMode> kSearchModes[] = {{1, SearchMode::kFirstToLast},
                                                       {-1, SearchMode::kLastToFirst},
                                                       {2, SearchMode::kBinaryAscending},
                                                       {-2, SearchMode::kBinaryDescending}};

// The mode of number `i`'s argument (`missing` when left out), or nullopt with `error` set.
template <class Mode, std::size_t N>
std::optional<Mode> ModeArg(FunctionCall& call, int i, int missing,
                            const std::pair<int, Mode> (&modes)[N], Value& error) {
  const IntArg n = IntegerArg(call, i, missing);
  if (!n.ok()) {
    error = n.error;
    return std::nullopt;
  }
  for (const auto& [number, mode] : modes)
    if (n.value == number) return mode;
  error = ErrorResult(ErrorCode::kValue);
  return std::nullopt;
}

Modes ReadModes(FunctionCall& call, int match, int search) {
  Modes modes;
  const std::optional<MatchMode> m = ModeArg(call, match, 0, kMatchModes, modes.error);
  if (!m) return modes;
  const std::optional<SearchMode> s = ModeArg(call, search, 1, kSearchModes, modes.error);
  if (!s) return modes;
  modes.match = *m;
  modes.search = *s;
  const bool halving =
      modes.search == SearchMode::kBinaryAscending || modes.search == SearchMode::kBinaryDescending;
  if (halving && modes.match == MatchMode::kWildcard) modes.error = ErrorResult(ErrorCode::kValue);
  return modes;
}

// The cells of a lookup's row or column, read in place.
struct Line {
  Grid grid;
  bool down = true;  // along a column
  int count = 0;
  Value At(int i) const { return down ? grid.At(i, 0) : grid.At(0, i); }
};

// Whether `candidate` is a better near match than `best` for the mode (both comparable with the
// lookup value): the largest below it, or the smallest above it.
bool Nearer(const Value& candidate, const Value& best, MatchMode mode) {
  const int c = CompareValues(candidate, best);
  return mode == MatchMode::kExactOrSmaller ? c > 0 : c < 0;
}

// The position of `lookup` on the line by a search in one direction; -1 when nothing matches.
long LinearPosition(const Value& lookup, const Line& line, const Modes& modes) {
  const LookupKey key(lookup, modes.match == MatchMode::kWildcard);
  const bool near =
      modes.match == MatchMode::kExactOrSmaller || modes.match == MatchMode::kExactOrLarger;
  const bool forward = modes.search == SearchMode::kFirstToLast;
  long best = -1;
  Value best_value;
  for (int k = 0; k < line.count; ++k) {
    const int i = forward ? k : line.count - 1 - k;
    const Value cell = line.At(i);
    if (key.Matches(cell)) return i;
    if (!near) continue;
    const std::optional<int> c = LookupCompare(cell, lookup);
    if (!c || (modes.match == MatchMode::kExactOrSmaller ? *c > 0 : *c < 0)) continue;
    if (best < 0 || Nearer(cell, best_value, modes.match)) {
      best = i;
      best_value = cell;
    }
  }
  return best;
}

// The position of `lookup` on a line sorted ascending or descending, found by halving over the
// cells of the lookup value's kind; -1 when nothing matches.
long HalvingPosition(const Value& lookup, const Line& line, const Modes& modes) {
  std::vector<int> comparable;
  std::vector<Value> values;
  for (int i = 0; i < line.count; ++i) {
    Value cell = line.At(i);
    if (!LookupCompare(cell, lookup)) continue;
    comparable.push_back(i);
    values.push_back(std::move(cell));
  }
  const bool ascending = modes.search == SearchMode::kBinaryAscending;
  // The first cell not before the lookup value in the data's order.
  auto before = [&](const Value& cell, const Value& key) {
    const int c = CompareValues(cell, key);
    return ascending ? c < 0 : c > 0;
  };
  const auto at = std::lower_bound(values.begin(), values.end(), lookup, before);
  const auto k = at - values.begin();
  const auto n = static_cast<long>(values.size());
  if (k < n && CompareValues(values[static_cast<std::size_t>(k)], lookup) == 0)
    return comparable[static_cast<std::size_t>(k)];
  // Before `at` lie the smaller values in ascending data, the larger ones in descending data.
  long pick = -1;
  if (modes.match == MatchMode::kExactOrSmaller) pick = ascending ? k - 1 : k;
  if (modes.match == MatchMode::kExactOrLarger) pick = ascending ? k : k - 1;
  if (pick < 0 || pick >= n) return -1;
  return comparable[static_cast<std::size_t>(pick)];
}

long Position(const Value& lookup, const Line& line, const Modes& modes) {
  if (modes.search == SearchMode::kBinaryAscending || modes.search == SearchMode::kBinaryDescending)
    return HalvingPosition(lookup, line, modes);
  return LinearPosition(lookup, line, modes);
}

// The rows and columns an argument spans as written (a whole column as the whole column).
struct Extent {
  int rows = 0, columns = 0;
};
std::optional<Extent> ExtentOf(const Operand& op) {
  if (const Reference* ref = std::get_if<Reference>(&op)) {
    if (ref->areas.size() != 1) return std::nullopt;
    return Extent{ref->areas[0].Rows(), ref->areas[0].Columns()};
  }
  if (const ArrayValue* a = std::get_if<ArrayValue>(&op)) return Extent{a->rows, a->columns};
  return Extent{1, 1};
}

// The line of lookup argument `i` (a single row or column), with `extent` its size as written;
// an error when it is neither. A whole column is read as far as the sheet is used, and one empty
// cell beyond, which stands for all the empty cells below.
struct LookupLine {
  Line line;
  Extent extent;
  Value error;
};
LookupLine ReadLine(FunctionCall& call, int i) {
  LookupLine out;
  const Operand& op = call.Arg(i);
  if (const Value* v = std::get_if<Value>(&op); v && v->IsError()) {
    out.error = *v;
    return out;
  }
  const std::optional<Extent> extent = ExtentOf(op);
  std::optional<Grid> grid = Grid::From(call, op);
  if (!extent || !grid || (extent->rows != 1 && extent->columns != 1)) {
    out.error = ErrorResult(ErrorCode::kValue);
    return out;
  }
  out.extent = *extent;
  out.line.grid = std::move(*grid);
  out.line.down = extent->columns == 1 && extent->rows > 1;
  const int read = out.line.down ? out.line.grid.Rows() : out.line.grid.Columns();
  const int full = out.line.down ? extent->rows : extent->columns;
  out.line.count = std::min(full, read + 1);
  return out;
}

Operand XMatch(FunctionCall& call) {
  const Value lookup = call.Scalar(0);
  if (lookup.IsError()) return lookup;
  LookupLine line = ReadLine(call, 1);
  if (!line.error.IsEmpty()) return line.error;
  const Modes modes = ReadModes(call, 2, 3);
  if (!modes.error.IsEmpty()) return modes.error;
  const long pos = Position(lookup, line.line, modes);
  if (pos < 0) return ErrorResult(ErrorCode::kNA);
  return Value::Number(static_cast<double>(pos + 1));
}

// The row (for a lookup down a column) or column (along a row) `pos` of the return argument.
Operand ReturnedAt(FunctionCall& call, const Operand& returned, bool down, int pos) {
  if (const Reference* ref = std::get_if<Reference>(&returned)) {
    Area a = ref->areas[0];
    if (down)
      a.row0 = a.row1 = a.row0 + pos;
    else
      a.col0 = a.col1 = a.col0 + pos;
    return Reference{{a}};
  }
  const std::optional<ArrayValue> array = call.AsArray(returned);
  if (!array) return ErrorResult(ErrorCode::kValue);
  const int rows = down ? 1 : array->rows, columns = down ? array->columns : 1;
  if (rows == 1 && columns == 1) return down ? array->At(pos, 0) : array->At(0, pos);
  ArrayValue slice{rows, columns, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      slice.values.push_back(down ? array->At(pos, c) : array->At(r, pos));
  return slice;
}

Operand XLookup(FunctionCall& call) {
  const Value lookup = call.Scalar(0);
  if (lookup.IsError()) return lookup;
  LookupLine line = ReadLine(call, 1);
  if (!line.error.IsEmpty()) return line.error;
  const Operand& returned = call.Arg(2);
  if (const Value* v = std::get_if<Value>(&returned); v && v->IsError()) return *v;
  const std::optional<Extent> out = ExtentOf(returned);
  if (!out) return ErrorResult(ErrorCode::kValue);
  // A single cell looked in is a column when the result is a column, else a row.
  bool down = line.line.down;
  if (line.extent.rows == 1 && line.extent.columns == 1) down = out->rows != 1;
  if ((down ? out->rows : out->columns) != (down ? line.extent.rows : line.extent.columns))
    return ErrorResult(ErrorCode::kValue);
  line.line.down = down;
  const Modes modes = ReadModes(call, 4, 5);
  if (!modes.error.IsEmpty()) return modes.error;
  const long pos = Position(lookup, line.line, modes);
  if (pos < 0) {
    if (call.Count() > 3 && !call.IsMissing(3)) return call.Arg(3);
    return ErrorResult(ErrorCode::kNA);
  }
  return ReturnedAt(call, returned, down, static_cast<int>(pos));
}

}  // namespace

void RegisterNewerLookupFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "XLOOKUP", 3, 6, {kValue, kArray, kArray, kBranch, kValue}, XLookup);
  AddFunction(r, "XMATCH", 2, 4, {kValue, kArray, kValue}, XMatch);
}

}  // namespace office::excel
