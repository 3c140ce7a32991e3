// NumberFormat's members: the section a value takes, and the text it shows laid out through that
// section's tokens; General, general dates and the helpers that format with a code.
#include "office/excel/calc/number_format.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/number_format_parser.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

using Token = NumberFormat::Token;
using Kind = NumberFormat::Token::Kind;
using Section = NumberFormat::Section;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

std::string GroupThousands(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[static_cast<std::size_t>(i)]);
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

// Fills digit placeholders with digits: integer placeholders right-aligned (extra digits go to
// the first one), fraction placeholders left-aligned.
struct Placement {
  std::vector<std::string> texts;  // one text per placeholder
};

Placement PlaceInteger(const std::vector<char>& holders, std::string digits, bool group) {
  Placement p;
  p.texts.resize(holders.size());
  if (holders.empty()) return p;
  if (digits == "0") digits.clear();  // leading zero shows only through a "0" placeholder
  std::size_t n = holders.size();
  // Pad to the number of placeholders with each one's own padding.
  std::vector<std::string> cells(n);
  std::size_t d = digits.size();
  std::size_t extra = d > n ? d - n : 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t from_right = n - 1 - k;  // digit position from the right
    if (from_right < d) {
      std::size_t idx = d - 1 - from_right;
      cells[k] = std::string(1, digits[idx]);
    } else {
      cells[k] = holders[k] == '0' ? "0" : holders[k] == '?' ? " " : "";
    }
  }
  if (extra) cells[0] = digits.substr(0, extra + 1);
  if (group) {
    // Group the digits shown, keeping the padding of "?" placeholders in front.
    std::string all, pad;
    for (auto& c : cells) {
      if (c == " ")
        pad += " ";
      else
        all += c;
    }
    p.texts[0] = pad + GroupThousands(all);
    return p;
  }
  p.texts = cells;
  return p;
}

std::vector<std::string> PlaceFraction(const std::vector<char>& holders,
                                       const std::string& digits) {
  std::vector<std::string> out(holders.size());
  // Trailing zeros show only through "0" (as 0) and "?" (as a blank).
  std::size_t last = holders.size();
  while (last > 0 && digits[last - 1] == '0' && holders[last - 1] != '0') --last;
  for (std::size_t k = 0; k < holders.size(); ++k) {
    if (k < last)
      out[k] = std::string(1, digits[k]);
    else
      out[k] = holders[k] == '?' ? " " : "";
  }
  return out;
}

std::string FormatScientificGeneral(const Decimal& d) {
  Decimal r = d.Rounded(6 - d.point);
  int e = r.Exponent();
  std::string out = r.negative ? "-" : "";
  out += r.digits.substr(0, 1);
  if (r.digits.size() > 1) out += "." + r.digits.substr(1);
  out += e < 0 ? "E-" : "E+";
  std::string exp = std::to_string(std::abs(e));
  if (exp.size() < 2) exp = "0" + exp;
  return out + exp;
}

// Greatest common divisor of positive numbers.
long Gcd(long a, long b) {
  while (b) {
    long t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The best fraction for x in [0,1) with a denominator of at most max_den.
void BestFraction(double x, long max_den, long* num, long* den) {
  long best_n = 0, best_d = 1;
  double best_err = x;
  for (long d = 1; d <= max_den; ++d) {
    long n = std::lround(x * d);
    double err = std::fabs(x - static_cast<double>(n) / d);
    if (err < best_err - 1e-12) {
      best_err = err;
      best_n = n;
      best_d = d;
      if (err == 0) break;
    }
  }
  *num = best_n;
  *den = best_d;
}

// Where the parts of a fraction section stand: integer placeholders and literals, the numerator's
// placeholders, the bar, and the denominator's placeholders or fixed number.
struct FractionLayout {
  std::size_t slash = 0;      // the fraction bar
  std::size_t num_start = 0;  // the first numerator placeholder (the bar when there is none)
  std::size_t den_end = 0;    // past the denominator
  bool has_integer = false;   // digit placeholders before the numerator
  long fixed_den = 0;         // a denominator written as a number ("# ?/8"), else 0
  int den_holders = 0;
};

FractionLayout AnalyseFraction(const std::vector<Token>& t) {
  FractionLayout l;
  while (l.slash < t.size() && t[l.slash].kind != Kind::kSlash) ++l.slash;
  // Numerator placeholders: the run of digit placeholders right before the slash.
  l.num_start = l.slash;
  while (l.num_start > 0 && t[l.num_start - 1].kind == Kind::kDigit) --l.num_start;
  for (std::size_t k = 0; k < l.num_start; ++k) l.has_integer |= t[k].kind == Kind::kDigit;
  // Denominator: placeholders or a fixed number after the slash.
  l.den_end = l.slash + 1;
  while (l.den_end < t.size() &&
         (t[l.den_end].kind == Kind::kDigit ||
          (t[l.den_end].kind == Kind::kLiteral &&
           std::isdigit(static_cast<unsigned char>(t[l.den_end].text[0]))))) {
    const Token& tok = t[l.den_end];
    if (tok.kind == Kind::kDigit) {
      ++l.den_holders;
    } else {
      std::size_t j = 0;
      while (j < tok.text.size() && std::isdigit(static_cast<unsigned char>(tok.text[j]))) ++j;
      l.fixed_den =
          std::min(std::atol(tok.text.substr(0, std::min<std::size_t>(j, 9)).c_str()), 999999999L);
      if (j < tok.text.size()) break;
    }
    ++l.den_end;
  }
  return l;
}

// A number as a whole part (0 without integer placeholders) and a fraction num/den.
struct Fraction {
  double whole = 0;
  long num = 0;
  long den = 1;
};

// The fraction a layout shows for x >= 0: over the fixed denominator, or the closest one the
// denominator's placeholders allow, reduced.
Fraction ChooseFraction(double x, const FractionLayout& l) {
  Fraction f;
  f.whole = l.has_integer ? std::floor(x) : 0;
  double frac = x - f.whole;
  if (l.fixed_den > 0) {
    f.den = l.fixed_den;
    f.num = std::lround(frac * f.den);
  } else {
    long max_den = 1;
    for (int k = 0; k < std::min(l.den_holders, 4); ++k) max_den *= 10;
    BestFraction(frac, std::max(1L, max_den - 1), &f.num, &f.den);
  }
  if (l.has_integer && f.num == f.den) {
    f.whole += 1;
    f.num = 0;
  }
  if (l.fixed_den == 0 && f.num > 0) {
    long g = Gcd(f.num, f.den);
    f.num /= g;
    f.den /= g;
  }
  return f;
}

std::string FormatFraction(const Section& sec, double x, bool negative) {
  const auto& t = sec.tokens;
  const FractionLayout l = AnalyseFraction(t);
  const Fraction f = ChooseFraction(x, l);
  std::string out = negative ? "-" : "";
  // Integer part and the literals before the numerator.
  std::vector<char> int_holders;
  for (std::size_t k = 0; k < l.num_start; ++k)
    if (t[k].kind == Kind::kDigit) int_holders.push_back(t[k].text[0]);
  std::string int_text = f.whole > 0 ? Decimal::FromDouble(f.whole).IntegerDigits() : "0";
  bool show_fraction = f.num != 0 || !l.has_integer;
  Placement ip = PlaceInteger(int_holders, int_text, false);
  if (l.has_integer && f.whole == 0 && !show_fraction) ip.texts[0] = "0";
  std::size_t h = 0;
  for (std::size_t k = 0; k < l.num_start; ++k) {
    if (t[k].kind == Kind::kDigit)
      out += ip.texts[h++];
    else if (t[k].kind == Kind::kLiteral)
      out += t[k].text;
  }
  // The fraction, aligned on its placeholders; blanks in its place when it is zero.
  std::string num_text = std::to_string(f.num), den_text = std::to_string(f.den);
  std::size_t num_holders = l.slash - l.num_start;
  if (show_fraction) {
    if (num_text.size() < num_holders) out += std::string(num_holders - num_text.size(), ' ');
    out += num_text + "/" + den_text;
    if (!l.fixed_den && den_text.size() < static_cast<std::size_t>(l.den_holders))
      out += std::string(static_cast<std::size_t>(l.den_holders) - den_text.size(), ' ');
  } else {
    out += std::string(num_holders + 1 + (l.fixed_den ? den_text.size() : l.den_holders), ' ');
  }
  for (std::size_t k = l.den_end; k < t.size(); ++k)
    if (t[k].kind == Kind::kLiteral) out += t[k].text;
  return out;
}

// The digit placeholders of a number section, by part, and what its commas and percent signs do.
struct NumberLayout {
  std::vector<char> int_holders, frac_holders, exp_holders;
  bool any_digit = false;
  bool scientific = false;  // E+ or E- shows an exponent
  bool group = false;       // a comma between integer placeholders groups thousands
  int scale_commas = 0;     // commas after the digits: each divides by 1,000
  int percents = 0;         // each multiplies by 100
};

NumberLayout AnalyseNumberSection(const std::vector<Token>& t) {
  NumberLayout l;
  bool seen_point = false;
  std::size_t last_int_digit = 0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const Token& tok = t[k];
    if (tok.kind == Kind::kDigit) {
      if (l.scientific)
        l.exp_holders.push_back(tok.text[0]);
      else if (seen_point)
        l.frac_holders.push_back(tok.text[0]);
      else
        l.int_holders.push_back(tok.text[0]), last_int_digit = k;
      l.any_digit = true;
    } else if (tok.kind == Kind::kPoint && !l.scientific) {
      seen_point = true;
    } else if (tok.kind == Kind::kExponent) {
      l.scientific = true;
    } else if (tok.kind == Kind::kPercent) {
      ++l.percents;
    }
  }
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].kind != Kind::kComma) continue;
    bool digit_after = false;
    for (std::size_t q = k + 1; q < t.size(); ++q) {
      if (t[q].kind == Kind::kPoint || t[q].kind == Kind::kExponent) break;
      if (t[q].kind == Kind::kDigit) digit_after = true;
    }
    bool digit_before = false;
    for (std::size_t q = 0; q < k; ++q) digit_before |= t[q].kind == Kind::kDigit;
    if (digit_after && digit_before && !seen_point)
      l.group = true;
    else if (digit_after && digit_before)
      l.group = l.group || k < last_int_digit;
    else if (digit_before)
      ++l.scale_commas;
  }
  return l;
}

// The digits a number section shows: integer and fraction digits, and the exponent's.
struct NumberDigits {
  std::string int_text, frac_text, exp_text;
  bool exp_negative = false;
};

// x in scientific notation: the exponent is a multiple of the number of integer placeholders
// when there are several of them (engineering notation with ##0.0E+0).
NumberDigits ScientificDigits(double x, const NumberLayout& l) {
  int step = std::max<int>(1, static_cast<int>(l.int_holders.size()));
  Decimal d = Decimal::FromDouble(x);
  int e = 0;
  Decimal m;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (d.IsZero()) break;
    int lead = d.Exponent();
    e = step > 1 ? static_cast<int>(std::floor(static_cast<double>(lead) / step)) * step
                 : lead - static_cast<int>(l.int_holders.size()) + 1;
    if (l.int_holders.empty()) e = lead + 1;
    Decimal mant = d;
    mant.point -= e;
    m = mant.Rounded(static_cast<int>(l.frac_holders.size()));
    if (step > 1 && m.point > step) {
      d = Decimal::FromDouble(m.ToDouble() * std::pow(10.0, e));
      continue;
    }
    if (step == 1 && !l.int_holders.empty() && m.point > static_cast<int>(l.int_holders.size())) {
      m.point -= 1;
      e += 1;
    }
    break;
  }
  NumberDigits digits;
  digits.int_text = m.IntegerDigits();
  digits.frac_text = m.FractionDigits(static_cast<int>(l.frac_holders.size()));
  digits.exp_negative = e < 0;
  digits.exp_text = std::to_string(std::abs(e));
  if (digits.exp_text.size() < l.exp_holders.size())
    digits.exp_text =
        std::string(l.exp_holders.size() - digits.exp_text.size(), '0') + digits.exp_text;
  return digits;
}

// x rounded to the fraction placeholders.
NumberDigits FixedDigits(double x, const NumberLayout& l) {
  Decimal d = Decimal::FromDouble(x).Rounded(static_cast<int>(l.frac_holders.size()));
  NumberDigits digits;
  digits.int_text = d.IntegerDigits();
  digits.frac_text = d.FractionDigits(static_cast<int>(l.frac_holders.size()));
  return digits;
}

// A section without digit placeholders shows its literal text; the number still decided the
// section (and a General inside it shows the number).
std::string FormatWithoutPlaceholders(const std::vector<Token>& t, double x, bool minus) {
  std::string out = minus ? "-" : "";
  for (const Token& tok : t) {
    if (tok.kind == Kind::kGeneral)
      out += FormatGeneral(x);
    else
      out += tok.text;
  }
  return out;
}

// The section's tokens with the digits put into their placeholders.
std::string LayOutDigits(const std::vector<Token>& t, const NumberLayout& l,
                         const NumberDigits& digits, double x, bool minus) {
  Placement ip = PlaceInteger(l.int_holders, digits.int_text, l.group);
  std::vector<std::string> fp = PlaceFraction(l.frac_holders, digits.frac_text);
  std::string out;
  if (minus) out += "-";
  std::size_t ii = 0, fi = 0, ei = 0;
  bool seen_point = false, seen_exp = false;
  for (const Token& tok : t) {
    switch (tok.kind) {
      case Kind::kDigit:
        if (seen_exp) {
          if (ei == 0) out += digits.exp_text;
          ++ei;
        } else if (seen_point) {
          out += fp[fi++];
        } else {
          out += ip.texts[ii++];
        }
        break;
      case Kind::kPoint:
        if (!seen_exp) seen_point = true;
        out += ".";
        break;
      case Kind::kExponent:
        seen_exp = true;
        out += "E";
        out += digits.exp_negative ? "-" : (tok.text == "+" ? "+" : "");
        break;
      case Kind::kComma:
        break;
      case Kind::kPercent:
        out += "%";
        break;
      case Kind::kGeneral:
        out += FormatGeneral(x);
        break;
      case Kind::kAt:
        break;
      default:
        out += tok.text;
        break;
    }
  }
  return out;
}

std::string FormatNumberSection(const Section& sec, double x, bool show_minus) {
  const auto& t = sec.tokens;
  const bool minus = x < 0 && show_minus;
  x = std::fabs(x);
  for (const Token& tok : t)
    if (tok.kind == Kind::kSlash) return FormatFraction(sec, x, minus);
  const NumberLayout layout = AnalyseNumberSection(t);
  for (int k = 0; k < layout.percents; ++k) x *= 100;
  for (int k = 0; k < layout.scale_commas; ++k) x /= 1000;
  if (!layout.any_digit) return FormatWithoutPlaceholders(t, x, minus);
  const NumberDigits digits =
      layout.scientific ? ScientificDigits(x, layout) : FixedDigits(x, layout);
  return LayOutDigits(t, layout, digits, x, minus);
}

std::string Pad2(long v) {
  return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// A serial split into what the date and time codes show, the time rounded to what is shown.
struct DateTimeParts {
  CivilDate date;
  int weekday = 0;
  long hour = 0, minute = 0, second = 0;
  long long sub = 0;         // the fraction of a second shown, in units of 10^-sub_digits
  int sub_digits = 0;        // digits of a second's fraction shown (0 to 3)
  double total_seconds = 0;  // for elapsed times: [h], [m], [s]
};

DateTimeParts SplitSerial(double x, int sub_digits) {
  // Round the time to what is shown: whole seconds or the shown fractions of one.
  double unit = std::pow(10.0, sub_digits);
  double days = std::floor(x);
  double ticks = std::round((x - days) * 86400.0 * unit);
  if (ticks >= 86400.0 * unit) {
    days += 1;
    ticks -= 86400.0 * unit;
  }
  long long total_ticks = static_cast<long long>(ticks);
  long long secs_of_day = total_ticks / static_cast<long long>(unit);
  DateTimeParts p;
  p.sub = total_ticks % static_cast<long long>(unit);
  p.sub_digits = sub_digits;
  p.hour = static_cast<long>(secs_of_day / 3600);
  p.minute = static_cast<long>(secs_of_day / 60 % 60);
  p.second = static_cast<long>(secs_of_day % 60);
  p.date = SerialToDate(days);
  p.weekday = SerialWeekday(days);
  p.total_seconds = days * 86400.0 + static_cast<double>(secs_of_day);
  return p;
}

// What a month or day code of so many letters shows: the number, the number in two digits, the
// name's first three letters, or the whole name (a month code of five letters: its initial).
std::string NumberOrName(std::size_t letters, long number, std::string_view name,
                         bool initial_of_five) {
  if (letters == 1) return std::to_string(number);
  if (letters == 2) return Pad2(number);
  if (letters == 3) return std::string(name.substr(0, 3));
  if (letters == 5 && initial_of_five) return std::string(name.substr(0, 1));
  return std::string(name);
}

// Appends what one date or time code ("yyyy", "mmm", "nn", "AM/PM", "[h]2", ".2", ...) shows.
void AppendDatePart(std::string& out, const std::string& c, const DateTimeParts& p, bool ampm) {
  switch (c[0]) {
    case 'y':
      out += c.size() <= 2 ? Pad2(p.date.year % 100) : std::to_string(p.date.year);
      break;
    case 'm':
      out += NumberOrName(c.size(), p.date.month, kMonthNames[p.date.month - 1], true);
      break;
    case 'd':
      out += NumberOrName(c.size(), p.date.day, kDayNames[p.weekday], false);
      break;
    case 'h': {
      long h = p.hour;
      if (ampm) h = h % 12 == 0 ? 12 : h % 12;
      out += c.size() == 1 ? std::to_string(h) : Pad2(h);
      break;
    }
    case 'n':
      out += c.size() == 1 ? std::to_string(p.minute) : Pad2(p.minute);
      break;
    case 's':
      out += c.size() == 1 ? std::to_string(p.second) : Pad2(p.second);
      break;
    case '.': {
      int digits = c[1] - '0';
      std::string s = std::to_string(p.sub);
      s = std::string(static_cast<std::size_t>(p.sub_digits) - s.size(), '0') + s;
      out += "." + s.substr(0, static_cast<std::size_t>(digits));
      break;
    }
    case 'A':
      if (c == "AM/PM")
        out += p.hour < 12 ? "AM" : "PM";
      else
        out += (p.hour < 12 ? (c[3] == 'l' ? "a" : "A") : (c[3] == 'l' ? "p" : "P"));
      break;
    case '[': {
      char unit_char = c[1];
      std::size_t width = static_cast<std::size_t>(std::atoi(c.c_str() + 3));
      double v = unit_char == 'h'   ? std::floor(p.total_seconds / 3600)
                 : unit_char == 'm' ? std::floor(p.total_seconds / 60)
                                    : p.total_seconds;
      std::string s = std::to_string(static_cast<long long>(v));
      if (s.size() < width) s = std::string(width - s.size(), '0') + s;
      out += s;
      break;
    }
    default:
      break;
  }
}

std::string FormatDateSection(const Section& sec, double x) {
  if (x < 0 || x >= kMaxDateSerial + 1) return "########";
  const auto& t = sec.tokens;
  int sub_digits = 0;
  bool ampm = false;
  for (const Token& tok : t) {
    if (tok.kind != Kind::kDate) continue;
    if (tok.text[0] == '.') sub_digits = std::max(sub_digits, tok.text[1] - '0');
    if (tok.text == "AM/PM" || tok.text.rfind("A/P", 0) == 0) ampm = true;
  }
  const DateTimeParts parts = SplitSerial(x, sub_digits);
  std::string out;
  for (const Token& tok : t) {
    if (tok.kind == Kind::kDate)
      AppendDatePart(out, tok.text, parts, ampm);
    else if (tok.kind == Kind::kGeneral)
      out += FormatGeneral(x);
    else
      out += tok.text;
  }
  return out;
}

std::string FormatTextSection(const Section& sec, const std::string& text) {
  std::string out;
  for (const Token& tok : sec.tokens) {
    if (tok.kind == Kind::kAt)
      out += text;
    else if (tok.kind == Kind::kLiteral)
      out += tok.text;
  }
  return out;
}

bool ConditionHolds(const Section& s, double x) {
  std::string_view op(s.op);
  if (op == "<") return x < s.operand;
  if (op == "<=") return x <= s.operand;
  if (op == ">") return x > s.operand;
  if (op == ">=") return x >= s.operand;
  if (op == "=") return x == s.operand;
  if (op == "<>") return x != s.operand;
  return false;
}

// Named formats and the codes they stand for.
constexpr std::pair<std::string_view, std::string_view> kNamedFormats[] = {
    {"Short Date", "m/d/yyyy"},     {"Long Date", "dddd, mmmm d, yyyy"},
    {"Long Time", "h:mm:ss AM/PM"}, {"Medium Time", "h:mm AM/PM"},
    {"Short Time", "h:mm"},
};

}  // namespace

NumberFormat::NumberFormat() {
  Section general;
  general.tokens.push_back({Kind::kGeneral, ""});
  general.has_general = true;
  sections_.push_back(std::move(general));
}

std::optional<NumberFormat> NumberFormat::Parse(std::string_view code) {
  if (platform::EqualsNoCase(code, "General Date")) {
    NumberFormat f;
    f.general_date_ = true;
    return f;
  }
  for (const auto& [name, equivalent] : kNamedFormats)
    if (platform::EqualsNoCase(code, name)) return Parse(equivalent);
  auto sections = ParseFormatSections(code);
  if (!sections) return std::nullopt;
  NumberFormat f;
  f.sections_ = std::move(*sections);
  return f;
}

const NumberFormat::Section* NumberFormat::ChooseSection(double n, bool* show_minus) const {
  *show_minus = true;
  const std::size_t count = sections_.size();
  bool custom = sections_[0].has_condition || (count > 1 && sections_[1].has_condition);
  if (custom) {
    if (sections_[0].has_condition && ConditionHolds(sections_[0], n)) {
      *show_minus = !(sections_[0].op[0] == '<' && sections_[0].operand <= 0);
      return &sections_[0];
    }
    if (count > 1 && (!sections_[1].has_condition || ConditionHolds(sections_[1], n))) {
      *show_minus = sections_[1].has_condition
                        ? !(sections_[1].op[0] == '<' && sections_[1].operand <= 0)
                        : false;
      if (!sections_[1].has_condition && count == 2) *show_minus = true;
      return &sections_[1];
    }
    if (count > 2) return &sections_[2];
    return nullptr;
  }
  if (count == 1 || n > 0 || (n == 0 && count == 2)) return &sections_[0];
  if (n < 0) {
    *show_minus = false;
    return &sections_[1];
  }
  return count > 2 ? &sections_[2] : &sections_[0];
}

std::string NumberFormat::Format(const Value& v) const {
  switch (v.type()) {
    case Value::Type::kEmpty:
      return "";
    case Value::Type::kBoolean:
      return v.boolean() ? "TRUE" : "FALSE";
    case Value::Type::kError:
      return std::string(ErrorText(v.error()));
    case Value::Type::kText: {
      if (sections_.size() == 4) return FormatTextSection(sections_[3], v.text());
      if (sections_[0].is_text) return FormatTextSection(sections_[0], v.text());
      return v.text();
    }
    case Value::Type::kNumber:
      break;
  }
  double n = v.number();
  if (!std::isfinite(n)) return "#NUM!";
  if (general_date_) return FormatGeneralDate(n);
  bool show_minus = true;
  const Section* sec = ChooseSection(n, &show_minus);
  if (!sec) return "########";
  if (sec->is_text && sections_.size() == 1) {
    return FormatTextSection(*sec, NumberToText(n));
  }
  if (sec->is_date) return FormatDateSection(*sec, show_minus ? n : std::fabs(n));
  bool only_general = sec->has_general && sec->tokens.size() == 1;
  if (only_general) {
    std::string g = FormatGeneral(show_minus ? n : std::fabs(n));
    return g;
  }
  return FormatNumberSection(*sec, n, show_minus);
}

double NumberFormat::RoundAsDisplayed(double n) const {
  bool show_minus = true;
  const Section* sec = ChooseSection(n, &show_minus);
  if (!sec || sec->is_date || sec->has_general || sec->is_text) return n;
  int frac = 0, percents = 0, scale = 0;
  bool seen_point = false, any_digit = false, seen_exp = false;
  for (std::size_t k = 0; k < sec->tokens.size(); ++k) {
    const Token& tok = sec->tokens[k];
    if (tok.kind == Kind::kSlash || tok.kind == Kind::kExponent) seen_exp = true;
    if (tok.kind == Kind::kPoint) seen_point = true;
    if (tok.kind == Kind::kDigit) {
      any_digit = true;
      if (seen_point) ++frac;
    }
    if (tok.kind == Kind::kPercent) ++percents;
    if (tok.kind == Kind::kComma && !seen_point) {
      bool digit_after = false;
      for (std::size_t q = k + 1; q < sec->tokens.size(); ++q)
        if (sec->tokens[q].kind == Kind::kDigit && !seen_point) digit_after = true;
      if (!digit_after) ++scale;
    }
  }
  if (!any_digit || seen_exp) return n;
  return RoundHalfAway(n, frac + 2 * percents - 3 * scale);
}

bool NumberFormat::IsDateFormat() const {
  return sections_[0].is_date;
}

bool NumberFormat::IsTextFormat() const {
  return sections_.size() == 1 && sections_[0].is_text;
}

std::string FormatGeneralDate(double serial) {
  if (serial < 0 || serial >= kMaxDateSerial + 1) return "########";
  // Whole seconds decide whether there is a time to show.
  double seconds = std::round((serial - std::floor(serial)) * 86400.0);
  double day = std::floor(serial) + (seconds >= 86400 ? 1 : 0);
  bool has_time = seconds > 0 && seconds < 86400;
  std::string code =
      day >= 1 ? (has_time ? "m/d/yyyy h:mm:ss AM/PM" : "m/d/yyyy") : "h:mm:ss AM/PM";
  return NumberFormat::Parse(code)->Format(Value::Number(serial));
}

std::string FormatValue(const Value& v, std::string_view code) {
  if (auto f = NumberFormat::Parse(code)) return f->Format(v);
  return NumberFormat().Format(v);
}

std::string FormatGeneral(double n) {
  if (n == 0) return "0";
  if (!std::isfinite(n)) return "#NUM!";
  Decimal d = Decimal::FromDouble(n);
  int e = d.Exponent();
  if (e >= 11 || e <= -5) return FormatScientificGeneral(d);
  int int_digits = std::max(1, e + 1);
  int decimals = int_digits >= 10 ? 0 : 11 - int_digits - 1;
  Decimal r = d.Rounded(decimals);
  if (r.IsZero()) return "0";
  if (r.point > 11) return FormatScientificGeneral(d);
  std::string out = r.negative ? "-" : "";
  out += r.IntegerDigits();
  int shown = std::max(0, static_cast<int>(r.digits.size()) - r.point);
  if (shown > 0) out += "." + r.FractionDigits(shown);
  return out;
}

}  // namespace office::excel
