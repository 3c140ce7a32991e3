// Values, their order and conversions, typed-text reading, dates and the decimal rounding.
#include "office/excel/calc/value.h"

#include <gtest/gtest.h>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/typed_text.h"
#include "office/excel/calc/wildcards.h"

namespace office::excel {
namespace {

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
  EXPECT_LT(CompareValues(N(1e300), T("")), 0);
  EXPECT_LT(CompareValues(T("zzz"), B(false)), 0);
  EXPECT_LT(CompareValues(B(false), B(true)), 0);
  EXPECT_EQ(CompareValues(T("Apple"), T("aPPLE")), 0);
  EXPECT_LT(CompareValues(T("apple"), T("Banana")), 0);
  EXPECT_EQ(CompareValues(Value(), N(0)), 0);
  EXPECT_EQ(CompareValues(Value(), T("")), 0);
  EXPECT_EQ(CompareValues(Value(), B(false)), 0);
  EXPECT_EQ(CompareValues(N(0.1 + 0.2), N(0.3)), 0);  // equal in 15 digits
  EXPECT_LT(CompareValues(N(0.3), N(0.3000000001)), 0);
}

TEST(Value, CoercionsFollowTheWorksheet) {
  EXPECT_EQ(CoerceToNumber(T(" 1e3 ")), N(1000));
  EXPECT_EQ(CoerceToNumber(T("50%")), N(0.5));
  EXPECT_EQ(CoerceToNumber(T("1/2/2020")), N(43832));
  EXPECT_EQ(CoerceToNumber(T("1 1/2")), N(1.5));
  EXPECT_EQ(CoerceToNumber(T("abc")), Value::Error(ErrorCode::kValue));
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

TEST(Value, ErrorTextsAndNumbers) {
  EXPECT_EQ(ErrorText(ErrorCode::kDiv0), "#DIV/0!");
  EXPECT_EQ(ParseErrorText("#n/a"), ErrorCode::kNA);
  EXPECT_FALSE(ParseErrorText("#RECALCULATE").has_value());
  EXPECT_EQ(VbaErrorNumber(ErrorCode::kDiv0), 2007);
  EXPECT_EQ(VbaErrorNumber(ErrorCode::kNA), 2042);
}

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
  for (const char* no :
       {"abc",     "1,23",    "2/30/2020", "13/1/2020", "1.2.3",  "25:61",
        "",        "$",       "1e",        "1 1/0",     "1 -1/2", "1.5 1/2",
        "1 1.5/2", "1 1/2/3", "1 /2",      "1 1 /2",    "1 1/ 2", "$1 1/2",
        "1 1/2%",  "(1 1/2)", "1,000 1/2", "- 1 1/2",   "1 1/2x", "1 1/1234567890123456"})
    EXPECT_FALSE(ParseTypedNumber(no).has_value()) << no;
  EXPECT_FALSE(ParseTypedNumber("5-Jan").has_value());  // no year known
  EXPECT_EQ(ParseTypedNumber("5-Jan", 2020)->number, 43835);
  // A fraction without a whole number stays a date.
  EXPECT_FALSE(ParseTypedNumber("1/2").has_value());
  EXPECT_EQ(ParseTypedNumber("1/2", 2020)->format, "d-mmm");
}

TEST(Wildcards, MatchWithoutCaseAndEscapeWithTilde) {
  EXPECT_TRUE(WildcardMatch(U"a*c?", U"ABBCD"));
  EXPECT_TRUE(WildcardMatch(U"~*x", U"*X"));
  EXPECT_FALSE(WildcardMatch(U"~*x", U"ax"));
  EXPECT_TRUE(WildcardMatch(U"\u00E9?", U"\u00C9T"));  // Latin-1 letters fold
  EXPECT_FALSE(WildcardMatch(U"\u0153", U"\u0152"));   // Latin Extended-A ones do not
}

TEST(DateSerial, HasTheLeapDayOf1900) {
  EXPECT_EQ(*DateToSerial(1900, 1, 1), 1);
  EXPECT_EQ(*DateToSerial(1900, 2, 29), 60);
  EXPECT_EQ(*DateToSerial(1900, 3, 1), 61);
  EXPECT_EQ(*DateToSerial(9999, 12, 31), kMaxDateSerial);
  EXPECT_FALSE(DateToSerial(1900, 1, -1).has_value());
  CivilDate d = SerialToDate(60);
  EXPECT_EQ(d.month * 100 + d.day, 229);
  d = SerialToDate(43832.75);
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20200102);
  EXPECT_EQ(SerialWeekday(1), 0);      // 1 January 1900 counts as a Sunday
  EXPECT_EQ(SerialWeekday(43832), 4);  // 2 January 2020 was a Thursday
}

TEST(Decimal, RoundsOnFifteenDigitsHalfAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(2.675, 2), 2.68);
  EXPECT_EQ(RoundHalfAway(1.005, 2), 1.01);
  EXPECT_EQ(RoundHalfAway(-0.5, 0), -1);
  EXPECT_EQ(RoundHalfAway(999.995, 2), 1000);
  EXPECT_EQ(RoundHalfAway(1234.5, -5), 0);
  EXPECT_EQ(RoundHalfAway(56789, -5), 100000);
  Decimal d = Decimal::FromDouble(0.1 + 0.2);
  EXPECT_EQ(d.digits, "3");
  EXPECT_EQ(d.point, 0);
}

}  // namespace
}  // namespace office::excel
