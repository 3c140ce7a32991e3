/*
 * Defines the corvane add-in's single function, ROUNDSIG, in the table kFunctions. Registration
 * and removal both walk that table, so they stay matched. SyncCorvaneFunctions keeps the engine's
 * function table in line with the add-in's installed flag.
 */
#include "office/excel/object_model/corvane_add_in.h"

#include <cmath>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/function_call.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::excel {
namespace {

Operand RoundSignificant(FunctionCall& call) {
  const Value x = call.Number(0);
  if (x.IsError()) return x;
  const Value d = call.Number(1);
  if (d.IsError()) return d;
  const double digits = std::trunc(d.number());
  // Digits are truncated, so 2.9 gives 2. Infinite or NaN input, or fewer than one digit, gives
  // #NUM!.
  if (!std::isfinite(x.number()) || digits < 1) return ErrorResult(ErrorCode::kNum);
  // Zero is answered early because log10(0) has no finite magnitude.
  if (x.number() == 0) return NumberResult(0);
  // The decimals that keep `digits` significant ones: 3 digits of 1234.5 are 0 decimals short of
  // the hundreds, of 0.012345 five decimals.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x.number()))));
  // The cap at 400 keeps the int cast in range. Example: 0.012345 to 3 digits has magnitude -2, so
  // 4 decimals and 0.0123; 1234.5 has magnitude 3, so -1 decimals.
  const int decimals = static_cast<int>(std::min(digits, 400.0)) - 1 - magnitude;
  return NumberResult(Decimal::FromDouble(x.number()).Rounded(decimals).ToDouble());
}

struct AddInFunction {
  std::string_view name;
  int min_args;
  int max_args;
  Operand (*impl)(FunctionCall&);
};

constexpr AddInFunction kFunctions[] = {
    {"ROUNDSIG", 2, 2, &RoundSignificant},
};

}  // namespace

void RegisterCorvaneFunctions(FunctionRegistry& registry) {
  for (const AddInFunction& f : kFunctions) {
    registry.Add({std::string(f.name), f.min_args, f.max_args, false, false, f.impl});
  }
}

void UnregisterCorvaneFunctions(FunctionRegistry& registry) {
  for (const AddInFunction& f : kFunctions) registry.Remove(f.name);
}

void SyncCorvaneFunctions(ApplicationState& app) {
  const auto index = app.add_ins.Find(kCorvaneAddInTitle);
  // Can follow every change to the list, because a repeated registration replaces the entry under
  // the same upper-cased name.
  if (index && app.add_ins.Entries()[*index].installed) {
    RegisterCorvaneFunctions(app.engine.Functions());
  } else {
    UnregisterCorvaneFunctions(app.engine.Functions());
  }
}

}  // namespace office::excel
