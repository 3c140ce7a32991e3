// Decimal digits of doubles and the worksheet's decimal rounding.
#include "office/excel/calc/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace office::excel {

namespace {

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
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(n));
  // buf: "d.dddddddddddddde+XX"
  std::string s(buf);
  std::size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  Normalize(d);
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

Decimal Decimal::Truncated(int decimals, bool up) const {
  Decimal r = *this;
  if (IsZero()) return r;
  long keep = static_cast<long>(point) + decimals;
  if (keep >= static_cast<long>(digits.size())) return r;
  if (keep < 0) {
    if (!up) return Decimal{};
    // Rounding up anything below the last kept place gives one unit of that place.
    r.digits = "1";
    r.point = -decimals + 1;
    return r;
  }
  r.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    r.digits.push_back('9');  // Any cut digit makes the kept part round up: reuse Rounded.
    r.digits.push_back('9');
    return r.Rounded(decimals);
  }
  bool neg = r.negative;
  Normalize(r);
  if (!r.IsZero()) r.negative = neg;
  return r;
}

double Decimal::ToDouble() const {
  if (IsZero()) return 0;
  std::string s = negative ? "-0." : "0.";
  s += digits;
  s += "e" + std::to_string(point);
  return std::strtod(s.c_str(), nullptr);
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

double RoundHalfAway(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  return Decimal::FromDouble(x).Rounded(decimals).ToDouble();
}

}  // namespace office::excel
