// Values, their order and conversions, typed-text reading, dates and the decimal rounding.
#include "office/excel/calc/value.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/typed_text.h"
#include "office/excel/calc/wildcards.h"

namespace office::excel {
namespace {

// One-letter builders that keep the expectation lines short.
Value N(double x) {
  return Value::Number(x);
}
Value T(const char* s) {
  return Value::Text(s);
}
Value B(bool b) {
  return Value::Boolean(b);
}

TEST(Value, OrderIsNumbersThenTextsThenLogicalsWithTextsWithoutCase) {
  // Any number sorts before any text, even the largest number against the empty text.
  EXPECT_LT(CompareValues(N(1e300), T("")), 0);
  EXPECT_LT(CompareValues(T("zzz"), B(false)), 0);
  EXPECT_LT(CompareValues(B(false), B(true)), 0);
  // Texts compare without case, so these two are equal.
  EXPECT_EQ(CompareValues(T("Apple"), T("aPPLE")), 0);
  EXPECT_LT(CompareValues(T("apple"), T("Banana")), 0);
  // An empty value equals 0, "" and FALSE, taking the type of whatever it is compared with.
  EXPECT_EQ(CompareValues(Value(), N(0)), 0);
  EXPECT_EQ(CompareValues(Value(), T("")), 0);
  EXPECT_EQ(CompareValues(Value(), B(false)), 0);
  EXPECT_EQ(CompareValues(N(0.1 + 0.2), N(0.3)), 0);  // equal in 15 digits
  EXPECT_LT(CompareValues(N(0.3), N(0.3000000001)), 0);
}

TEST(Value, CoercionsFollowTheWorksheet) {
  EXPECT_EQ(CoerceToNumber(T(" 1e3 ")), N(1000));
  EXPECT_EQ(CoerceToNumber(T("50%")), N(0.5));
  // 43832 is 2 January 2020, the serial that the DateSerial test below also checks.
  EXPECT_EQ(CoerceToNumber(T("1/2/2020")), N(43832));
  EXPECT_EQ(CoerceToNumber(T("1 1/2")), N(1.5));
  EXPECT_EQ(CoerceToNumber(T("abc")), Value::Error(ErrorCode::kValue));
  // The text "TRUE" does not become a number, though the logical TRUE becomes 1 on the next line.
  EXPECT_EQ(CoerceToNumber(T("TRUE")), Value::Error(ErrorCode::kValue));
  EXPECT_EQ(CoerceToNumber(B(true)), N(1));
  EXPECT_EQ(CoerceToNumber(Value()), N(0));
  EXPECT_EQ(CoerceToText(N(1.0 / 3)), T("0.333333333333333"));
  EXPECT_EQ(CoerceToText(N(1e20)), T("1E+20"));
  EXPECT_EQ(CoerceToText(N(-0.5)), T("-0.5"));
  EXPECT_EQ(CoerceToText(N(123456789012345678.0)), T("1.23456789012346E+17"));
  EXPECT_EQ(CoerceToText(B(false)), T("FALSE"));
  EXPECT_EQ(CoerceToBoolean(T("true")), B(true));
  EXPECT_EQ(CoerceToBoolean(T("yes")), Value::Error(ErrorCode::kValue));
  EXPECT_EQ(CoerceToBoolean(N(-2)), B(true));
}

// Texts of every length behave alike, whether a value keeps its own copy or shares it.
TEST(Value, TextsOfAnyLengthCompareByContent) {
  // Lengths are picked on both sides of 16 and of 64 so that every storage case runs the same
  // checks.
  for (const std::size_t length : {0, 15, 16, 63, 64, 65, 200, 5000}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'q');
    const Value a = Value::Text(text);
    const Value copy = a;
    EXPECT_TRUE(a.IsText());
    EXPECT_EQ(a.type(), Value::Type::kText);
    EXPECT_EQ(a.text(), text);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(Value::Text(text), a);
    EXPECT_NE(Value::Text(text + "r"), a);
    if (length > 0) {
      // Skipped at length 0, where both texts would be empty and equal.
      EXPECT_NE(Value::Text(std::string(length, 'r')), a);
    }
    // Upper-case Q against lower-case q compares as 0, since ordering ignores case.
    EXPECT_EQ(CompareValues(Value::Text(std::string(length, 'Q')), a), 0);
    EXPECT_LT(CompareValues(a, Value::Text(text + "r")), 0);
    EXPECT_EQ(CoerceToText(a), a);
    EXPECT_TRUE(a.AsciiText());
    // A non-ASCII character at the end and then at the start must both clear AsciiText.
    EXPECT_FALSE(Value::Text(text + "\xC3\xA9").AsciiText());
    EXPECT_FALSE(Value::Text("\xC3\xA9" + text).AsciiText());
  }
}

// Error texts parse without case, an unknown # text gives no code, and each code maps to its VBA
// error number.
TEST(Value, ErrorTextsAndNumbers) {
  EXPECT_EQ(ErrorText(ErrorCode::kDiv0), "#DIV/0!");
  EXPECT_EQ(ParseErrorText("#n/a"), ErrorCode::kNA);
  EXPECT_FALSE(ParseErrorText("#RECALCULATE").has_value());
  EXPECT_EQ(VbaErrorNumber(ErrorCode::kDiv0), 2007);
  EXPECT_EQ(VbaErrorNumber(ErrorCode::kNA), 2042);
}

// Each row gives typed text, the number it reads as, and the number format it implies; 43832 is 2
// January 2020.
TEST(TypedText, ReadsNumbersDatesAndTimesByUsRules) {
  struct Row {
    const char* text;
    double number;
    const char* format;
  };
  const Row rows[] = {
      {"1,234", 1234, "#,##0"},
      {"1,234.50", 1234.5, "#,##0.00"},
      {"$1,000.50", 1000.5, "$#,##0.00_);($#,##0.00)"},
      {"-$5", -5, "$#,##0_);($#,##0)"},
      {"(5)", -5, ""},
      {"12.5%", 0.125, "0.00%"},
      {"1e3", 1000, "0.00E+00"},
      {"1/2/2020", 43832, "m/d/yyyy"},
      {"2020-01-02", 43832, "m/d/yyyy"},
      {"1/2/20", 43832, "m/d/yyyy"},
      {"2-Jan-2020", 43832, "d-mmm-yy"},
      {"January 2, 2020", 43832, "d-mmm-yy"},
      {"Jan-2020", 43831, "mmm-yy"},
      {"3:30 PM", 15.5 / 24, "h:mm AM/PM"},
      {"15:30:36", (15 * 3600 + 30 * 60 + 36) / 86400.0, "h:mm:ss"},
      {"1/2/2020 12:00", 43832.5, "m/d/yyyy h:mm"},
      // Mixed fractions, with as many denominator digits as the fraction in lowest terms needs.
      {"1 1/2", 1.5, "# ?/?"},
      {"-1 1/2", -1.5, "# ?/?"},
      {"+2 1/4", 2.25, "# ?/?"},
      {"0 3/4", 0.75, "# ?/?"},
      {" 0 3/4 ", 0.75, "# ?/?"},
      {"1  1/2", 1.5, "# ?/?"},
      {"1 3/2", 2.5, "# ?/?"},  // more than a whole in the fraction
      {"0 2/16", 0.125, "# ?/?"},
      {"3 4/4", 4, "# ?/?"},
      {"0 7/16", 0.4375, "# ?\?/?\?"},
      {"2 1/100", 2.01, "# ??\?/??\?"},
      {"0 1/1000", 0.001, "# ??\?/??\?"},
  };
  for (const Row& r : rows) {
    auto n = ParseTypedNumber(r.text);
    ASSERT_TRUE(n.has_value()) << r.text;
    EXPECT_NEAR(n->number, r.number, 1e-9) << r.text;
    EXPECT_EQ(n->format, r.format) << r.text;
  }
  // Rejected by US rules: "1,23" has bad grouping, "2/30/2020" has no such day, "13/1/2020" has
  // month 13, and a sign, currency, percent or bracket may not surround a mixed fraction.
  for (const char* no :
       {"abc",     "1,23",    "2/30/2020", "13/1/2020", "1.2.3",  "25:61",
        "",        "$",       "1e",        "1 1/0",     "1 -1/2", "1.5 1/2",
        "1 1.5/2", "1 1/2/3", "1 /2",      "1 1 /2",    "1 1/ 2", "$1 1/2",
        "1 1/2%",  "(1 1/2)", "1,000 1/2", "- 1 1/2",   "1 1/2x", "1 1/1234567890123456"})
    EXPECT_FALSE(ParseTypedNumber(no).has_value()) << no;
  EXPECT_FALSE(ParseTypedNumber("5-Jan").has_value());  // no year known
  // With the year given, 5 January 2020 is three days after 43832, so 43835.
  EXPECT_EQ(ParseTypedNumber("5-Jan", 2020)->number, 43835);
  // A fraction without a whole number stays a date.
  EXPECT_FALSE(ParseTypedNumber("1/2").has_value());
  // With a year, "1/2" reads as a day-and-month date, not the fraction one half.
  EXPECT_EQ(ParseTypedNumber("1/2", 2020)->format, "d-mmm");
}

TEST(Wildcards, MatchWithoutCaseAndEscapeWithTilde) {
  // '*' takes "BB", 'c' matches 'C' without case, and '?' takes 'D'.
  EXPECT_TRUE(WildcardMatch(U"a*c?", U"ABBCD"));
  EXPECT_TRUE(WildcardMatch(U"~*x", U"*X"));
  EXPECT_FALSE(WildcardMatch(U"~*x", U"ax"));
  EXPECT_TRUE(WildcardMatch(U"\u00E9?", U"\u00C9T"));  // Latin-1 letters fold
  EXPECT_FALSE(WildcardMatch(U"\u0153", U"\u0152"));   // Latin Extended-A ones do not
}

// A plain dynamic-programming matcher: the meaning the fast one must keep.
bool ReferenceMatch(std::u32string_view p, std::u32string_view t) {
  // Tokens: literal character, or '?' / '*' as wildcards.
  std::vector<std::pair<char32_t, bool>> tok;
  // A tilde before '*', '?' or '~' makes that character a literal; before anything else the tilde
  // stays a literal itself.
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == U'~' && i + 1 < p.size() &&
        (p[i + 1] == U'*' || p[i + 1] == U'?' || p[i + 1] == U'~'))
      tok.emplace_back(p[++i], false);
    else
      tok.emplace_back(p[i], p[i] == U'*' || p[i] == U'?');
  }
  // Folds ASCII A–Z only, so the random test alphabet must stay within ASCII.
  auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
  // m[i][j] is true when the first i tokens match the first j characters of the text.
  std::vector<std::vector<bool>> m(tok.size() + 1, std::vector<bool>(t.size() + 1, false));
  m[0][0] = true;
  for (std::size_t i = 1; i <= tok.size(); ++i) {
    const auto [c, wild] = tok[i - 1];
    for (std::size_t j = 0; j <= t.size(); ++j) {
      // '*' matches nothing (row above) or one more character on top of a match it already made
      // (column to the left).
      if (wild && c == U'*')
        m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      else if (j > 0)
        m[i][j] = m[i - 1][j - 1] && ((wild && c == U'?') || lower(c) == lower(t[j - 1]));
    }
  }
  return m[tok.size()][t.size()];
}

TEST(Wildcards, WholeMatchAndSearchAgreeWithAPlainMatcher) {
  // A fixed seed makes every round repeatable, so a failing round number can be rerun.
  std::mt19937 rng(7);
  // Both alphabets include '*', '?' and '~' so escapes in patterns and literal wildcard characters
  // in texts both occur.
  const std::u32string pattern_chars = U"aAb*?~", text_chars = U"aAb*?~";
  // Draws a length from 0 to most, so empty patterns and texts are tried too.
  auto draw = [&](const std::u32string& from, std::size_t most) {
    std::u32string s(rng() % (most + 1), U' ');
    for (char32_t& c : s) c = from[rng() % from.size()];
    return s;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::u32string p = draw(pattern_chars, 7), t = draw(text_chars, 10);
    const WildcardPattern pattern(p);
    ASSERT_EQ(pattern.Matches(t), ReferenceMatch(p, t)) << round;
    // SEARCH's place: the first start from which some prefix of the rest matches.
    const std::size_t from = rng() % (t.size() + 1);
    // Brute force: the first start at or after from where some substring, the empty one included,
    // matches the whole pattern.
    std::optional<std::size_t> expected;
    for (std::size_t s = from; s <= t.size() && !expected; ++s)
      for (std::size_t e = s; e <= t.size() && !expected; ++e)
        if (ReferenceMatch(p, t.substr(s, e - s))) expected = s;
    ASSERT_EQ(pattern.Find(t, from), expected) << round;
  }
}

TEST(Wildcards, RunsLongerThanOneBlockOfTheScan) {
  // Runs of 100 and 130 characters span two and three 64-character blocks.
  std::u32string text(300, U'a');
  // A single 'b' at index 150, with 150 a's before it and 149 after.
  text[150] = U'b';
  std::u32string run = std::u32string(99, U'a') + U"b";
  EXPECT_TRUE(WildcardPattern(U"*" + run + U"*").Matches(text));
  // The 100-character run ends on the 'b' at 150, so it starts at 51.
  EXPECT_EQ(WildcardPattern(run).Find(text), 51u);
  // From 5 the pattern matches at once: 'a' at 5, then '*' spans up to the run.
  EXPECT_EQ(WildcardPattern(U"a*" + run).Find(text, 5), 5u);
  run[40] = U'?';
  EXPECT_EQ(WildcardPattern(run).Find(text), 51u);
  // Needs 160 a's before a 'b', but only 150 precede it.
  EXPECT_FALSE(WildcardPattern(U"*" + std::u32string(160, U'a') + U"b*").Matches(text));
  // The 'b' at 150, 129 characters through 279, then 'a' at 280 fit, and the leading '*' lets the
  // match begin at 0.
  EXPECT_EQ(WildcardPattern(U"*b" + std::u32string(129, U'?') + U"a").Find(text), 0u);
  // Only 149 characters follow the 'b', one short of 150.
  EXPECT_FALSE(WildcardPattern(U"*b" + std::u32string(150, U'?')).Find(text).has_value());
}

TEST(Wildcards, OnlyEscapedWildcardsStillNeedTheMatcher) {
  EXPECT_TRUE(IsWildcardPattern("a~*"));
  EXPECT_TRUE(IsWildcardPattern("~~"));
  EXPECT_TRUE(IsWildcardPattern("a?"));
  // A tilde before an ordinary character escapes nothing, so a plain comparison suffices.
  EXPECT_FALSE(IsWildcardPattern("a~b"));
  EXPECT_FALSE(IsWildcardPattern("plain"));
  EXPECT_TRUE(WildcardMatch(U"a~~b", U"A~B"));
  EXPECT_TRUE(WildcardMatch(U"a~b", U"a~b"));  // "~" before another character is itself
  EXPECT_TRUE(WildcardMatch(U"a~", U"a~"));
  EXPECT_FALSE(WildcardMatch(U"~?", U"x"));
}

TEST(DateSerial, HasTheLeapDayOf1900) {
  // Serial 60 is 29 February 1900, so dates from 1 March on are one above a true day count.
  EXPECT_EQ(*DateToSerial(1900, 1, 1), 1);
  EXPECT_EQ(*DateToSerial(1900, 2, 29), 60);
  EXPECT_EQ(*DateToSerial(1900, 3, 1), 61);
  EXPECT_EQ(*DateToSerial(9999, 12, 31), kMaxDateSerial);
  EXPECT_FALSE(DateToSerial(1900, 1, -1).has_value());
  CivilDate d = SerialToDate(60);
  EXPECT_EQ(d.month * 100 + d.day, 229);
  // The fraction of a day is ignored when reading the date.
  d = SerialToDate(43832.75);
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20200102);
  // Weekday 0 is Sunday.
  EXPECT_EQ(SerialWeekday(1), 0);      // 1 January 1900 counts as a Sunday
  EXPECT_EQ(SerialWeekday(43832), 4);  // 2 January 2020 was a Thursday
}

TEST(Decimal, RoundsOnFifteenDigitsHalfAwayFromZero) {
  // 2.675 is slightly below itself in binary, but rounding on 15 digits still goes up.
  EXPECT_EQ(RoundHalfAway(2.675, 2), 2.68);
  EXPECT_EQ(RoundHalfAway(1.005, 2), 1.01);
  EXPECT_EQ(RoundHalfAway(-0.5, 0), -1);
  EXPECT_EQ(RoundHalfAway(999.995, 2), 1000);
  // Negative digits round to hundred-thousands: 1234.5 falls to 0 while 56789 rises to 100000.
  EXPECT_EQ(RoundHalfAway(1234.5, -5), 0);
  EXPECT_EQ(RoundHalfAway(56789, -5), 100000);
  // Taken to 15 digits, 0.1+0.2 loses its binary excess and a single digit 3 remains.
  Decimal d = Decimal::FromDouble(0.1 + 0.2);
  EXPECT_EQ(d.digits, "3");
  EXPECT_EQ(d.point, 0);
}

}  // namespace
}  // namespace office::excel
