// Registration of the built-in functions and the helpers the function groups share.
#include "office/excel/calc/builtin_functions.h"

#include <array>
#include <cassert>
#include <cmath>

#include "office/excel/calc/book.h"
#include "office/excel/calc/evaluator.h"
#include "office/excel/calc/typed_text.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::excel {

// Each group adds its own rows to the same registry, one group after another.
void RegisterBuiltinFunctions(FunctionRegistry& registry) {
  RegisterMathFunctions(registry);
  RegisterStatisticalFunctions(registry);
  RegisterConditionalFunctions(registry);
  RegisterAggregateFunctions(registry);
  RegisterLogicalFunctions(registry);
  RegisterInformationFunctions(registry);
  RegisterTextFunctions(registry);
  RegisterLookupFunctions(registry);
  RegisterNewerLookupFunctions(registry);
  RegisterDynamicArrayFunctions(registry);
  RegisterDateFunctions(registry);
  RegisterFinancialFunctions(registry);
}

// Forwards with an empty list of kinds to the overload that builds the row.
void AddFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                 FunctionImpl impl, bool is_volatile) {
  AddFunction(registry, name, min_args, max_args, {}, std::move(impl), is_volatile);
}

namespace {

// Builds a row with `repeating` and `element` left at their defaults, so each Add function sets
// only what differs from a plain function.
FunctionEntry Entry(const char* name, int min_args, int max_args,
                    std::initializer_list<ArgKind> arguments, FunctionImpl impl, bool is_volatile) {
  FunctionEntry entry;
  entry.name = name;
  entry.min_args = min_args;
  entry.max_args = max_args;
  entry.is_volatile = is_volatile;
  entry.arguments = arguments;
  entry.impl = std::move(impl);
  return entry;
}

}  // namespace

void AddFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                 std::initializer_list<ArgKind> arguments, FunctionImpl impl, bool is_volatile) {
  registry.Add(Entry(name, min_args, max_args, arguments, std::move(impl), is_volatile));
}

void AddRepeatingFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                          std::initializer_list<ArgKind> arguments, std::size_t repeating,
                          FunctionImpl impl) {
  // Functions with repeating kinds are never volatile here. `repeating` is set afterwards because
  // Entry does not take it.
  FunctionEntry entry = Entry(name, min_args, max_args, arguments, std::move(impl), false);
  entry.repeating = repeating;
  registry.Add(std::move(entry));
}

void AddElementFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                        ElementImpl element) {
  // max_args must not exceed kMaxElementArguments, the size of the fixed arrays the wrapper below
  // fills for every call.
  assert(max_args <= kMaxElementArguments);
  // Called as any function, it is given the values of the call's arguments.
  FunctionImpl impl = [element](FunctionCall& call) -> Operand {
    // ScalarRef may put an argument's value in its scratch slot. A missing argument points at its
    // slot's default-constructed Value.
    std::array<Value, kMaxElementArguments> scratch;
    // Only the first `count` pointers are filled and passed on. They point into this frame or at
    // what ScalarRef returns, so they are valid only while `element` runs.
    std::array<const Value*, kMaxElementArguments> values{};
    const int count = call.Count();
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      values[k] = call.IsMissing(i) ? &scratch[k] : &call.ScalarRef(i, scratch[k]);
    }
    return element({values.data(), static_cast<std::size_t>(count)});
  };
  FunctionEntry entry = Entry(name, min_args, max_args, {}, std::move(impl), false);
  // The row keeps the plain element function beside the wrapped `impl`.
  entry.element = element;
  registry.Add(std::move(entry));
}

std::optional<Value> CollectNumbersOf(FunctionCall& call, const Operand& op,
                                      std::vector<double>& out) {
  std::optional<Value> error;
  // The walk stops at the first error by returning false. Numbers appended before that error stay
  // in `out`.
  call.ForEachValue(op, [&](const Value& v, bool) {
    if (v.IsError()) {
      error = v;
      return false;
    }
    if (v.IsNumber()) out.push_back(v.number());
    return true;
  });
  return error;
}

std::optional<Value> CollectNumbers(FunctionCall& call, int first, std::vector<double>& out,
                                    int last) {
  // A negative `last` means through the final argument; otherwise `last` is inclusive and clipped
  // to Count(). With Count() 5 and first 1: last 2 gives end 3 (arguments 1 and 2), and last 10
  // gives end 5.
  int end = last < 0 ? call.Count() : std::min(last + 1, call.Count());
  for (int i = first; i < end; ++i) {
    if (call.IsMissing(i)) {
      // A missing argument counts as 0, so SUM(1,) collects 1 and 0.
      out.push_back(0);
      continue;
    }
    const Operand& op = call.Arg(i);
    if (const Value* v = std::get_if<Value>(&op)) {
      // A value given directly that is empty adds nothing. Any other value is converted, and a
      // failed conversion is returned at once.
      if (v->IsEmpty()) continue;
      Value n = CoerceToNumber(*v);
      if (n.IsError()) return n;
      out.push_back(n.number());
      continue;
    }
    // References and arrays add only the numbers they hold, with no conversion of texts.
    if (auto e = CollectNumbersOf(call, op, out)) return e;
  }
  return std::nullopt;
}

IntArg IntegerArg(FunctionCall& call, int i, long long missing) {
  IntArg r;
  if (call.IsMissing(i)) {
    r.value = missing;
    return r;
  }
  Value scratch;
  // The result holds values only, so it does not depend on `scratch` after return.
  return IntegerOf(call.ScalarRef(i, scratch));
}

IntArg IntegerOf(const Value& v) {
  IntArg r;
  double x = 0;
  // On failure CoerceToNumber has filled r.error, which the caller sees through ok().
  if (!CoerceToNumber(v, x, r.error)) return r;
  // Truncation goes toward zero: 2.9 becomes 2 and -2.7 becomes -2.
  x = std::trunc(x);
  // Every accepted value stays below 2^53 (about 9.007e15), so the double is exactly an integer
  // and fits a long long. Larger magnitudes are #NUM!.
  if (std::fabs(x) > 9e15) {
    r.error = Value::Error(ErrorCode::kNum);
    return r;
  }
  r.value = static_cast<long long>(x);
  return r;
}

bool AddInNumber(const Value& v, double& number, Value& error) {
  if (v.IsBoolean()) {
    // Logicals are rejected before the usual conversion, which would take TRUE as 1.
    error = ErrorResult(ErrorCode::kValue);
    return false;
  }
  return CoerceToNumber(v, number, error);
}

// ---- Criterion ----

Criterion::Criterion(const Value& criterion) {
  // A number, logical, error or empty criterion is used as it stands, with the default "=".
  if (!criterion.IsText()) {
    operand_ = criterion;
    return;
  }
  std::string_view s = criterion.text();
  // Two-character operators are tested first, so "<=5" is read as kLe with 5, not as kLt with
  // "=5".
  if (s.rfind("<=", 0) == 0)
    op_ = Op::kLe, s.remove_prefix(2);
  else if (s.rfind(">=", 0) == 0)
    op_ = Op::kGe, s.remove_prefix(2);
  else if (s.rfind("<>", 0) == 0)
    op_ = Op::kNe, s.remove_prefix(2);
  else if (s.rfind("<", 0) == 0)
    op_ = Op::kLt, s.remove_prefix(1);
  else if (s.rfind(">", 0) == 0)
    op_ = Op::kGt, s.remove_prefix(1);
  else if (s.rfind("=", 0) == 0)
    op_ = Op::kEq, s.remove_prefix(1);
  // The rest after the operator is read, in order, as a number, a logical, an error text, or else
  // plain text. For example ">=10" gives kGe with 10, "<>x" gives kNe with "x", and "=" alone
  // gives kEq with empty text.
  if (auto n = ParseTypedNumber(s)) {
    operand_ = Value::Number(n->number);
  } else if (platform::EqualsNoCase(s, "TRUE") || platform::EqualsNoCase(s, "FALSE")) {
    operand_ = Value::Boolean(platform::EqualsNoCase(s, "TRUE"));
  } else if (auto e = ParseErrorText(s)) {
    operand_ = Value::Error(*e);
  } else {
    operand_ = Value::Text(std::string(s));
    // Wildcards apply only to "=" and "<>", so "<a*" compares the text literally. The pattern is
    // built once, reading malformed UTF-8 bytes as Latin-1.
    if ((op_ == Op::kEq || op_ == Op::kNe) && IsWildcardPattern(s))
      pattern_.emplace(platform::DecodeUtf8(s, platform::MalformedUtf8::kLatin1));
  }
}

bool Criterion::Matches(const Value& cell) const {
  // "=" and "<>" with nothing after them test for empty cells.
  if (operand_.IsText() && operand_.text().empty()) {
    if (op_ == Op::kEq) return cell.IsEmpty() || (cell.IsText() && cell.text().empty());
    if (op_ == Op::kNe) return !(cell.IsEmpty() || (cell.IsText() && cell.text().empty()));
  }
  // Apart from the empty-text case above, an empty cell matches only "<>": criterion 0 does not
  // match it, and "<>5" does.
  if (cell.IsEmpty()) return op_ == Op::kNe;
  bool same_kind;
  int c = 0;
  if (operand_.IsNumber()) {
    Value n = cell;
    // This happens only for "=": text "1" matches 1, but ">0" does not match text "5", because
    // that cell stays text and so is of another kind.
    if (cell.IsText() && op_ == Op::kEq) {
      // A text cell that reads as the number matches it ("1" counts for 1).
      auto parsed = ParseTypedNumber(cell.text());
      if (parsed) n = Value::Number(parsed->number);
    }
    same_kind = n.IsNumber();
    if (same_kind) c = CompareValues(n, operand_);
  } else if (operand_.IsText()) {
    same_kind = cell.IsText();
    if (same_kind) {
      // A pattern's result is returned directly, bypassing the switch, and "<>" inverts it.
      if (pattern_) {
        bool m =
            pattern_->Matches(platform::DecodeUtf8(cell.text(), platform::MalformedUtf8::kLatin1));
        return op_ == Op::kEq ? m : !m;
      }
      // Texts order without case, so "<b" matches "A".
      c = platform::CompareNoCase(cell.text(), operand_.text());
    }
  } else {
    same_kind = cell.type() == operand_.type();
    // Logicals compare by value. Errors compare only by code, giving 0 when the codes are equal
    // and 1 otherwise.
    if (same_kind)
      c = operand_.IsError() ? (cell.error() == operand_.error() ? 0 : 1)
                             : CompareValues(cell, operand_);
  }
  // A cell of another kind than the operand matches only "<>".
  if (!same_kind) return op_ == Op::kNe;
  switch (op_) {
    case Op::kEq:
      return c == 0;
    case Op::kNe:
      return c != 0;
    case Op::kLt:
      return c < 0;
    case Op::kLe:
      return c <= 0;
    case Op::kGt:
      return c > 0;
    case Op::kGe:
      return c >= 0;
  }
  // Reached only for an op_ outside the listed enumerators.
  return false;
}

// ---- Grid ----

std::optional<Grid> Grid::From(FunctionCall& call, const Operand& op) {
  Grid g;
  // The Grid keeps a pointer to the call, so it must not outlive that call.
  g.call_ = &call;
  if (const Reference* ref = std::get_if<Reference>(&op)) {
    if (ref->areas.size() != 1) return std::nullopt;
    g.has_area_ = true;
    g.area_ = ref->areas[0];
    // An area of more than one row is cut by TrimToUsed; a single-row area is kept whole. The
    // grid's rows and columns are read after the cut.
    if (g.area_.Rows() > 1) g.area_ = call.TrimToUsed(g.area_);
    g.rows_ = g.area_.Rows();
    g.columns_ = g.area_.Columns();
    return g;
  }
  if (const ArrayValue* a = std::get_if<ArrayValue>(&op)) {
    g.array_ = *a;
  } else {
    // A single value becomes a 1x1 array.
    g.array_ = ArrayValue{1, 1, {std::get<Value>(op)}};
  }
  g.rows_ = g.array_.rows;
  g.columns_ = g.array_.columns;
  return g;
}

Value Grid::At(int row, int col) const {
  // Row and column are relative to the top-left corner. Area cells are read from the sheet on each
  // call, while an array was copied once in From.
  if (has_area_) return call_->CellValue(area_.sheet, area_.row0 + row, area_.col0 + col);
  return array_.At(row, col);
}

// ---- Lookup comparisons ----

LookupKey::LookupKey(const Value& lookup, bool wildcards) : lookup_(lookup) {
  // A pattern is built only when the lookup allows wildcards and the text holds them.
  if (wildcards && lookup.IsText() && IsWildcardPattern(lookup.text()))
    pattern_.emplace(platform::DecodeUtf8(lookup.text(), platform::MalformedUtf8::kLatin1));
}

bool LookupKey::Matches(const Value& cell) const {
  // Values of different kinds never match, so the number 1 does not match the text "1".
  if (lookup_.type() != cell.type()) return false;
  if (lookup_.IsText()) {
    if (pattern_)
      return pattern_->Matches(platform::DecodeUtf8(cell.text(), platform::MalformedUtf8::kLatin1));
    return platform::EqualsNoCase(lookup_.text(), cell.text());
  }
  if (lookup_.IsError()) return lookup_.error() == cell.error();
  return CompareValues(lookup_, cell) == 0;
}

std::optional<int> LookupCompare(const Value& cell, const Value& lookup) {
  // An error cell gives nullopt even when the lookup value is the same error.
  if (cell.type() != lookup.type() || cell.IsError()) return std::nullopt;
  return CompareValues(cell, lookup);
}

}  // namespace office::excel
