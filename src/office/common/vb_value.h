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

// A Date: days since 12/30/1899, the time of day as the fraction (the worksheet's serial for
// dates from 3/1/1900 on).
struct Date {
  double serial = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

// A Variant: Empty, a Double, a String, a Boolean, an Error or a Date.
using Variant = std::variant<std::monostate, double, std::string, bool, ErrorValue, Date>;

// VarType's numbers for the kinds a Variant holds.
inline constexpr int vbEmpty = 0;
inline constexpr int vbDouble = 5;
inline constexpr int vbDate = 7;
inline constexpr int vbString = 8;
inline constexpr int vbError = 10;
inline constexpr int vbBoolean = 11;
int VarType(const Variant& value);

// Compares two values by kind, as = and < do on Variants: numbers and dates (True as -1, False as
// 0) by value; texts exactly, character codes in order (case counts); a number is less than any
// text and never equal to one; Empty is 0 against a number, "" against a text, and equal to Empty.
// Returns -1, 0 or 1. Throws office::Error 13 when either side is an Error.
int Compare(const Variant& a, const Variant& b);
// Compare(a, b) == 0.
bool Equal(const Variant& a, const Variant& b);

// The value as text: "" for Empty, "True" or "False", "Error 2007", a date as the short date
// with the time when it has one ("1/15/2026", "1/15/2026 1:30:00 PM", a time alone "1:30:00 PM"),
// and a number with up to 15 significant digits, in scientific notation ("1E+15",
// "1.42857142857143E-04") when plain digits would need more.
std::string CStr(const Variant& value);
std::string CStr(double number);

// The number a text begins with, else 0: blanks, tabs and line feeds anywhere are passed over; a
// sign, digits, one decimal point and an exponent (E or D) are read up to the first other
// character. Throws office::Error 6 when the number is too large for a Double.
double Val(std::string_view text);

// Whether the value reads as a number: Empty, numbers and Booleans do, a text as IsNumericText
// says; errors and dates do not.
bool IsNumeric(const Variant& value);

// Whether the value is a date, or a text that reads as one: month/day/year ("1/15/2026",
// "1-15-26", two-digit years 00-29 in the 2000s), year-month-day ("2026-01-15"), a month's name
// ("Jan 15, 2026", "15 January 2026"), each with an optional time ("13:30", "1:30:00 PM"), or a
// time alone.
bool IsDate(const Variant& value);
// The value as a Date: a date as it is, a number or Empty as that serial, a text as IsDate reads
// it. Throws office::Error 13 for a text that is no date, an error or a Boolean.
Date CDate(const Variant& value);
// Whether a text, blanks around it allowed, is a number: a sign, digits (commas between them
// allowed), a decimal point and an exponent (E or D).
bool IsNumericText(std::string_view text);

// A number rounded to `digits` decimals (0 or more), halves to the even neighbour, on its 15
// significant decimal digits (so 2.675 is a half and goes to 2.68); as Round and the whole-number
// conversions (CInt, CLng) round. Throws office::Error 5 for negative digits.
double RoundHalfEven(double number, int digits = 0);

}  // namespace office::vb
