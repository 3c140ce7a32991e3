// The Visual Basic value helpers: comparison by kind, CStr, Val, IsNumeric and rounding halves to
// even, as tables of values and what the language gives for them.
#include "office/common/vb_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/error_number.h"

namespace office::vb {
namespace {

using corvane::testing::ErrorNumberOf;

const Variant kEmpty{};
Variant Num(double x) {
  return Variant(x);
}
Variant Str(const char* s) {
  return Variant(std::string(s));
}

TEST(VbValueTest, ValuesCompareByKind) {
  struct Case {
    Variant a, b;
    int order;
  };
  const Case cases[] = {
      {Num(90), Num(90), 0},       {Num(85), Num(90), -1},       {Num(0.1 + 0.2), Num(0.3), 1},
      {Str("abc"), Str("abc"), 0}, {Str("ABC"), Str("abc"), -1}, {Str("320"), Num(320), 1},
      {Num(320), Str("320"), -1},  {kEmpty, Num(0), 0},          {kEmpty, Str(""), 0},
      {kEmpty, kEmpty, 0},         {kEmpty, Num(-1), 1},         {Str(""), kEmpty, 0},
      {Variant(true), Num(-1), 0}, {Variant(false), kEmpty, 0},  {Str("a"), kEmpty, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b), c.order) << CStr(c.a) << " vs " << CStr(c.b);
    EXPECT_EQ(Equal(c.a, c.b), c.order == 0) << CStr(c.a) << " vs " << CStr(c.b);
  }
  EXPECT_EQ(ErrorNumberOf([] { Equal(Variant(ErrorValue{2042}), Num(1)); }), 13);
}

TEST(VbValueTest, CStrWritesWhatTheLanguageWrites) {
  const std::pair<Variant, std::string> cases[] = {
      {Num(85), "85"},
      {Num(-12.5), "-12.5"},
      {Num(0.1 + 0.2), "0.3"},
      {Num(123456789012345), "123456789012345"},
      {Num(1e15), "1E+15"},
      {Num(1.0 / 7000), "1.42857142857143E-04"},
      {Num(0.0001), "0.0001"},
      {Num(1234567.5), "1234567.5"},
      {Num(0), "0"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {kEmpty, ""},
      {Str("as is "), "as is "},
      {Variant(ErrorValue{2007}), "Error 2007"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(CStr(value), text);
}

TEST(VbValueTest, ValReadsTheNumberATextBeginsWith) {
  const std::pair<const char*, double> cases[] = {
      {"3", 3},     {"  12abc", 12}, {"-4.5", -4.5}, {"1 2 3", 123}, {"1e3x", 1000},
      {"2D2", 200}, {"1,000", 1},    {".5", 0.5},    {"abc", 0},     {"", 0},
      {"+7", 7},    {"1e", 1},       {"-", 0},       {"\t\n 8", 8},  {"3.2.1", 3.2},
  };
  for (const auto& [text, number] : cases) EXPECT_DOUBLE_EQ(Val(text), number) << text;
  EXPECT_EQ(ErrorNumberOf([] { Val("1e999"); }), 6);
}

TEST(VbValueTest, IsNumericAllowsBlanksAroundANumber) {
  const std::pair<Variant, bool> cases[] = {
      {Str("12"), true},     {Str(" 01 "), true}, {Str("-3.5"), true},
      {Str("1,000"), true},  {Str("1e3"), true},  {Str(".5"), true},
      {Str(""), false},      {Str(" "), false},   {Str("12a"), false},
      {Str("1 2"), false},   {Str("1e"), false},  {Str(","), false},
      {Str("Name"), false},  {Str("-"), false},   {Num(3), true},
      {Variant(true), true}, {kEmpty, true},      {Variant(ErrorValue{2042}), false},
  };
  for (const auto& [value, numeric] : cases) EXPECT_EQ(IsNumeric(value), numeric) << CStr(value);
}

TEST(VbValueTest, RoundingTakesHalvesToTheEvenNeighbour) {
  struct Case {
    double number;
    int digits;
    double rounded;
  };
  const Case cases[] = {
      {2.5, 0, 2}, {3.5, 0, 4},      {-2.5, 0, -2},    {0.5, 0, 0},      {1.5, 0, 2},
      {2.6, 0, 3}, {12.46, 1, 12.5}, {12.45, 1, 12.4}, {12.35, 1, 12.4}, {2.675, 2, 2.68},
      {85, 1, 85}, {0.04, 1, 0},     {1e20, 0, 1e20},  {-0.05, 1, -0.0}, {0.0500001, 1, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundHalfEven(c.number, c.digits), c.rounded) << c.number << " to " << c.digits;
  EXPECT_EQ(ErrorNumberOf([] { RoundHalfEven(1.5, -1); }), 5);
}

}  // namespace
}  // namespace office::vb

namespace office::vb {
namespace {

TEST(VbValueTest, DatesAreAKindOfTheirOwnReadFromTheTextsTheLanguageReads) {
  // 46037 is 1/15/2026; 0.5625 is 1:30 PM.
  struct Case {
    Variant value;
    std::optional<double> date;  // nullopt: no date
  };
  const Case cases[] = {
      {Variant(Date{46037}), 46037},
      {Str("1/15/2026"), 46037},
      {Str("01/15/26"), 46037},
      {Str("1-15-2026"), 46037},
      {Str("2026-01-15"), 46037},
      {Str("Jan 15, 2026"), 46037},
      {Str("15 January 2026"), 46037},
      {Str("1/15/2026 1:30 PM"), 46037.5625},
      {Str("1/15/2026 13:30:00"), 46037.5625},
      {Str("1:30:00 PM"), 0.5625},
      {Str("2/29/2024"), 45351},
      {Str("2/30/2026"), std::nullopt},
      {Str("13/1/2026"), std::nullopt},
      {Str("13:30 PM"), std::nullopt},
      {Str("Smith"), std::nullopt},
      {Str("42"), std::nullopt},
      {Num(46037), std::nullopt},
      {kEmpty, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.value));
    EXPECT_EQ(IsDate(c.value), c.date.has_value());
    if (c.date) {
      EXPECT_DOUBLE_EQ(CDate(c.value).serial, *c.date);
    }
  }
  EXPECT_EQ(CDate(Num(46037)), Date{46037});
  EXPECT_EQ(ErrorNumberOf([] { CDate(Str("Smith")); }), 13);

  const std::pair<Variant, int> kinds[] = {
      {kEmpty, vbEmpty},          {Num(1), vbDouble},
      {Variant(Date{1}), vbDate}, {Str("1/1/2026"), vbString},
      {Variant(true), vbBoolean}, {Variant(ErrorValue{2007}), vbError}};
  for (const auto& [value, kind] : kinds) EXPECT_EQ(VarType(value), kind);

  const std::pair<double, const char*> texts[] = {
      {46037, "1/15/2026"}, {46037.5625, "1/15/2026 1:30:00 PM"}, {0.5625, "1:30:00 PM"},
      {0.0, "12/30/1899"},  {1.0 / 86400, "12:00:01 AM"},         {46037.99999999, "1/16/2026"}};
  for (const auto& [serial, text] : texts) EXPECT_EQ(CStr(Variant(Date{serial})), text);

  EXPECT_TRUE(Equal(Variant(Date{46037}), Num(46037)));
  EXPECT_EQ(Compare(Variant(Date{46037}), Str("x")), -1);
  EXPECT_FALSE(IsNumeric(Variant(Date{46037})));
}

}  // namespace
}  // namespace office::vb
