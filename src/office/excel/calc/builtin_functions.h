// The built-in worksheet functions, registered group by group, and the helpers they share:
// collecting the numbers of arguments, criteria of SUMIF and COUNTIF, and tables of lookups.
#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "office/excel/calc/function_call.h"
#include "office/excel/calc/function_registry.h"
#include "office/excel/calc/wildcards.h"

namespace office::excel {

void RegisterMathFunctions(FunctionRegistry& registry);
void RegisterStatisticalFunctions(FunctionRegistry& registry);
void RegisterConditionalFunctions(FunctionRegistry& registry);
void RegisterAggregateFunctions(FunctionRegistry& registry);
void RegisterLogicalFunctions(FunctionRegistry& registry);
void RegisterInformationFunctions(FunctionRegistry& registry);
void RegisterTextFunctions(FunctionRegistry& registry);
void RegisterLookupFunctions(FunctionRegistry& registry);
void RegisterNewerLookupFunctions(FunctionRegistry& registry);
void RegisterDynamicArrayFunctions(FunctionRegistry& registry);
void RegisterDateFunctions(FunctionRegistry& registry);
void RegisterWorkdayFunctions(FunctionRegistry& registry);
void RegisterFinancialFunctions(FunctionRegistry& registry);

// A number result, #NUM! when it is not finite (overflow, an undefined operation).
inline Value NumberResult(double x) {
  return std::isfinite(x) ? Value::Number(x) : Value::Error(ErrorCode::kNum);
}
inline Value ErrorResult(ErrorCode e) {
  return Value::Error(e);
}

// Adds one row to the table; every argument takes a value unless the kinds of the arguments are
// given (the last kind standing for all that follow).
void AddFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                 FunctionImpl impl, bool is_volatile = false);
void AddFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                 std::initializer_list<ArgKind> arguments, FunctionImpl impl,
                 bool is_volatile = false);
// The same with the last `repeating` kinds standing in turn for all that follow (IFS's pairs of a
// test and a result).
void AddRepeatingFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                          std::initializer_list<ArgKind> arguments, std::size_t repeating,
                          FunctionImpl impl);
// Adds a function that only reads the values of its arguments (each argument takes a value).
void AddElementFunction(FunctionRegistry& registry, const char* name, int min_args, int max_args,
                        ElementImpl element);

// The numbers of arguments first.. as SUM, AVERAGE and MAX read them: numbers in references and
// arrays (their texts, logicals and empty cells passed over); an argument given directly is
// converted (TRUE is 1, "3" is 3, a missing argument 0, other text #VALUE!). The first error
// met is returned instead.
std::optional<Value> CollectNumbers(FunctionCall& call, int first, std::vector<double>& out,
                                    int last = -1);
// The numbers of one operand as a reference or array holds them (no conversion of texts).
std::optional<Value> CollectNumbersOf(FunctionCall& call, const Operand& op,
                                      std::vector<double>& out);

// A number argument of the date functions that came from the analysis add-in (EDATE, EOMONTH,
// NETWORKDAYS, WORKDAY): converted as arithmetic converts it, except that a logical is #VALUE!.
bool AddInNumber(const Value& v, double& number, Value& error);

// Whether an argument converts to an integer-valued number (truncated), else the error.
struct IntArg {
  Value error;
  long long value = 0;
  bool ok() const { return error.IsEmpty(); }
};
IntArg IntegerArg(FunctionCall& call, int i, long long missing = 0);
// The same for a value given directly.
IntArg IntegerOf(const Value& v);

// A criterion of COUNTIF, SUMIF and the other functions of criteria: "=5", ">=10", "<>x", "ab*", a
// number or a logical.
class Criterion {
 public:
  explicit Criterion(const Value& criterion);
  bool Matches(const Value& cell) const;
  // Whether an empty cell matches (then the caller visits empty cells too).
  bool MatchesEmpty() const { return Matches(Value()); }

 private:
  enum class Op { kEq, kNe, kLt, kLe, kGt, kGe } op_ = Op::kEq;
  Value operand_;
  std::optional<WildcardPattern> pattern_;  // for "=" and "<>" with wildcards
};

// A rectangle a lookup reads: a reference's single area (cut to the sheet's used rows) or an array.
class Grid {
 public:
  // nullopt when the operand is neither (or a reference of several areas).
  static std::optional<Grid> From(FunctionCall& call, const Operand& op);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  Value At(int row, int col) const;
  // The reference of the grid when it came from one, else nullptr.
  const Area* AreaOf() const { return has_area_ ? &area_ : nullptr; }

 private:
  FunctionCall* call_ = nullptr;
  bool has_area_ = false;
  Area area_;
  ArrayValue array_;
  int rows_ = 0, columns_ = 0;
};

// The value an exact lookup looks for, compared with cells as the lookups compare: of the same
// kind and equal, texts without case, and a text with wildcards as a pattern when the lookup takes
// them. The pattern is made once for all the cells a lookup reads.
class LookupKey {
 public:
  LookupKey(const Value& lookup, bool wildcards);
  bool Matches(const Value& cell) const;

 private:
  Value lookup_;
  std::optional<WildcardPattern> pattern_;
};

// The ordering used by approximate lookups (-1, 0, 1; nullopt when the kinds differ).
std::optional<int> LookupCompare(const Value& cell, const Value& lookup);

}  // namespace office::excel
