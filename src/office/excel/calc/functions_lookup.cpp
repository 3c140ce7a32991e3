// Lookup and reference worksheet functions.
#include <cmath>

#include "office/excel/calc/builtin_functions.h"

namespace office::excel {

namespace {

// The position of `lookup` in a vector of values (given by count and accessor): exact (type 0),
// largest value not above it in ascending data (1), smallest not below it in descending data (-1).
// -1 when there is none.
template <class At>
long Position(const Value& lookup, int count, At at, int type, bool wildcards) {
  // Type 0 scans front to back and returns the first cell that matches. The key is built once from
  // the lookup value and the wildcard flag, and each cell is then tested against it.
  if (type == 0) {
    const LookupKey key(lookup, wildcards);
    for (int i = 0; i < count; ++i)
      if (key.Matches(at(i))) return i;
    return -1;
  }
  // Binary search as the worksheet does it on sorted data; cells of another kind are passed over.
  long lo = 0, hi = count - 1, found = -1;
  while (lo <= hi) {
    // Writing the midpoint as lo + (hi - lo) / 2 keeps lo + hi from being formed, so the sum
    // cannot overflow.
    long mid = lo + (hi - lo) / 2;
    // Step over cells of another kind to the nearest comparable one at or above mid.
    long probe = mid;
    std::optional<int> c;
    while (probe <= hi && !(c = LookupCompare(at(static_cast<int>(probe)), lookup))) ++probe;
    // With no comparable cell anywhere in [mid, hi], only the part below mid can still hold the
    // answer.
    if (!c) {
      hi = mid - 1;
      continue;
    }
    // With c taken as LookupCompare(cell, lookup), type 1 goes right on c <= 0 and type -1 on c >=
    // 0. Trace for type 1 with four cells whose c values are -1, -1, +1, +1: mid=1 gives found=1
    // and lo=2; mid=2 gives hi=1; the loop ends and returns 1.
    bool go_right = type > 0 ? *c <= 0 : *c >= 0;
    if (go_right) {
      // found records probe, not mid, because probe is the cell actually compared. Setting lo past
      // probe also drops the skipped cells between mid and probe.
      found = probe;
      lo = probe + 1;
    } else {
      // hi drops below mid, not below probe. The cells between mid and probe could not be compared
      // in any case.
      hi = mid - 1;
    }
  }
  return found;
}

// Shared by VLOOKUP (vertical) and HLOOKUP. It searches the first column (or row) of the table and
// returns the cell in the index-th column (or row) at the matching position.
Operand Lookup2D(FunctionCall& call, bool vertical) {
  Value lookup = call.Scalar(0);
  // An error in the lookup value is returned before the table is read.
  if (lookup.IsError()) return lookup;
  auto grid = Grid::From(call, call.Arg(1));
  if (!grid) return ErrorResult(ErrorCode::kValue);
  IntArg index = IntegerArg(call, 2);
  if (!index.ok()) return index.error;
  // range_lookup defaults to TRUE, so an omitted fourth argument selects the binary search (type
  // 1).
  Value approx = call.Boolean(3, true);
  if (approx.IsError()) return approx;
  // The checks run in a fixed order: an index below 1 gives #VALUE!, an index past the table gives
  // #REF!, and only after both does an empty lookup value give #N/A. For example, VLOOKUP(x,
  // A1:C5, 4) gives #REF! because the table has 3 columns.
  if (index.value < 1) return ErrorResult(ErrorCode::kValue);
  if (index.value > (vertical ? grid->Columns() : grid->Rows()))
    return ErrorResult(ErrorCode::kRef);
  if (lookup.IsEmpty()) return ErrorResult(ErrorCode::kNA);
  int count = vertical ? grid->Rows() : grid->Columns();
  // Only index 0 of the other dimension is searched, that is, the first column for VLOOKUP.
  auto at = [&](int i) { return vertical ? grid->At(i, 0) : grid->At(0, i); };
  long pos = Position(lookup, count, at, approx.boolean() ? 1 : 0, true);
  if (pos < 0) return ErrorResult(ErrorCode::kNA);
  // The index is 1-based, so index 2 becomes k=1, the second column (or row) of the table.
  int k = static_cast<int>(index.value - 1);
  return vertical ? grid->At(static_cast<int>(pos), k) : grid->At(k, static_cast<int>(pos));
}

// Returns the 1-based position of the lookup value within a range that is one row or one column.
Operand Match(FunctionCall& call) {
  Value lookup = call.Scalar(0);
  if (lookup.IsError()) return lookup;
  auto grid = Grid::From(call, call.Arg(1));
  // Unlike Lookup2D, a second argument that cannot form a grid gives #N/A here.
  if (!grid) return ErrorResult(ErrorCode::kNA);
  Value type = call.Number(2, 1);
  if (type.IsError()) return type;
  // A range with more than one row and more than one column gives #N/A. A 1×1 range passes and is
  // read as a column.
  if (grid->Rows() != 1 && grid->Columns() != 1) return ErrorResult(ErrorCode::kNA);
  bool column = grid->Columns() == 1;
  int count = column ? grid->Rows() : grid->Columns();
  auto at = [&](int i) { return column ? grid->At(i, 0) : grid->At(0, i); };
  // Only the sign of match_type is used: 0.5 behaves as 1 and -3 behaves as -1.
  int t = type.number() > 0 ? 1 : type.number() < 0 ? -1 : 0;
  long pos = Position(lookup, count, at, t, true);
  if (pos < 0) return ErrorResult(ErrorCode::kNA);
  // Position is 0-based, so the third cell is reported as 3.
  return Value::Number(static_cast<double>(pos + 1));
}

// Always uses the approximate search (type 1), and wildcards are never used. With a third argument
// the value comes from that result vector; without one it comes from the grid itself.
Operand Lookup(FunctionCall& call) {
  Value lookup = call.Scalar(0);
  if (lookup.IsError()) return lookup;
  auto grid = Grid::From(call, call.Arg(1));
  if (!grid) return ErrorResult(ErrorCode::kNA);
  std::optional<Grid> result;
  bool along_rows;  // the searched values run down a column
  if (call.Count() > 2) {
    result = Grid::From(call, call.Arg(2));
    if (!result) return ErrorResult(ErrorCode::kNA);
    // With a result vector, the searched values run down a column only when the search grid is
    // exactly one column wide. Otherwise its first row is searched.
    along_rows = grid->Columns() == 1;
  } else {
    // Without a result vector, a grid at least as tall as it is wide is searched down column 0,
    // and any wider grid along row 0. For example, a 3×2 grid is searched down and a 2×3 grid
    // across.
    along_rows = grid->Rows() >= grid->Columns();
  }
  int count = along_rows ? grid->Rows() : grid->Columns();
  auto at = [&](int i) { return along_rows ? grid->At(i, 0) : grid->At(0, i); };
  long pos = Position(lookup, count, at, 1, false);
  if (pos < 0) return ErrorResult(ErrorCode::kNA);
  int p = static_cast<int>(pos);
  if (!result) {
    // The value comes from the last column (or row) at the found position. For a 3×2 grid with a
    // match at row 1, that is At(1, 1).
    return along_rows ? grid->At(p, grid->Columns() - 1) : grid->At(grid->Rows() - 1, p);
  }
  // The result vector's direction comes from its own shape, whatever the search direction. A
  // position past its end gives #N/A.
  bool result_column = result->Columns() == 1;
  if (result_column ? p >= result->Rows() : p >= result->Columns())
    return ErrorResult(ErrorCode::kNA);
  return result_column ? result->At(p, 0) : result->At(0, p);
}

// A reference yields a reference to one cell, a whole row or a whole column of the chosen area.
// Any other operand yields one value of the array.
Operand Index(FunctionCall& call) {
  // Row and column default to 0. In a reference, 0 keeps the area's full span on that axis; in an
  // array it is read as 1.
  IntArg row = IntegerArg(call, 1, 0);
  if (!row.ok()) return row.error;
  IntArg col = IntegerArg(call, 2, 0);
  if (!col.ok()) return col.error;
  // The area of a reference of several, (A1:B2,D1:E2): the first unless given.
  IntArg area = IntegerArg(call, 3, 1);
  if (!area.ok()) return area.error;
  // These sign checks come before the area number is compared with the reference's areas.
  if (row.value < 0 || col.value < 0 || area.value < 1) return ErrorResult(ErrorCode::kValue);
  const Operand& op = call.Arg(0);
  if (const Reference* ref = std::get_if<Reference>(&op)) {
    if (static_cast<std::size_t>(area.value) > ref->areas.size())
      return ErrorResult(ErrorCode::kRef);
    Area a = ref->areas[static_cast<std::size_t>(area.value - 1)];
    long long r = row.value, c = col.value;
    // A single row or column takes one index as the position along it.
    if (call.Count() == 2 && a.Rows() == 1 && a.Columns() > 1) {
      c = r;
      r = 0;
    }
    // The bounds are inclusive because the indexes are 1-based, and 0 always passes.
    if (r > a.Rows() || c > a.Columns()) return ErrorResult(ErrorCode::kRef);
    Area out = a;
    // If r is 0 the area's row span stays whole. INDEX(A1:C3, 0, 2), for example, yields B1:B3.
    if (r > 0) out.row0 = out.row1 = a.row0 + static_cast<int>(r) - 1;
    if (c > 0) out.col0 = out.col1 = a.col0 + static_cast<int>(c) - 1;
    return Reference{{out}};
  }
  auto arr = call.AsArray(op);
  if (!arr) return ErrorResult(ErrorCode::kValue);
  // An array has only one area, so any other area number gives #REF!.
  if (area.value != 1) return ErrorResult(ErrorCode::kRef);
  long long r = row.value, c = col.value;
  // Here r becomes 1 directly, since arrays have no whole-row slice.
  if (call.Count() == 2 && arr->rows == 1) {
    c = r;
    r = 1;
  }
  if (r == 0) r = 1;
  if (c == 0) c = 1;
  // A 2×3 array with INDEX(arr, 2, 3) reads At(1, 2).
  if (r > arr->rows || c > arr->columns) return ErrorResult(ErrorCode::kRef);
  return arr->At(static_cast<int>(r - 1), static_cast<int>(c - 1));
}

// Argument 0 is the index, so index n picks argument n.
Operand Choose(FunctionCall& call) {
  IntArg n = IntegerArg(call, 0);
  if (!n.ok()) return n.error;
  // n must lie in 1..Count()-1. CHOOSE(2,"a","b") has Count()=3 and returns Arg(2), "b";
  // CHOOSE(3,"a","b") gives #VALUE!.
  if (n.value < 1 || n.value >= call.Count()) return ErrorResult(ErrorCode::kValue);
  int i = static_cast<int>(n.value);
  // A chosen argument left empty, as in CHOOSE(1,,5), gives 0.
  if (call.IsMissing(i)) return Value::Number(0);
  return call.Arg(i);
}

// ROW, COLUMN, ROWS, COLUMNS.
Operand RowOrColumn(FunctionCall& call, bool row, bool count) {
  // ROW() and COLUMN() with no argument report the host cell's own 0-based row or column plus 1.
  if (!count && (call.Count() == 0 || call.IsMissing(0))) {
    CellAddress h = call.Host();
    return Value::Number((row ? h.row : h.col) + 1.0);
  }
  const Operand& op = call.Arg(0);
  if (const Reference* ref = std::get_if<Reference>(&op)) {
    // A reference of several areas gives #REF! for counts and for positions alike.
    if (ref->areas.size() != 1) return ErrorResult(ErrorCode::kRef);
    const Area& a = ref->areas[0];
    if (count) return Value::Number(row ? a.Rows() : a.Columns());
    // While arrays are evaluated, the numbers of all the rows or columns.
    const int n = row ? a.Rows() : a.Columns();
    // A single number is returned outside array evaluation or for a span of one. Inside it, ROW
    // returns an n×1 array and COLUMN a 1×n array: ROW(A3:A5) gives {3;4;5}.
    if (call.EvaluatingArrays() && n > 1) {
      ArrayValue numbers{row ? n : 1, row ? 1 : n, {}};
      for (int i = 0; i < n; ++i)
        numbers.values.push_back(Value::Number((row ? a.row0 : a.col0) + i + 1.0));
      return numbers;
    }
    return Value::Number((row ? a.row0 : a.col0) + 1.0);
  }
  if (const Value* v = std::get_if<Value>(&op); v && v->IsError()) return *v;
  // ROW and COLUMN need a reference. Only ROWS and COLUMNS go on to measure an array, for example
  // ROWS({1,2;3,4;5,6}) = 3.
  if (!count) return ErrorResult(ErrorCode::kValue);
  auto arr = call.AsArray(op);
  if (!arr) return ErrorResult(ErrorCode::kValue);
  return Value::Number(row ? arr->rows : arr->columns);
}

Operand Offset(FunctionCall& call) {
  const Operand& base = call.Arg(0);
  // An error value in the base passes through. Any other non-reference, or a reference of several
  // areas, gives #VALUE!.
  if (const Value* v = std::get_if<Value>(&base); v && v->IsError()) return *v;
  const Reference* ref = std::get_if<Reference>(&base);
  if (!ref || ref->areas.size() != 1) return ErrorResult(ErrorCode::kValue);
  const Area& a = ref->areas[0];
  IntArg rows = IntegerArg(call, 1), cols = IntegerArg(call, 2);
  if (!rows.ok()) return rows.error;
  if (!cols.ok()) return cols.error;
  // Height and width default to the base area's own size.
  IntArg height = IntegerArg(call, 3, a.Rows()), width = IntegerArg(call, 4, a.Columns());
  if (!height.ok()) return height.error;
  if (!width.ok()) return width.error;
  if (height.value < 1 || width.value < 1) return ErrorResult(ErrorCode::kRef);
  // The sums are done in long long so they cannot overflow int before the bounds check. Base B2:C3
  // (row0=1, col0=1) with OFFSET(B2:C3,1,2) gives r0=2, c0=3, r1=3, c1=4, which is D3:E4.
  long long r0 = a.row0 + rows.value, c0 = a.col0 + cols.value;
  long long r1 = r0 + height.value - 1, c1 = c0 + width.value - 1;
  // Any part of the moved area outside 0..kMaxRows-1 or 0..kMaxColumns-1 gives #REF!.
  if (r0 < 0 || c0 < 0 || r1 >= kMaxRows || c1 >= kMaxColumns) return ErrorResult(ErrorCode::kRef);
  return Reference{{Area{a.sheet, static_cast<int>(r0), static_cast<int>(c0), static_cast<int>(r1),
                         static_cast<int>(c1)}}};
}

Operand Indirect(FunctionCall& call) {
  Value t = call.Text(0);
  if (t.IsError()) return t;
  // The second argument defaults to TRUE and is passed to ReferenceFromText as its a1 flag.
  Value a1 = call.Boolean(1, true);
  if (a1.IsError()) return a1;
  auto ref = call.ReferenceFromText(t.text(), a1.boolean());
  // Text that ReferenceFromText cannot turn into a reference gives #REF!.
  if (!ref) return ErrorResult(ErrorCode::kRef);
  return *ref;
}

}  // namespace

// Each entry gives a name, the minimum and maximum argument counts, optionally the argument kinds,
// and the implementation. VLOOKUP and HLOOKUP differ only in the vertical flag they pass to
// Lookup2D.
void RegisterLookupFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "VLOOKUP", 3, 4, {kValue, kRange, kValue},
              [](FunctionCall& c) { return Lookup2D(c, true); });
  AddFunction(r, "HLOOKUP", 3, 4, {kValue, kRange, kValue},
              [](FunctionCall& c) { return Lookup2D(c, false); });
  AddFunction(r, "MATCH", 2, 3, {kValue, kRange, kValue}, Match);
  AddFunction(r, "LOOKUP", 2, 3, {kValue, kArray}, Lookup);
  AddFunction(r, "INDEX", 2, 4, {kArray, kValue}, Index);
  AddFunction(r, "CHOOSE", 2, kManyArgs, {kValue, kBranch}, Choose);
  AddFunction(r, "ROW", 0, 1, {kRange},
              [](FunctionCall& c) { return RowOrColumn(c, true, false); });
  AddFunction(r, "COLUMN", 0, 1, {kRange},
              [](FunctionCall& c) { return RowOrColumn(c, false, false); });
  AddFunction(r, "ROWS", 1, 1, {kRange},
              [](FunctionCall& c) { return RowOrColumn(c, true, true); });
  AddFunction(r, "COLUMNS", 1, 1, {kRange},
              [](FunctionCall& c) { return RowOrColumn(c, false, true); });
  AddFunction(r, "OFFSET", 3, 5, {kRange, kValue}, Offset, true);
  AddFunction(r, "INDIRECT", 1, 2, Indirect, true);
}

}  // namespace office::excel
