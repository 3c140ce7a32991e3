// Reading typed texts as numbers, dates and times.
#include "office/excel/calc/typed_text.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/decimal.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Only blanks and tabs are trimmed, not other whitespace.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A plain number: digits with optional thousands groups, a fraction and an exponent.
std::optional<TypedNumber> ParsePlainNumber(std::string_view s) {
  // The steps run in a fixed order: surrounding parentheses, a sign, "$", a sign after "$", then a
  // trailing "%". For "($1,234.50)": parens, then currency; the digits become "1234.50" with a
  // fraction; the number is -1234.5 and the format is "$#,##0.00_);($#,##0.00)".
  bool negative = false, percent = false, currency = false, parens = false;
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    parens = true;
    s = Trim(s.substr(1, s.size() - 2));
  }
  auto take_sign = [&] {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
      // A sign inside parentheses rejects the entry, so "(-3)" is no number.
      if (parens) return false;
      negative = s.front() == '-';
      s.remove_prefix(1);
      s = Trim(s);
    }
    return true;
  };
  if (!take_sign()) return std::nullopt;
  if (!s.empty() && s.front() == '$') {
    currency = true;
    s.remove_prefix(1);
    s = Trim(s);
    // A sign after "$" is read only when none came before it. Otherwise it stays in s and fails
    // the digit scan, so "-$-5" is rejected.
    if (!negative && !take_sign()) return std::nullopt;
  }
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.remove_suffix(1);
    s = Trim(s);
  }
  if (s.empty()) return std::nullopt;
  std::string digits;
  std::size_t i = 0;
  bool thousands = false;
  int group = -1;  // digits since the last comma, -1 before any comma
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
    if (s[i] == ',') {
      // A comma must follow at least one digit, and every group after a comma must hold exactly
      // three digits. The first group may be any length: "12345,678" passes, while ",5", "1,23"
      // and "1,,2" fail.
      if (digits.empty() || (group != -1 && group != 3)) return std::nullopt;
      thousands = true;
      group = 0;
    } else {
      digits.push_back(s[i]);
      if (group != -1) ++group;
    }
    ++i;
  }
  if (group != -1 && group != 3) return std::nullopt;
  bool has_fraction = false;
  if (i < s.size() && s[i] == '.') {
    digits.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      digits.push_back(s[i++]);
      has_fraction = true;
    }
  }
  // A lone "." is rejected; "5." and ".5" both pass.
  if (digits.empty() || digits == ".") return std::nullopt;
  bool exponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    // The "e" must be followed by at least one digit, after an optional sign; "1e" and "1e+" are
    // rejected.
    if (j >= s.size() || !IsDigit(s[j])) return std::nullopt;
    while (j < s.size() && IsDigit(s[j])) exp.push_back(s[j++]);
    digits += exp;
    exponent = true;
    i = j;
  }
  if (i != s.size()) return std::nullopt;
  double n = *ReadNumberText(digits);
  // digits now holds only digits, at most one point and an optional exponent; an overflow such as
  // "1e999" is caught here.
  if (!std::isfinite(n)) return std::nullopt;
  if (percent) n /= 100;
  if (negative || parens) n = -n;
  TypedNumber r{n, ""};
  // Format priority is percent, then currency, then exponent, then thousands. A plain "12.5"
  // implies no format.
  if (percent) {
    r.format = has_fraction ? "0.00%" : "0%";
  } else if (currency) {
    r.format = has_fraction ? "$#,##0.00_);($#,##0.00)" : "$#,##0_);($#,##0)";
  } else if (exponent) {
    r.format = "0.00E+00";
  } else if (thousands) {
    r.format = has_fraction ? "#,##0.00" : "#,##0";
  }
  return r;
}

// A run of at most `most` digits at the front of s, taken off it; empty when there is none or
// it is longer.
std::string_view TakeDigits(std::string_view& s, std::size_t most) {
  // A run longer than `most` is not taken: s keeps it and the empty result makes the caller fail.
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  if (n > most) return {};
  std::string_view run = s.substr(0, n);
  s.remove_prefix(n);
  return run;
}

// A whole number, blanks and a fraction: "1 1/2", "-2 3/4", "0 7/16", "0 5/4". It takes a
// fraction format with as many denominator digits (one to three) as the fraction part needs in
// lowest terms.
std::optional<TypedNumber> ParseMixedFraction(std::string_view s) {
  // The whole part may be any length. Numerator and denominator are limited to 15 digits, which
  // keeps stoull within 64 bits.
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const std::string_view whole = TakeDigits(s, s.size());
  // At least one blank must follow the whole part, so "1/2" is left to the date rules.
  if (whole.empty() || s.empty() || s.front() != ' ') return std::nullopt;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // Numerator and denominator are read exactly: up to 15 digits each.
  const std::string_view num = TakeDigits(s, 15);
  if (num.empty() || s.empty() || s.front() != '/') return std::nullopt;
  s.remove_prefix(1);
  const std::string_view den = TakeDigits(s, 15);
  if (den.empty() || !s.empty()) return std::nullopt;
  const std::uint64_t n = std::stoull(std::string(num)), d = std::stoull(std::string(den));
  if (d == 0) return std::nullopt;
  double x = std::strtod(std::string(whole).c_str(), nullptr) +
             static_cast<double>(n) / static_cast<double>(d);
  if (!std::isfinite(x)) return std::nullopt;
  // The format depends on the denominator of the remainder in lowest terms. For "0 5/4": rest 1,
  // gcd(1,4) = 1, lowest 4, format "# ?/?". For "1 3/100": lowest 100, so the three-digit form is
  // used.
  const std::uint64_t rest = n % d;
  const std::uint64_t lowest = rest == 0 ? 1 : d / std::gcd(rest, d);
  const char* format = lowest < 10 ? "# ?/?" : lowest < 100 ? "# ?\?/?\?" : "# ??\?/??\?";
  // The sign applies to the sum, so "-2 3/4" is -2.75.
  return TypedNumber{negative ? -x : x, format};
}

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// A month name or its first three letters (case-insensitive): 1..12, or 0.
int MonthFromName(std::string_view word) {
  // Matches a full name, its exact three-letter start, or "sept" for September, in any case;
  // "Janu" matches nothing.
  std::string w = platform::ToLower(word);
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (w == kMonths[m] || (w.size() == 3 && kMonths[m].substr(0, 3) == w) ||
        (w == "sept" && m == 8))
      return static_cast<int>(m) + 1;
  }
  return 0;
}

// digits is the length of a number token, used to tell two-digit years from four-digit ones; it is
// 0 for words and separators.
struct Token {
  enum Kind { kNumber, kWord, kSep } kind;
  std::string text;
  int digits = 0;
};

// No date or time an entry reads as has more tokens than this.
constexpr std::size_t kMostTokens = 16;

// The tokens of an entry, blanks next to other separators left out; none when there are more than
// kMostTokens, found without cutting the rest of a long entry into tokens.
std::optional<std::vector<Token>> Tokenize(std::string_view s) {
  // Numbers and words are maximal runs, and each other character is a one-character separator.
  // Consecutive blanks collapse into one " " token. kept counts only non-blank tokens, so a long
  // entry is abandoned once a seventeenth appears.
  std::vector<Token> out;
  std::size_t kept = 0;  // tokens other than blanks: none of them is left out
  std::size_t i = 0;
  while (i < s.size()) {
    if (kept > kMostTokens) return std::nullopt;
    char c = s[i];
    if (IsDigit(c)) {
      std::size_t j = i;
      while (j < s.size() && IsDigit(s[j])) ++j;
      out.push_back({Token::kNumber, std::string(s.substr(i, j - i)), static_cast<int>(j - i)});
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back({Token::kWord, std::string(s.substr(i, j - i))});
      i = j;
    } else if (c == ' ') {
      ++i;
      // A blank after any separator, including another blank, is not pushed.
      if (!out.empty() && out.back().kind == Token::kSep) continue;
      out.push_back({Token::kSep, " "});
      continue;
    } else {
      out.push_back({Token::kSep, std::string(1, c)});
      ++i;
    }
    ++kept;
  }
  if (kept > kMostTokens) return std::nullopt;
  // Blanks next to other separators do not count.
  std::vector<Token> cleaned;
  // A blank next to another separator is dropped. For "1 / 2", out holds 1, " ", "/", 2 (the
  // second blank was never pushed), and the first blank goes because "/" follows, leaving 1 "/" 2.
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (out[k].kind == Token::kSep && out[k].text == " ") {
      bool prev_sep = !cleaned.empty() && cleaned.back().kind == Token::kSep;
      bool next_sep = k + 1 < out.size() && out[k + 1].kind == Token::kSep;
      if (prev_sep || next_sep) continue;
    }
    if (out[k].kind == Token::kSep && out[k].text != " " && !cleaned.empty() &&
        cleaned.back().kind == Token::kSep && cleaned.back().text == " ")
      cleaned.pop_back();
    cleaned.push_back(std::move(out[k]));
  }
  // Dropping blanks only shortens the list, but the final size is checked again.
  if (cleaned.size() > kMostTokens) return std::nullopt;
  return cleaned;
}

// Years of one or two digits map 0..29 to 2000..2029 and 30..99 to 1930..1999. Longer runs are
// taken as they stand, so "999" stays 999 and MakeDate rejects it.
int TwoDigitYear(const Token& t) {
  int y = std::atoi(t.text.c_str());
  if (t.digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
  return y;
}

std::optional<double> MakeDate(int y, int m, int d) {
  // Years outside 1900..9999 are rejected, and days are checked against DaysInMonth for that year
  // and month.
  if (m < 1 || m > 12 || d < 1 || y < 1900 || y > 9999) return std::nullopt;
  if (d > DaysInMonth(y, m)) return std::nullopt;
  return DateToSerial(y, m, d);
}

struct DatePart {
  double serial;
  std::string format;
};

// The date tokens of an entry: m/d/y, m/d, y-m-d, d-mmm-y, d-mmm, mmm-y, mmm d y, d mmm y.
std::optional<DatePart> ParseDateTokens(const std::vector<Token>& t, std::optional<int> year) {
  auto num = [&](std::size_t k) { return std::atoi(t[k].text.c_str()); };
  auto is = [&](std::size_t k, Token::Kind kind) { return k < t.size() && t[k].kind == kind; };
  auto sep = [&](std::size_t k, std::string_view chars) {
    return is(k, Token::kSep) && chars.find(t[k].text[0]) != std::string_view::npos;
  };
  const std::size_t n = t.size();
  // Numeric forms.
  if (n == 5 && is(0, Token::kNumber) && is(2, Token::kNumber) && is(4, Token::kNumber) &&
      sep(1, "/-") && t[3].text == t[1].text) {
    if (t[0].digits == 4) {
      if (auto s = MakeDate(num(0), num(2), num(4))) return DatePart{*s, "m/d/yyyy"};
      return std::nullopt;
    }
    if (auto s = MakeDate(TwoDigitYear(t[4]), num(0), num(2))) return DatePart{*s, "m/d/yyyy"};
    return std::nullopt;
  }
  // "1/2" takes the current year and is refused without one. A four-digit second number reads as
  // month and year, on the first day ("1/2020").
  if (n == 3 && is(0, Token::kNumber) && is(2, Token::kNumber) && sep(1, "/-")) {
    if (t[0].digits <= 2 && t[2].digits <= 2 && year) {
      if (auto s = MakeDate(*year, num(0), num(2))) return DatePart{*s, "d-mmm"};
    }
    // Month and year: 1/2020.
    if (t[2].digits == 4) {
      if (auto s = MakeDate(num(2), num(0), 1)) return DatePart{*s, "mmm-yy"};
    }
    return std::nullopt;
  }
  // Forms with a month name.
  std::vector<std::size_t> idx;  // non-separator tokens
  for (std::size_t k = 0; k < n; ++k)
    if (t[k].kind != Token::kSep) idx.push_back(k);
  // Outside the numeric forms, separators may only be "-", "/", blank or comma, and two or three
  // numbers and words must remain.
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (t[k].kind == Token::kSep && !sep(k, "-/ ,")) return std::nullopt;
  if (idx.size() < 2 || idx.size() > 3) return std::nullopt;
  // "5-Jan-20" and "5 Jan 2020" give d-mmm-yy; "5-Jan" needs the current year.
  if (is(idx[1], Token::kWord)) {  // d-mmm[-y]
    int m = MonthFromName(t[idx[1]].text);
    if (!m || !is(idx[0], Token::kNumber)) return std::nullopt;
    if (idx.size() == 3) {
      if (!is(idx[2], Token::kNumber)) return std::nullopt;
      if (auto s = MakeDate(TwoDigitYear(t[idx[2]]), m, num(idx[0])))
        return DatePart{*s, "d-mmm-yy"};
      return std::nullopt;
    }
    if (!year) return std::nullopt;
    if (auto s = MakeDate(*year, m, num(idx[0]))) return DatePart{*s, "d-mmm"};
    return std::nullopt;
  }
  if (is(idx[0], Token::kWord)) {  // mmm-y, mmm d[, y]
    int m = MonthFromName(t[idx[0]].text);
    if (!m) return std::nullopt;
    if (idx.size() == 2 && is(idx[1], Token::kNumber)) {
      const Token& second = t[idx[1]];
      // A four-digit number, or one above 31, is a year: "Jan 2020" and "Jan 45" (1945). "Jan 5"
      // is a day of the current year.
      if (second.digits == 4 || std::atoi(second.text.c_str()) > 31) {
        if (auto s = MakeDate(TwoDigitYear(second), m, 1)) return DatePart{*s, "mmm-yy"};
        return std::nullopt;
      }
      if (!year) return std::nullopt;
      if (auto s = MakeDate(*year, m, num(idx[1]))) return DatePart{*s, "d-mmm"};
      return std::nullopt;
    }
    if (idx.size() == 3 && is(idx[1], Token::kNumber) && is(idx[2], Token::kNumber)) {
      if (auto s = MakeDate(TwoDigitYear(t[idx[2]]), m, num(idx[1])))
        return DatePart{*s, "d-mmm-yy"};
    }
  }
  return std::nullopt;
}

struct TimePart {
  double fraction;
  std::string format;
};

// h:mm, h:mm:ss, h:mm:ss.000, each with an optional AM/PM; "3 PM".
std::optional<TimePart> ParseTimeTokens(std::vector<Token> t) {
  int ampm = 0;
  if (!t.empty() && t.back().kind == Token::kWord) {
    std::string w = platform::ToLower(t.back().text);
    if (w == "am" || w == "a")
      ampm = 1;
    else if (w == "pm" || w == "p")
      ampm = 2;
    else
      return std::nullopt;
    t.pop_back();
    if (!t.empty() && t.back().kind == Token::kSep && t.back().text == " ") t.pop_back();
  }
  if (t.empty() || t[0].kind != Token::kNumber) return std::nullopt;
  std::vector<double> parts{static_cast<double>(std::atoi(t[0].text.c_str()))};
  std::size_t k = 1;
  while (k + 1 < t.size() && t[k].text == ":" && t[k + 1].kind == Token::kNumber) {
    parts.push_back(std::atoi(t[k + 1].text.c_str()));
    k += 2;
  }
  // Fractional seconds are read only after exactly three parts: "1:02:03.5" gives 3.5 seconds.
  if (k + 1 < t.size() && t[k].text == "." && t[k + 1].kind == Token::kNumber &&
      parts.size() == 3) {
    parts[2] += std::strtod(("0." + t[k + 1].text).c_str(), nullptr);
    k += 2;
  }
  if (k != t.size()) return std::nullopt;
  // A bare number is a time only with AM/PM ("3 PM").
  if (parts.size() == 1 && !ampm) return std::nullopt;
  double h = parts[0], m = parts.size() > 1 ? parts[1] : 0, s = parts.size() > 2 ? parts[2] : 0;
  if (m >= 60 || s >= 60) return std::nullopt;
  if (ampm) {
    // With AM/PM, 12 AM is hour 0 and 3 PM is hour 15: "3:30 PM" gives 55800 / 86400 ≈ 0.6458.
    // Without AM/PM, hours up to 9999 pass, so "25:00" yields about 1.0417.
    if (h < 1 || h > 12) return std::nullopt;
    if (h == 12) h = 0;
    if (ampm == 2) h += 12;
  }
  if (h > 9999) return std::nullopt;
  std::string format = parts.size() > 2 ? "h:mm:ss" : "h:mm";
  if (ampm) format += " AM/PM";
  return TimePart{(h * 3600 + m * 60 + s) / 86400.0, format};
}

}  // namespace

// Tries a plain number, then a mixed fraction, and only then splits into tokens for dates and
// times.
std::optional<TypedNumber> ParseTypedNumber(std::string_view text,
                                            std::optional<int> current_year) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  if (auto n = ParsePlainNumber(s)) return n;
  if (auto n = ParseMixedFraction(s)) return n;
  std::optional<std::vector<Token>> tokenized = Tokenize(s);
  if (!tokenized || tokenized->empty()) return std::nullopt;
  std::vector<Token>& tokens = *tokenized;
  // Split at the first ":" preceded by a number: the date goes before it, the time from it.
  std::size_t time_start = tokens.size();
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if (tokens[k].text == ":") {
      time_start = k - 1;
      break;
    }
  }
  if (time_start == tokens.size()) {
    // "3 PM" is a time; everything else without ":" must be a date.
    if (tokens.back().kind == Token::kWord) {
      if (auto tp = ParseTimeTokens(tokens))
        return TypedNumber{tp->fraction, tp->format, false, tp->fraction};
    }
    if (auto d = ParseDateTokens(tokens, current_year))
      return TypedNumber{d->serial, d->format, true, std::nullopt};
    return std::nullopt;
  }
  std::vector<Token> date_tokens(tokens.begin(), tokens.begin() + time_start);
  std::vector<Token> time_tokens(tokens.begin() + time_start, tokens.end());
  auto tp = ParseTimeTokens(time_tokens);
  if (!tp) return std::nullopt;
  if (date_tokens.empty()) return TypedNumber{tp->fraction, tp->format, false, tp->fraction};
  if (date_tokens.back().kind == Token::kSep && date_tokens.back().text == " ")
    date_tokens.pop_back();
  auto d = ParseDateTokens(date_tokens, current_year);
  if (!d) return std::nullopt;
  // A date with a time always takes this format, whatever seconds or AM/PM the time had.
  return TypedNumber{d->serial + tp->fraction, "m/d/yyyy h:mm", true, tp->fraction};
}

}  // namespace office::excel
