// Number formats: a value and a format code give the text a cell shows.
#include "office/excel/calc/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace office::excel {
namespace {

struct FormatCase {
  Value value;
  const char* code;
  const char* shown;
};

Value N(double x) {
  return Value::Number(x);
}

TEST(NumberFormat, GeneralShowsElevenCharacters) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {1234.5, "1234.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333"},
      {2.0 / 3, "0.666666667"},
      {-1.0 / 3, "-0.333333333"},
      {123456.7891, "123456.7891"},
      {123456.789012345, "123456.789"},
      {12345678901, "12345678901"},
      {99999999999, "99999999999"},
      {99999999999.7, "1E+11"},
      {123456789012, "1.23457E+11"},
      {100000000000, "1E+11"},
      {1234567890123, "1.23457E+12"},
      {-1234567890123, "-1.23457E+12"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.000123456789, "0.000123457"},
      {0.00001, "1E-05"},
      {0.0000123456, "1.23456E-05"},
      {2.675, "2.675"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(FormatGeneral(n), text) << n;
}

TEST(NumberFormat, CodesShowValuesAsTheWorksheetDoes) {
  const FormatCase cases[] = {
      {N(1234.567), "0", "1235"},
      {N(1234.567), "0.00", "1234.57"},
      {N(2.675), "0.00", "2.68"},
      {N(-2.675), "0.00", "-2.68"},
      {N(1234.567), "#,##0", "1,235"},
      {N(1234567.891), "#,##0.00", "1,234,567.89"},
      {N(1234.567), "$#,##0.00", "$1,234.57"},
      {N(-1234.567), "$#,##0.00_);($#,##0.00)", "($1,234.57)"},
      {N(1234.567), "$#,##0.00_);($#,##0.00)", "$1,234.57 "},
      {N(0.125), "0%", "13%"},
      {N(0.125), "0.0%", "12.5%"},
      {N(12345.678), "0.00E+00", "1.23E+04"},
      {N(0.00012), "0.00E+00", "1.20E-04"},
      {N(12345.678), "##0.0E+0", "12.3E+3"},
      {N(1.5), "# ?/?", "1 1/2"},
      {N(3.25), "# ?/?", "3 1/4"},
      {N(0.3333), "?/?", "1/3"},
      {N(2.4), "# ?/4", "2 2/4"},
      {N(5), "0;-0;\"zero\";\"text: \"@", "5"},
      {N(-5), "0;-0;\"zero\";\"text: \"@", "-5"},
      {N(0), "0;-0;\"zero\";\"text: \"@", "zero"},
      {Value::Text("hi"), "0;-0;\"zero\";\"text: \"@", "text: hi"},
      {Value::Text("hi"), "0.00", "hi"},
      {N(-5), "0;(0)", "(5)"},
      {N(-5), "0.0", "-5.0"},
      {N(-0.04), "0.0", "-0.0"},  // a negative that rounds to zero keeps its sign
      {N(150), "[>100]\"big\";\"small\"", "big"},
      {N(50), "[>100]\"big\";\"small\"", "small"},
      {N(3), "[Red]0.00", "3.00"},
      {N(-3), "0.00;[Red]-0.00", "-3.00"},
      {N(5), "0\" items\"", "5 items"},
      {N(5), "\\$0", "$5"},
      {N(1234567), "#,##0,", "1,235"},
      {N(1234567), "0.0,,", "1.2"},
      {N(123456789), "000-00-0000", "123-45-6789"},
      {N(0.5), "#.##", ".5"},
      {N(7), "000", "007"},
      {N(100.1), "0.0", "100.1"},
      {N(5), "@", "5"},
      {N(1234.5), "[$\xE2\x82\xAC-407]#,##0.00",
       "\xE2\x82\xAC"
       "1,234.50"},
      {N(39449), "m/d/yyyy", "1/2/2008"},
      {N(39449), "mmm d, yyyy", "Jan 2, 2008"},
      {N(39449), "mmmm", "January"},
      {N(39449), "dddd", "Wednesday"},
      {N(39449), "d-mmm-yy", "2-Jan-08"},
      {N(39449.75), "h:mm AM/PM", "6:00 PM"},
      {N(39449.75), "hh:mm:ss", "18:00:00"},
      {N(39449.5), "m/d/yy h:mm", "1/2/08 12:00"},
      {N(0.5), "h:mm", "12:00"},
      {N(1.5), "[h]:mm", "36:00"},
      {N(0.000011574), "h:mm:ss", "0:00:01"},
      {N(0.51), "h:mm:ss.00", "12:14:24.00"},
      {N(60), "yyyy-mm-dd", "1900-02-29"},
      {N(0), "m/d/yyyy", "1/0/1900"},
      {N(-1), "m/d/yyyy", "########"},
      {Value::Boolean(true), "0.00", "TRUE"},
      {Value::Error(ErrorCode::kDiv0), "0.00", "#DIV/0!"},
      {N(1234.5), "General", "1234.5"},
      {N(1234.5), "General\" kg\"", "1234.5 kg"},
  };
  for (const FormatCase& c : cases) {
    auto f = NumberFormat::Parse(c.code);
    ASSERT_TRUE(f.has_value()) << c.code;
    EXPECT_EQ(f->Format(c.value), c.shown) << c.code;
  }
}

TEST(NumberFormat, MalformedCodesAreRefused) {
  for (const char* code : {"0.00\"", "[Red", "0;0;0;0;0", "\\"}) {
    EXPECT_FALSE(NumberFormat::Parse(code).has_value()) << code;
  }
  EXPECT_EQ(FormatValue(Value::Number(1.5), "0.0\""), "1.5");  // falls back to General
}

TEST(NumberFormat, RoundsAsDisplayedAndTellsDatesAndText) {
  EXPECT_EQ(NumberFormat::Parse("0.00")->RoundAsDisplayed(1.005), 1.01);
  EXPECT_EQ(NumberFormat::Parse("0%")->RoundAsDisplayed(0.1234), 0.12);
  EXPECT_EQ(NumberFormat::Parse("#,##0,")->RoundAsDisplayed(1234567), 1235000);
  EXPECT_EQ(NumberFormat().RoundAsDisplayed(1.0 / 3), 1.0 / 3);
  EXPECT_TRUE(NumberFormat::Parse("m/d/yyyy")->IsDateFormat());
  EXPECT_FALSE(NumberFormat::Parse("0.00")->IsDateFormat());
  EXPECT_TRUE(NumberFormat::Parse("@")->IsTextFormat());
}

}  // namespace
}  // namespace office::excel

namespace office::excel {
namespace {

TEST(NumberFormat, NamedDateFormatsAndTheGeneralDate) {
  EXPECT_EQ(FormatGeneralDate(44201.12783564815), "1/5/2021 3:04:05 AM");
  EXPECT_EQ(FormatGeneralDate(44201.5), "1/5/2021 12:00:00 PM");
  EXPECT_EQ(FormatGeneralDate(44201), "1/5/2021");
  EXPECT_EQ(FormatGeneralDate(0.75), "6:00:00 PM");
  EXPECT_EQ(FormatValue(Value::Number(44201.75), "General Date"), "1/5/2021 6:00:00 PM");
  EXPECT_EQ(FormatValue(Value::Number(44201.75), "short date"), "1/5/2021");
  EXPECT_EQ(FormatValue(Value::Number(44201.75), "Long Date"), "Tuesday, January 5, 2021");
  EXPECT_EQ(FormatValue(Value::Number(44201.75), "Short Time"), "18:00");
}

}  // namespace
}  // namespace office::excel
