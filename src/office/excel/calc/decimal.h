// Decimal: a number as the worksheet sees it, its 15 significant decimal digits, with rounding half
// away from zero on those digits, so that 2.675 rounds to 2.68 as the worksheet shows and rounds
// it.
#pragma once

#include <string>

namespace office::excel {

struct Decimal {
  bool negative = false;
  // Significant digits without leading or trailing zeros; empty for zero.
  std::string digits;
  // Position of the decimal point: the value is 0.<digits> x 10^point (2.675: "2675", point 1).
  int point = 0;

  // The number's 15 significant digits (binary noise beyond them is dropped). Needs a finite n.
  static Decimal FromDouble(double n);
  bool IsZero() const { return digits.empty(); }
  // Rounded to `decimals` places after the point (negative: before it), half away from zero.
  Decimal Rounded(int decimals) const;
  // Cut to `decimals` places (towards zero), or away from zero when `up` and any digit is cut.
  Decimal Truncated(int decimals, bool up) const;
  double ToDouble() const;
  // The digits before the point ("0" when none) and exactly `decimals` digits after it (the value
  // must already be rounded to at most that many places).
  std::string IntegerDigits() const;
  std::string FractionDigits(int decimals) const;
  // The exponent of the first significant digit (2.675: 0; 0.01: -2); 0 for zero.
  int Exponent() const { return point - 1; }
};

// The worksheet's rounding: x to `decimals` places, half away from zero, on its 15 significant
// digits. Non-finite x is returned unchanged.
double RoundHalfAway(double x, int decimals);

}  // namespace office::excel
