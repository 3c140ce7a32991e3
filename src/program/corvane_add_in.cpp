#include "program/corvane_add_in.h"

#include <algorithm>
#include <cmath>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/function_call.h"

namespace program {
namespace {

using namespace office::excel;

Operand RoundSignificant(FunctionCall& call) {
  const Value x = call.Number(0);
  if (x.IsError()) return x;
  const Value d = call.Number(1);
  if (d.IsError()) return d;
  const double digits = std::trunc(d.number());
  if (!std::isfinite(x.number()) || digits < 1) return ErrorResult(ErrorCode::kNum);
  if (x.number() == 0) return NumberResult(0);
  // The decimals that keep `digits` significant ones: 3 digits of 1234.5 are 0 decimals short of
  // the hundreds, of 0.012345 five decimals.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x.number()))));
  const int decimals = static_cast<int>(std::min(digits, 400.0)) - 1 - magnitude;
  return NumberResult(RoundHalfAway(x.number(), decimals));
}

}  // namespace

office::excel::AddInDefinition CorvaneAddIn() {
  return {std::string(kCorvaneAddInTitle),
          std::string(kCorvaneAddInFile),
          {{"ROUNDSIG", 2, 2, false, {}, &RoundSignificant}}};
}

}  // namespace program
