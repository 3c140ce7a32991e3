// Logical and information worksheet functions.
#include "office/excel/calc/builtin_functions.h"

namespace office::excel {

namespace {

Operand If(FunctionCall& call) {
  Value c = call.Scalar(0);
  if (c.IsError()) return c;
  Value b = CoerceToBoolean(c);
  if (b.IsError()) return b;
  int branch = b.boolean() ? 1 : 2;
  if (branch >= call.Count()) return Value::Boolean(b.boolean());
  if (call.IsMissing(branch)) return Value::Number(0);
  return call.Arg(branch);
}

// AND and OR: the logicals of the arguments; texts and empty cells in references are passed over.
Operand Logical(FunctionCall& call, bool is_and) {
  bool any = false;
  bool result = is_and;
  std::optional<Value> error;
  for (int i = 0; i < call.Count(); ++i) {
    if (call.IsMissing(i)) continue;
    const Operand& op = call.Arg(i);
    if (const Value* v = std::get_if<Value>(&op)) {
      Value b = CoerceToBoolean(*v);
      if (b.IsError()) return b;
      any = true;
      result = is_and ? (result && b.boolean()) : (result || b.boolean());
      continue;
    }
    call.ForEachValue(op, [&](const Value& v, bool) {
      if (v.IsError()) {
        error = v;
        return false;
      }
      if (v.IsNumber() || v.IsBoolean()) {
        bool b = v.IsNumber() ? v.number() != 0 : v.boolean();
        any = true;
        result = is_and ? (result && b) : (result || b);
      }
      return true;
    });
    if (error) return *error;
  }
  if (!any) return ErrorResult(ErrorCode::kValue);
  return Value::Boolean(result);
}

// IFERROR and IFNA: the first argument, unless it is an error (#N/A alone for IFNA); then the
// second, evaluated only then (0 when it is left out).
Operand Fallback(FunctionCall& call, bool only_na) {
  Value v = call.Scalar(0);
  if (!v.IsError() || (only_na && v.error() != ErrorCode::kNA)) return v;
  if (call.IsMissing(1)) return Value::Number(0);
  return call.Scalar(1);
}

// IFS: the result after the first test that holds (#N/A when none does); only that result is
// evaluated. Tests convert as IF's condition does.
Operand Ifs(FunctionCall& call) {
  if (call.Count() % 2 != 0) return ErrorResult(ErrorCode::kValue);
  for (int i = 0; i < call.Count(); i += 2) {
    const Value test = call.Scalar(i);
    if (test.IsError()) return test;
    const Value holds = CoerceToBoolean(test);
    if (holds.IsError()) return holds;
    if (!holds.boolean()) continue;
    if (call.IsMissing(i + 1)) return Value::Number(0);
    return call.Arg(i + 1);
  }
  return ErrorResult(ErrorCode::kNA);
}

// SWITCH: the result paired with the first value equal to the expression (as "=" compares), else
// the default after the last pair, else #N/A; only the result taken is evaluated.
Operand Switch(FunctionCall& call) {
  const Value expression = call.Scalar(0);
  if (expression.IsError()) return expression;
  const bool has_default = call.Count() % 2 == 0;
  const int pairs_end = has_default ? call.Count() - 1 : call.Count();
  for (int i = 1; i + 1 < pairs_end; i += 2) {
    const Value value = call.Scalar(i);
    if (value.IsError()) return value;
    if (CompareValues(expression, value) != 0) continue;
    if (call.IsMissing(i + 1)) return Value::Number(0);
    return call.Arg(i + 1);
  }
  if (!has_default) return ErrorResult(ErrorCode::kNA);
  if (call.IsMissing(pairs_end)) return Value::Number(0);
  return call.Arg(pairs_end);
}

// N: a number as it is (a date as its serial), TRUE as 1, an error as itself, anything else 0.
Value NumberOf(std::span<const Value* const> arguments) {
  const Value& v = *arguments[0];
  if (v.IsNumber()) return v.Plain();
  if (v.IsBoolean()) return Value::Number(v.boolean() ? 1 : 0);
  if (v.IsError()) return v;
  return Value::Number(0);
}

// ERROR.TYPE: the number of an error value (1 for #NULL! to 7 for #N/A); #N/A for anything else.
Value ErrorType(std::span<const Value* const> arguments) {
  const Value& v = *arguments[0];
  if (!v.IsError()) return ErrorResult(ErrorCode::kNA);
  return Value::Number(static_cast<int>(v.error()));
}

template <class F>
FunctionImpl Is(F test) {
  return [test](FunctionCall& call) -> Operand { return Value::Boolean(test(call.Scalar(0))); };
}

}  // namespace

void RegisterLogicalFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  AddFunction(r, "IF", 1, 3, {kValue, kBranch}, If);
  AddFunction(r, "AND", 1, kManyArgs, {kRange}, [](FunctionCall& c) { return Logical(c, true); });
  AddFunction(r, "OR", 1, kManyArgs, {kRange}, [](FunctionCall& c) { return Logical(c, false); });
  AddFunction(r, "NOT", 1, 1, [](FunctionCall& call) -> Operand {
    Value b = call.Boolean(0);
    if (b.IsError()) return b;
    return Value::Boolean(!b.boolean());
  });
  AddFunction(r, "IFERROR", 2, 2, {kValue, kBranch},
              [](FunctionCall& c) { return Fallback(c, false); });
  AddFunction(r, "IFNA", 2, 2, {kValue, kBranch},
              [](FunctionCall& c) { return Fallback(c, true); });
  AddFunction(r, "ISERROR", 1, 1, Is([](const Value& v) { return v.IsError(); }));
  AddFunction(r, "ISERR", 1, 1,
              Is([](const Value& v) { return v.IsError() && v.error() != ErrorCode::kNA; }));
  AddFunction(r, "ISNA", 1, 1,
              Is([](const Value& v) { return v.IsError() && v.error() == ErrorCode::kNA; }));
  AddFunction(r, "ISNUMBER", 1, 1, Is([](const Value& v) { return v.IsNumber(); }));
  AddFunction(r, "ISTEXT", 1, 1, Is([](const Value& v) { return v.IsText(); }));
  AddFunction(r, "ISBLANK", 1, 1, Is([](const Value& v) { return v.IsEmpty(); }));
  AddRepeatingFunction(r, "IFS", 2, 254, {kValue, kBranch}, 2, Ifs);
  AddRepeatingFunction(r, "SWITCH", 3, 254, {kValue, kValue, kBranch}, 2, Switch);
  AddElementFunction(r, "N", 1, 1, NumberOf);
  AddElementFunction(r, "ERROR.TYPE", 1, 1, ErrorType);
  AddFunction(r, "NA", 0, 0, [](FunctionCall&) -> Operand { return ErrorResult(ErrorCode::kNA); });
  AddFunction(r, "TRUE", 0, 0, [](FunctionCall&) -> Operand { return Value::Boolean(true); });
  AddFunction(r, "FALSE", 0, 0, [](FunctionCall&) -> Operand { return Value::Boolean(false); });
}

}  // namespace office::excel
