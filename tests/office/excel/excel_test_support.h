// Shared pieces of the Excel engine tests: a book with the sheets and data the formula tables
// read, and value constructors that keep the tables short.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "office/excel/calc/book.h"
#include "office/excel/calc/function_call.h"
#include "platform/error.h"

namespace office::excel::testing {

inline Value N(double x) {
  return Value::Number(x);
}
inline Value T(std::string s) {
  return Value::Text(std::move(s));
}
inline Value B(bool b) {
  return Value::Boolean(b);
}
inline Value E(ErrorCode e) {
  return Value::Error(e);
}

// A formula and the value it must give. A tolerance of 0 asks for the same number to 12
// significant digits; a positive one is an absolute bound (for results published rounded).
struct Case {
  std::string formula;
  Value expected;
  double tolerance = 0;
};

inline std::string Describe(const Value& v) {
  switch (v.type()) {
    case Value::Type::kEmpty:
      return "<empty>";
    case Value::Type::kNumber: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.17g", v.number());
      return buf;
    }
    case Value::Type::kText:
      return "\"" + v.text() + "\"";
    case Value::Type::kBoolean:
      return v.boolean() ? "TRUE" : "FALSE";
    case Value::Type::kError:
      return std::string(ErrorText(v.error()));
  }
  return "?";
}

}  // namespace office::excel::testing

namespace office::excel {
// Lets GoogleTest print values in failure messages.
inline void PrintTo(const Value& v, std::ostream* os) {
  *os << testing::Describe(v);
}
}  // namespace office::excel

namespace office::excel::testing {

inline ::testing::AssertionResult Matches(const Value& actual, const Case& c) {
  bool ok;
  if (c.expected.IsNumber() && actual.IsNumber()) {
    double a = actual.number(), e = c.expected.number();
    ok = c.tolerance > 0 ? std::fabs(a - e) <= c.tolerance
                         : std::fabs(a - e) <= 1e-12 * std::max(1.0, std::fabs(e));
  } else {
    ok = actual == c.expected;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << c.formula << " gave " << Describe(actual) << ", expected " << Describe(c.expected);
}

// A book with Sheet1 (the data below), Sheet2 and 'My Sheet', calculating automatically.
//   A1:A5  10 20 30 40 50        B1:B5  apple Banana cherry date Elder
//   C1 TRUE, C2 "7", C3 empty    D1:D3  1 "x" TRUE
//   E1:E6  3 1 4 1 5 9           J1:J4  10 20 30 40     K1:K4  a b c d
//   Sheet2!A1 = 5, 'My Sheet'!A1 = 7
class BookFixture : public ::testing::Test {
 protected:
  BookFixture() : book(engine) {
    engine.Random().Seed(12345);
    engine.SetClock([] { return 45000.75; });  // 15 March 2023, 18:00
    s1 = book.AddSheet("Sheet1");
    s2 = book.AddSheet("Sheet2");
    s3 = book.AddSheet("My Sheet");
    const double a[] = {10, 20, 30, 40, 50};
    const char* b[] = {"apple", "Banana", "cherry", "date", "Elder"};
    for (int i = 0; i < 5; ++i) {
      book.SetValue(s1, {i, 0}, N(a[i]));
      book.SetValue(s1, {i, 1}, T(b[i]));
    }
    book.SetValue(s1, {0, 2}, B(true));
    book.SetValue(s1, {1, 2}, T("7"));
    book.SetValue(s1, {0, 3}, N(1));
    book.SetValue(s1, {1, 3}, T("x"));
    book.SetValue(s1, {2, 3}, B(true));
    const double e[] = {3, 1, 4, 1, 5, 9};
    for (int i = 0; i < 6; ++i) book.SetValue(s1, {i, 4}, N(e[i]));
    const char* k[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      book.SetValue(s1, {i, 9}, N(10.0 * (i + 1)));
      book.SetValue(s1, {i, 10}, T(k[i]));
    }
    book.SetValue(s2, {0, 0}, N(5));
    book.SetValue(s3, {0, 0}, N(7));
  }

  // The value of a formula entered in Sheet1!Z2 (row 2, so that A1:A5 intersects to A2).
  Value Eval(const std::string& formula) {
    book.SetFormula(s1, {1, 25}, formula);
    return book.GetValue(s1, {1, 25});
  }

  void RunTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_TRUE(Matches(Eval(c.formula), c));
  }

  CalcEngine engine;
  Book book;
  SheetId s1 = 0, s2 = 0, s3 = 0;
};

}  // namespace office::excel::testing
