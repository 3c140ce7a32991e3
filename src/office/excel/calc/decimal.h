// Decimal: a number as the worksheet sees it, its 15 significant decimal digits, with rounding half
// away from zero on those digits, so that 2.675 rounds to 2.68 as the worksheet shows and rounds
// it. Also the text of numbers in files, the shortest that reads back the same double.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
  // The nearest double (infinite beyond the largest one).
  double ToDouble() const;
  // The digits before the point ("0" when none) and exactly `decimals` digits after it (the value
  // must already be rounded to at most that many places).
  std::string IntegerDigits() const;
  std::string FractionDigits(int decimals) const;
  // The exponent of the first significant digit (2.675: 0; 0.01: -2); 0 for zero.
  int Exponent() const { return point - 1; }
};

// What rounding does with the digits it cuts.
enum class Rounding {
  kHalfAwayFromZero,  // a cut 5 or more rounds away from zero (ROUND)
  kTowardZero,        // cut digits are dropped (ROUNDDOWN, TRUNC)
  kAwayFromZero,      // any cut digit but 0 rounds away from zero (ROUNDUP)
};

// x to `decimals` places after the point (negative: before it) on its 15 significant digits, the
// same as Decimal's digits rounded and read back but computed on integers. Non-finite x is
// returned unchanged; a result beyond the largest double is infinite, a zero one is +0.
double RoundDecimal(double x, int decimals, Rounding how);
// The worksheet's rounding: RoundDecimal half away from zero.
double RoundHalfAway(double x, int decimals);

// The text a file carries for n: the fewest of 15, 16 or 17 significant digits that read back as
// exactly n, laid out as printf's %g lays them out ("0.1", "1e+20", "1.5e-05").
std::string RoundTripText(double n);

// Appends a whole number's decimal digits, with "-" before a negative one.
void AppendIntegerText(std::string& out, long long n);
// Whether n is a number other than zero, whole and below 10^15 in size: its text, both
// RoundTripText's and the worksheet's own, is then its plain digits, AppendIntegerText's.
bool IsPlainWholeNumber(double n);

// The number the whole text spells, read as strtod reads it in the C locale: correctly rounded,
// infinite beyond the largest double. nullopt when any of the text is no part of a number.
std::optional<double> ReadNumberText(std::string_view text);

}  // namespace office::excel
