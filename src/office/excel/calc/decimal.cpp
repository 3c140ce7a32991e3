// Decimal digits of doubles, the worksheet's decimal rounding and the text of numbers in files.
// The digits come from the shortest text that reads back as the double (to_chars), which for a
// normal double is also its 15-digit rounding whenever it has 15 digits or fewer; printf's exact
// digits are asked for only where the shortest ones cannot decide.
#include "office/excel/calc/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace office::excel {

namespace {

constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t TenTo(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// A positive number as an integer and a power of ten: digits x 10^exponent.
struct Scaled {
  std::uint64_t digits = 0;
  int exponent = 0;
};

void DropTrailingZeros(Scaled& s) {
  while (s.digits != 0 && s.digits % 10 == 0) {
    s.digits /= 10;
    ++s.exponent;
  }
}

// The digits and exponent of to_chars' scientific text "d.ddde+XX" (at most 19 digits).
struct ScientificText {
  Scaled value;
  int count = 0;  // significant digits written
};
ScientificText ReadScientific(const char* first, const char* last) {
  ScientificText t;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p == '.') continue;
    t.value.digits = t.value.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++t.count;
  }
  int exponent = 0;
  if (p != last) {
    ++p;
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, exponent);
  }
  t.value.exponent = exponent - (t.count - 1);
  return t;
}

// The 15 significant digits of a finite magnitude > 0, as printf's "%.14e" rounds its exact
// binary value (half to even), without trailing zeros.
Scaled FifteenDigits(double magnitude) {
  char buf[40];
  // A subnormal has fewer bits than 15 digits tell apart: its shortest text is no guide.
  bool exact = magnitude < std::numeric_limits<double>::min();
  if (!exact) {
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    ScientificText t = ReadScientific(buf, end);
    if (t.count <= 15) {
      // Within half a unit of the last bit, and so nearer to the double than half a unit of
      // the 15th digit: no other 15-digit number is nearer.
      DropTrailingZeros(t.value);
      return t.value;
    }
    // 16 or 17 digits: they round to 15 as the double itself does, unless the 16th is a 5 that
    // ends them, a halfway point the double may lie on either side of.
    const int cut = t.count - 15;
    const std::uint64_t unit = TenTo(cut);
    const std::uint64_t rest = t.value.digits % unit;
    if (cut == 1 && rest == 5) {
      exact = true;
    } else {
      Scaled s{t.value.digits / unit + (rest * 2 >= unit ? 1 : 0), t.value.exponent + cut};
      DropTrailingZeros(s);
      return s;
    }
  }
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  Scaled s = ReadScientific(buf, end).value;
  DropTrailingZeros(s);
  return s;
}

// The double nearest to digits x 10^exponent (digits > 0): infinite beyond the largest double,
// 0 below the smallest, as strtod reads the same text.
double NearestDouble(Scaled s) {
  // Both factors are exact doubles: one multiplication or division rounds correctly.
  if (s.digits <= (std::uint64_t{1} << 53) && s.exponent >= -22 && s.exponent <= 22) {
    const double d = static_cast<double>(s.digits);
    return s.exponent >= 0 ? d * kPowersOfTen[static_cast<std::size_t>(s.exponent)]
                           : d / kPowersOfTen[static_cast<std::size_t>(-s.exponent)];
  }
  char buf[48];  // at most 20 digits, "e" and an exponent of 11 characters
  char* p = std::to_chars(buf, buf + 20, s.digits).ptr;
  *p++ = 'e';
  p = std::to_chars(p, buf + sizeof buf, s.exponent).ptr;
  double d = 0;
  if (std::from_chars(buf, p, d).ec == std::errc::result_out_of_range)
    return s.exponent > 0 ? HUGE_VAL : 0.0;
  return d;
}

void Normalize(Decimal& d) {
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    d.negative = false;
    return;
  }
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
  std::size_t last = d.digits.find_last_not_of('0');
  d.digits.erase(last + 1);
}

}  // namespace

Decimal Decimal::FromDouble(double n) {
  Decimal d;
  if (n == 0 || !std::isfinite(n)) return d;
  d.negative = n < 0;
  const Scaled s = FifteenDigits(std::fabs(n));
  char buf[24];
  d.digits.assign(buf, std::to_chars(buf, buf + sizeof buf, s.digits).ptr);
  d.point = s.exponent + static_cast<int>(d.digits.size());
  return d;
}

Decimal Decimal::Rounded(int decimals) const {
  Decimal r = *this;
  if (IsZero()) return r;
  long keep = static_cast<long>(point) + decimals;
  if (keep >= static_cast<long>(digits.size())) return r;
  if (keep < 0) return Decimal{};
  bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  r.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') {
      r.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      r.digits.insert(r.digits.begin(), '1');
      ++r.point;
    } else {
      ++r.digits[static_cast<std::size_t>(i)];
    }
  }
  bool neg = r.negative;
  Normalize(r);
  if (!r.IsZero()) r.negative = neg;
  return r;
}

double Decimal::ToDouble() const {
  if (IsZero()) return 0;
  double magnitude = 0;
  if (digits.size() <= 19) {
    Scaled s;
    for (char c : digits) s.digits = s.digits * 10 + static_cast<std::uint64_t>(c - '0');
    s.exponent = point - static_cast<int>(digits.size());
    magnitude = NearestDouble(s);
  } else {
    magnitude = *ReadNumberText("0." + digits + "e" + std::to_string(point));
  }
  return negative ? -magnitude : magnitude;
}

std::string Decimal::IntegerDigits() const {
  if (point <= 0) return "0";
  std::string s = digits.substr(0, std::min<std::size_t>(digits.size(), point));
  s.append(static_cast<std::size_t>(point) - s.size(), '0');
  return s;
}

std::string Decimal::FractionDigits(int decimals) const {
  std::string s;
  for (int i = 0; i < decimals; ++i) {
    long idx = static_cast<long>(point) + i;
    s.push_back(idx >= 0 && idx < static_cast<long>(digits.size())
                    ? digits[static_cast<std::size_t>(idx)]
                    : '0');
  }
  return s;
}

double RoundDecimal(double x, int decimals, Rounding how) {
  if (!std::isfinite(x)) return x;
  if (x == 0) return 0;
  Scaled s = FifteenDigits(std::fabs(x));
  // The digits below the place of 10^-decimals are cut; with 16 or more, all of them are.
  const long cut = -static_cast<long>(decimals) - s.exponent;
  if (cut > 0) {
    const std::uint64_t unit = TenTo(static_cast<int>(std::min(cut, 16L)));
    const std::uint64_t rest = s.digits % unit;
    s.digits /= unit;
    s.exponent = -decimals;
    if (how == Rounding::kHalfAwayFromZero ? rest * 2 >= unit
                                           : how == Rounding::kAwayFromZero && rest != 0)
      ++s.digits;
    if (s.digits == 0) return 0;
  }
  const double magnitude = NearestDouble(s);
  return x < 0 ? -magnitude : magnitude;
}

double RoundHalfAway(double x, int decimals) {
  return RoundDecimal(x, decimals, Rounding::kHalfAwayFromZero);
}

std::string RoundTripText(double n) {
  char buf[40];
  if (!std::isfinite(n) || n == 0) return std::string(buf, std::to_chars(buf, buf + 40, n).ptr);
  if (IsPlainWholeNumber(n)) return std::to_string(static_cast<long long>(n));
  // The shortest digits that read back as n, laid out as %.15g would with 15 digits at the least;
  // a subnormal's shortest text has fewer digits than the first of 15, 16 or 17 that reads back.
  const double magnitude = std::fabs(n);
  int precision = 15;
  Scaled s;
  if (magnitude >= std::numeric_limits<double>::min()) {
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    s = ReadScientific(buf, end).value;
  } else {
    for (;; ++precision) {
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude,
                                           std::chars_format::scientific, precision - 1);
      s = ReadScientific(buf, end).value;
      if (precision == 17 || NearestDouble(s) == magnitude) break;
    }
  }
  DropTrailingZeros(s);
  char digits[24];
  const int count = static_cast<int>(std::to_chars(digits, digits + 24, s.digits).ptr - digits);
  const int exponent = s.exponent + count - 1;  // of the first digit
  precision = std::max(precision, count);

  char text[40];
  char* o = text;
  if (n < 0) *o++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      o = std::copy(digits + 1, digits + count, o);
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    if (std::abs(exponent) < 10) *o++ = '0';
    o = std::to_chars(o, text + sizeof text, std::abs(exponent)).ptr;
  } else if (exponent < 0) {
    *o++ = '0';
    *o++ = '.';
    o = std::fill_n(o, -exponent - 1, '0');
    o = std::copy(digits, digits + count, o);
  } else {
    const int whole = exponent + 1;
    o = std::copy(digits, digits + std::min(count, whole), o);
    if (count > whole) {
      *o++ = '.';
      o = std::copy(digits + whole, digits + count, o);
    } else {
      o = std::fill_n(o, whole - count, '0');
    }
  }
  return std::string(text, o);
}

std::optional<double> ReadNumberText(std::string_view text) {
  double d = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec == std::errc() && end == text.data() + text.size()) return d;
  // What from_chars leaves (a leading blank or plus sign, hexadecimal, out of range): strtod.
  const std::string copy(text);
  char* stop = nullptr;
  d = std::strtod(copy.c_str(), &stop);
  if (copy.empty() || *stop != '\0') return std::nullopt;
  return d;
}

void AppendIntegerText(std::string& out, long long n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

bool IsPlainWholeNumber(double n) {
  // Below 10^15 a whole number has at most 15 digits, all of them exact in the double.
  return n != 0 && std::fabs(n) < 1e15 && n == std::trunc(n);
}

}  // namespace office::excel
