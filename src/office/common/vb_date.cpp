/*
 * Converts between dates and their text, where a date is a serial day count with 0 at 12/30/1899
 * and the fraction holding the time of day. Whole days go through civil-calendar arithmetic
 * counted from 1/1/1970 and shifted by kUnixEpochSerial. Parsing splits text into Tokens, lets
 * ReadDate consume a leading date form, and hands the rest to ReadTime, which must account for
 * every token left. DateText prints a month/day/year date and a twelve-hour time.
 */
#include "office/common/vb_date.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/error.h"

namespace office::vb {
namespace {

// Days from 12/30/1899 to 1/1/1970, the epoch of the civil-day arithmetic below.
constexpr long long kUnixEpochSerial = 25569;
constexpr int kSecondsPerDay = 86400;

// Counts days from 1/1/1970 in the proleptic Gregorian calendar, with March as the first month so
// a leap day ends its year. For 1970, 1, 1 the year becomes 1969, doy is 306 and doe is 135080,
// giving 4*146097 + 135080 - 719468 = 0.
long long DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  long long year;
  int month;
  int day;
};

Civil CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The month must be 1 to 12, since it indexes kDays directly; DaySerial checks this before
// calling.
int DaysInMonth(long long year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The words and numbers of a text, in order: a run of digits is a number, a run of letters a
// word, and the separators between them are remembered by what they were.
struct Token {
  enum class Kind { kNumber, kWord, kSeparator } kind;
  std::string text;
  int number = 0;
};

std::optional<std::vector<Token>> Tokens(std::string_view s) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isdigit(c)) {
      std::size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      // More than four digits rejects the whole text, which also keeps stoi far from overflow.
      if (j - i > 4) return std::nullopt;
      Token t{Token::Kind::kNumber, std::string(s.substr(i, j - i))};
      t.number = std::stoi(t.text);
      out.push_back(std::move(t));
      i = j;
    } else if (std::isalpha(c)) {
      std::size_t j = i;
      std::string word;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(s[j++])));
      out.push_back({Token::Kind::kWord, word});
      i = j;
    } else if (c == ' ' || c == '\t' || c == ',') {
      ++i;  // blanks and commas only part words and numbers
    } else if (c == '/' || c == '-' || c == ':' || c == '.') {
      out.push_back({Token::Kind::kSeparator, std::string(1, static_cast<char>(c))});
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Accepts any prefix of three letters or more, so "sep", "sept" and "september" all give 9, while
// "ju" gives nothing.
std::optional<int> MonthOfName(const std::string& word) {
  static constexpr std::array<const char*, 12> kMonths = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  if (word.size() < 3) return std::nullopt;
  for (std::size_t m = 0; m < kMonths.size(); ++m)
    if (std::string_view(kMonths[m]).starts_with(word)) return static_cast<int>(m) + 1;
  return std::nullopt;
}

// One- or two-digit years fall in 1930 to 2029: "29" is 2029 and "30" is 1930. Longer text is
// taken as written, so "0030" is 30, which DaySerial then rejects.
int FullYear(const Token& year) {
  if (year.text.size() > 2) return year.number;
  return year.number < 30 ? 2000 + year.number : 1900 + year.number;
}

// The day is checked against the month's length, so 2/29/2023 is rejected and 2/29/2024 accepted.
std::optional<double> DaySerial(int year, int month, int day) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return DateFromParts(year, month, day).serial;
}

// The date part at the front of the tokens, taking what it reads; nullopt when the front is no
// date (the time may then start there).
std::optional<double> ReadDate(std::vector<Token>& t) {
  using K = Token::Kind;
  auto is = [&](std::size_t i, K kind) { return i < t.size() && t[i].kind == kind; };
  auto sep = [&](std::size_t i, const char* s) { return is(i, K::kSeparator) && t[i].text == s; };
  auto take = [&](std::size_t n, std::optional<double> serial) {
    // Tokens are consumed only for a valid date. An invalid one leaves them all to ReadTime, which
    // then cannot read them as a time.
    if (serial) t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
    return serial;
  };
  // Numeric forms need the same separator twice. A four-digit first number reads as year-month-day
  // ("2026-01-15"), and anything else as month/day/year ("1/15/26" gives 2026, 1, 15).
  if (is(0, K::kNumber) && is(2, K::kNumber) && is(4, K::kNumber) &&
      ((sep(1, "/") && sep(3, "/")) || (sep(1, "-") && sep(3, "-")))) {
    if (t[0].text.size() == 4) return take(5, DaySerial(t[0].number, t[2].number, t[4].number));
    return take(5, DaySerial(FullYear(t[4]), t[0].number, t[2].number));
  }
  // Word forms are month-name day year ("January 15, 2026", with the comma dropped by Tokens) or
  // day month-name year ("15 Jan 2026").
  if (is(0, K::kWord) && is(1, K::kNumber) && is(2, K::kNumber)) {
    if (auto m = MonthOfName(t[0].text)) return take(3, DaySerial(FullYear(t[2]), *m, t[1].number));
  }
  if (is(0, K::kNumber) && is(1, K::kWord) && is(2, K::kNumber)) {
    if (auto m = MonthOfName(t[1].text)) return take(3, DaySerial(FullYear(t[2]), *m, t[0].number));
  }
  return std::nullopt;
}

// The time of day the rest of the tokens give, as a fraction of a day; nullopt when they give
// none or something else.
std::optional<double> ReadTime(const std::vector<Token>& t) {
  using K = Token::Kind;
  // Reads up to three numbers joined by colons. A colon after the third leaves a token unread, and
  // a trailing colon leaves too few numbers; either way the time fails.
  std::size_t i = 0;
  std::vector<int> parts;
  while (i < t.size() && t[i].kind == K::kNumber) {
    parts.push_back(t[i].number);
    ++i;
    if (i < t.size() && t[i].kind == K::kSeparator && t[i].text == ":" && parts.size() < 3)
      ++i;
    else
      break;
  }
  if (parts.size() < 2) return std::nullopt;
  int hour = parts[0];
  const int minute = parts[1], second = parts.size() > 2 ? parts[2] : 0;
  if (i < t.size() && t[i].kind == K::kWord && (t[i].text == "am" || t[i].text == "pm")) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 AM becomes hour 0 and 1 PM hour 13, so "1:30 PM" gives (13*3600 + 1800) / 86400 = 0.5625.
    hour = hour % 12 + (t[i].text == "pm" ? 12 : 0);
    ++i;
  }
  if (i != t.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

}  // namespace

Date DateFromParts(int year, int month, int day) {
  return Date{static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochSerial)};
}

std::string DateText(Date date) {
  long long day = static_cast<long long>(std::floor(date.serial));
  long long seconds = std::llround((date.serial - static_cast<double>(day)) * kSecondsPerDay);
  // Rounding can reach a full day, as for serial 0.999999999, which then carries into the next day
  // at midnight.
  if (seconds >= kSecondsPerDay) {
    ++day;
    seconds -= kSecondsPerDay;
  }
  std::string text;
  // Only a zero whole part with a nonzero time prints the time alone, while serial 0 prints
  // "12/30/1899". Negative serials floor, so -0.25 is "12/29/1899 6:00:00 PM".
  if (day != 0 || seconds == 0) {
    const Civil c = CivilFromDays(day - kUnixEpochSerial);
    text = std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + std::to_string(c.year);
  }
  if (seconds != 0) {
    const long long hour = seconds / 3600;
    char time[32];
    std::snprintf(time, sizeof time, "%lld:%02lld:%02lld %s", (hour + 11) % 12 + 1,
                  seconds / 60 % 60, seconds % 60, hour < 12 ? "AM" : "PM");
    text += (text.empty() ? "" : " ") + std::string(time);
  }
  return text;
}

std::optional<Date> ParseDateText(std::string_view text) {
  auto tokens = Tokens(text);
  if (!tokens || tokens->empty()) return std::nullopt;
  const std::optional<double> day = ReadDate(*tokens);
  // A text that is only a date needs no time. Otherwise the rest must be a time, and with no date
  // the serial is the time's fraction alone.
  if (tokens->empty()) return day ? std::optional<Date>(Date{*day}) : std::nullopt;
  const std::optional<double> time = ReadTime(*tokens);
  if (!time) return std::nullopt;
  return Date{day.value_or(0) + *time};
}

bool IsDate(const Variant& value) {
  if (std::holds_alternative<Date>(value)) return true;
  const std::string* text = std::get_if<std::string>(&value);
  return text && ParseDateText(*text).has_value();
}

Date CDate(const Variant& value) {
  if (const Date* d = std::get_if<Date>(&value)) return *d;
  if (const double* n = std::get_if<double>(&value)) return Date{*n};
  if (std::holds_alternative<std::monostate>(value)) return Date{};
  if (const std::string* text = std::get_if<std::string>(&value))
    if (auto d = ParseDateText(*text)) return *d;
  // Booleans, error values and text that does not read as a date end here.
  throw office::Error(office::err::kTypeMismatch, "Type mismatch");
}

}  // namespace office::vb
