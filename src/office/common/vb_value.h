// Visual Basic values as the program's procedures hold them: what a cell gives (empty, a number,
// a text, a logical, an error value), compared and converted as the language does.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace office::vb {

// An error value read from a cell (CVErr), by its number: 2007 for #DIV/0!.
struct ErrorValue {
  int number = 0;
  friend bool operator==(const ErrorValue&, const ErrorValue&) = default;
};

// A Variant: Empty, a Double, a String, a Boolean or an Error.
using Variant = std::variant<std::monostate, double, std::string, bool, ErrorValue>;

// Compares two values by kind, as = and < do on Variants: numbers (True as -1, False as 0) by
// value; texts exactly, character codes in order (case counts); a number is less than any text
// and never equal to one; Empty is 0 against a number, "" against a text, and equal to Empty.
// Returns -1, 0 or 1. Throws office::Error 13 when either side is an Error.
int Compare(const Variant& a, const Variant& b);
// Compare(a, b) == 0.
bool Equal(const Variant& a, const Variant& b);

// The value as text: "" for Empty, "True" or "False", "Error 2007", and a number with up to 15
// significant digits, in scientific notation ("1E+15", "1.42857142857143E-04") when plain digits
// would need more.
std::string CStr(const Variant& value);
std::string CStr(double number);

// The number a text begins with, else 0: blanks, tabs and line feeds anywhere are passed over; a
// sign, digits, one decimal point and an exponent (E or D) are read up to the first other
// character. Throws office::Error 6 when the number is too large for a Double.
double Val(std::string_view text);

// Whether the value reads as a number: Empty, numbers and Booleans do, a text as IsNumericText
// says; errors do not.
bool IsNumeric(const Variant& value);
// Whether a text, blanks around it allowed, is a number: a sign, digits (commas between them
// allowed), a decimal point and an exponent (E or D).
bool IsNumericText(std::string_view text);

// A number rounded to `digits` decimals (0 or more), halves to the even neighbour, on its 15
// significant decimal digits (so 2.675 is a half and goes to 2.68); as Round and the whole-number
// conversions (CInt, CLng) round. Throws office::Error 5 for negative digits.
double RoundHalfEven(double number, int digits = 0);

}  // namespace office::vb
