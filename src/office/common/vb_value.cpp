/*
 * Implements the Variant operations: ordering and equality, conversion to text, Val's number
 * reading, numeric tests, VarType and half-even rounding. CStr and RoundHalfEven both start from
 * ToDecimal, which turns a double into its 15 significant decimal digits and exponent through
 * printf's %e. Both therefore treat a value by its decimal form rather than its binary one.
 */
#include "office/common/vb_value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "office/common/vb_date.h"
#include "platform/error.h"

namespace office::vb {
namespace {

constexpr int kSignificantDigits = 15;

// A finite, non-zero number as its 15 significant decimal digits (trailing zeros dropped) and
// the decimal exponent of the first one: 1234.5 is "12345" and 3.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// %.14e prints one digit, a point, 14 more and the exponent, e.g. 1234.5 as 1.23450000000000e+03.
// Dropping the point and the trailing zeros leaves "12345" with exponent 3.
Decimal ToDecimal(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, x);
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Dates give their serial and booleans -1 or 0, the latter written into the caller's
// boolean_number, which must outlive the returned pointer; text and Empty give null.
const double* AsNumber(const Variant& v, double& boolean_number) {
  if (const double* n = std::get_if<double>(&v)) return n;
  if (const Date* d = std::get_if<Date>(&v)) return &d->serial;
  if (const bool* b = std::get_if<bool>(&v)) {
    boolean_number = *b ? -1 : 0;
    return &boolean_number;
  }
  return nullptr;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// Error values throw Type mismatch. Empty takes the other side's kind, so Empty equals both 0 and
// "". Numbers compare by value and text by bytes, so it is case-sensitive. Any number is less than
// any text, so Compare(True, 0) and Compare(5, "abc") are both -1.
int Compare(const Variant& a, const Variant& b) {
  if (std::holds_alternative<ErrorValue>(a) || std::holds_alternative<ErrorValue>(b))
    throw office::Error(office::err::kTypeMismatch, "Type mismatch");
  const bool a_empty = std::holds_alternative<std::monostate>(a);
  const bool b_empty = std::holds_alternative<std::monostate>(b);
  if (a_empty && b_empty) return 0;
  double a_bool = 0, b_bool = 0;
  const double* an = AsNumber(a, a_bool);
  const double* bn = AsNumber(b, b_bool);
  const std::string* as = std::get_if<std::string>(&a);
  const std::string* bs = std::get_if<std::string>(&b);
  // The statics give the substituted Empty values an address that stays valid for the pointers.
  static const double kZero = 0;
  static const std::string kNoText;
  // Empty takes the other side's kind.
  if (a_empty) {
    if (bn)
      an = &kZero;
    else
      as = &kNoText;
  }
  if (b_empty) {
    if (an)
      bn = &kZero;
    else
      bs = &kNoText;
  }
  if (an && bn) return *an < *bn ? -1 : *an > *bn ? 1 : 0;
  if (as && bs) {
    const int c = as->compare(*bs);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return an ? -1 : 1;  // a number is less than a text
}

bool Equal(const Variant& a, const Variant& b) {
  return Compare(a, b) == 0;
}

// Uses fixed notation when the number shows within 15 digits, and otherwise scientific notation
// with at least two exponent digits. So 1234.5 is "1234.5", 100 is "100", 0.001 is "0.001", 1e15
// is "1E+15" and 1.5e-20 is "1.5E-20".
std::string CStr(double number) {
  if (number == 0) return "0";
  if (!std::isfinite(number))
    return std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity";
  const Decimal d = ToDecimal(number);
  const int count = static_cast<int>(d.digits.size());
  std::string out = d.negative ? "-" : "";
  const bool fits = d.exponent < kSignificantDigits &&
                    (d.exponent >= 0 || -d.exponent - 1 + count <= kSignificantDigits);
  if (!fits) {
    out += d.digits.substr(0, 1);
    if (count > 1) out += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
  }
  if (d.exponent < 0) return out + "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (count <= d.exponent + 1) return out + d.digits + std::string(d.exponent + 1 - count, '0');
  return out + d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string CStr(const Variant& value) {
  if (const double* n = std::get_if<double>(&value)) return CStr(*n);
  if (const Date* d = std::get_if<Date>(&value)) return DateText(*d);
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (const ErrorValue* e = std::get_if<ErrorValue>(&value))
    return "Error " + std::to_string(e->number);
  return "";
}

// Spaces, tabs and newlines are dropped anywhere first, so "1 2 3" reads as 123. Then it takes a
// sign, digits, a fraction and an exponent marked E or D, rewritten as e for strtod. A marker
// without digits is ignored ("12e" is 12), and text with no digits is 0.
double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool digits = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
    number += s[i];
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
      number += s[i];
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    const std::size_t first = j;
    for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) exponent += s[j];
    if (j > first) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A result too large for a double, such as "1e999", throws Overflow.
  if (!std::isfinite(value)) throw office::Error(office::err::kOverflow, "Overflow");
  return value;
}

// Only spaces and tabs are trimmed at the ends. Commas pass only between digits, so "1,234" passes
// while ",1" and "1," fail. An exponent marker needs digits, and nothing may follow the number.
bool IsNumericText(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits = true;
    } else if (!(s[i] == ',' && digits && i + 1 < s.size() &&
                 std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) digits = true;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == first) return false;
  }
  return i == s.size();
}

// Numbers, booleans and Empty count as numeric, while error values and dates do not.
bool IsNumeric(const Variant& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return IsNumericText(*s);
  return !std::holds_alternative<ErrorValue>(value) && !std::holds_alternative<Date>(value);
}

// The table is indexed by the alternative's index, so its entries must follow the order of
// Variant's alternatives; the static_assert only ties the counts together.
int VarType(const Variant& value) {
  static constexpr int kTypes[] = {vbEmpty, vbDouble, vbString, vbBoolean, vbError, vbDate};
  static_assert(std::variant_size_v<Variant> == std::size(kTypes));
  return kTypes[value.index()];
}

// Rounds the 15-digit decimal form. Rounding 2.675 to 2 places gives digits "2675", head "267" and
// rest "5" with nothing after. Since 7 is odd it rounds up, giving 268e-2 = 2.68.
double RoundHalfEven(double number, int digits) {
  if (digits < 0)
    throw office::Error(office::err::kInvalidCall, "Invalid procedure call or argument");
  if (number == 0 || !std::isfinite(number)) return number;
  Decimal d = ToDecimal(number);
  // The digits kept: those down to the 10^-digits place.
  const int kept = d.exponent + 1 + digits;
  if (kept >= static_cast<int>(d.digits.size())) return number;
  // Here the rounding place lies above the first digit, so the value rounds to a signed zero;
  // 0.004 to 1 place has kept -1.
  if (kept < 0) return d.negative ? -0.0 : 0.0;
  const std::string rest = d.digits.substr(static_cast<std::size_t>(kept));
  std::string head = d.digits.substr(0, static_cast<std::size_t>(kept));
  bool up =
      rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  // An exact half goes to even, and an empty head counts as even, so 0.05 to 1 place gives 0.
  if (rest[0] == '5' && !up) up = !head.empty() && (head.back() - '0') % 2 == 1;
  // The kept digits as a whole number, times ten to the power of the last kept place.
  const double whole = (head.empty() ? 0 : std::strtod(head.c_str(), nullptr)) + (up ? 1 : 0);
  char buf[48];
  // Printing "whole e -digits" and reading it back gives the double nearest that decimal, not
  // whole times a binary power of ten.
  std::snprintf(buf, sizeof buf, "%.0fe%d", whole, -digits);
  const double rounded = std::strtod(buf, nullptr);
  return d.negative ? -rounded : rounded;
}

}  // namespace office::vb
