// CalcEngine: what one running spreadsheet application shares among its workbooks: the function
// table (built-ins plus add-ins), the random generator, the clock, the calculation mode and
// MaxChange. Each application instance has its own; nothing of it is global.
#pragma once

#include <cstdint>
#include <functional>

#include "office/excel/calc/function_registry.h"
#include "office/excel/calc/random_source.h"

namespace office::excel {

// Calculation modes, numbered as the object model numbers them.
enum class CalculationMode { kAutomatic = -4105, kManual = -4135, kSemiautomatic = 2 };

class CalcEngine {
 public:
  // An engine with the built-in functions, a clock-seeded generator, the system clock and
  // automatic calculation.
  CalcEngine();

  FunctionRegistry& Functions() { return functions_; }
  const FunctionRegistry& Functions() const { return functions_; }
  RandomSource& Random() { return random_; }
  // Whether the function table is other than the built-ins (an add-in's functions may do more
  // than give a value, so when they run matters).
  bool HasAddInFunctions() const { return functions_.Changes() != builtin_changes_; }

  // The current date and time as a serial (local time), from the engine's clock.
  double NowSerial() const { return clock_(); }
  // Replaces the clock (tests fix the time with it).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  CalculationMode Calculation() const { return calculation_; }
  void SetCalculation(CalculationMode mode) { calculation_ = mode; }
  // Largest change between iterations of an iterative calculation; kept for the object model.
  double MaxChange() const { return max_change_; }
  void SetMaxChange(double value) { max_change_ = value; }

 private:
  FunctionRegistry functions_;
  std::size_t builtin_changes_ = 0;
  RandomSource random_;
  std::function<double()> clock_;
  CalculationMode calculation_ = CalculationMode::kAutomatic;
  double max_change_ = 0.001;
};

// The system's local date and time as a serial.
double SystemNowSerial();

}  // namespace office::excel
