// Numbers as decimal digits: the 15 significant digits the worksheet works on, ROUND, ROUNDUP and
// ROUNDDOWN on them, the value and General texts they show, and the text numbers take in saved
// files and are read from. Hand tables hold the edge cases; generated numbers are compared with
// the plain decimal-text method kept here (printf digits, string rounding, strtod).
#include "office/excel/calc/decimal.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "excel_test_support.h"
#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"
#include "office/excel/calc/number_format.h"
#include "office/excel/calc/value.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"

namespace office::excel {
namespace {

using testing::Describe;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// --- The reference: decimal text all the way ---

// |x|'s 15 significant digits as printf rounds them, and the place of the decimal point: the
// value is 0.<digits> x 10^point. Needs x != 0.
struct PrintfDigits {
  std::string digits;
  int point = 0;
};
PrintfDigits DigitsOf(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));  // d.dddddddddddddde+XX
  return {std::string(1, buf[0]) + std::string(buf + 2, 14), std::atoi(buf + 17) + 1};
}

// ROUND (mode 0), ROUNDUP (1) or ROUNDDOWN (-1) of x to `decimals` places on its printf digits:
// cut the digit string, carry a rounded-up digit, read the text back with strtod.
double ReferenceRound(double x, int decimals, int mode) {
  if (x == 0) return 0;
  PrintfDigits d = DigitsOf(x);
  const std::string sign = x < 0 ? "-" : "";
  const long keep = d.point + static_cast<long>(decimals);
  if (keep < 0) {
    if (mode <= 0) return 0;
    return std::strtod((sign + "1e" + std::to_string(-decimals)).c_str(), nullptr);
  }
  if (keep < 15) {
    const std::string cut = d.digits.substr(static_cast<std::size_t>(keep));
    const bool up =
        mode == 0 ? cut[0] >= '5' : mode > 0 && cut.find_first_not_of('0') != std::string::npos;
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      long i = keep - 1;
      while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
        d.digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
      }
    }
    if (d.digits.find_first_not_of('0') == std::string::npos) return 0;
  }
  const std::string text = sign + "0." + d.digits + "e" + std::to_string(d.point);
  return std::strtod(text.c_str(), nullptr);
}

// The text a saved file carries: the fewest of 15, 16 or 17 digits that read back the same.
std::string ReferenceFileText(double x) {
  char buf[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  return buf;
}

// Numbers of every kind: any finite double (subnormals too), decimals as typed, numbers halfway
// between two 15-digit ones (the binary value decides), and results of arithmetic on those.
std::vector<double> SampleNumbers(int count) {
  std::mt19937_64 rng(61803);
  std::vector<double> out;
  auto decimal = [](long long digits, int exponent) {
    return std::strtod((std::to_string(digits) + "e" + std::to_string(exponent)).c_str(), nullptr);
  };
  while (static_cast<int>(out.size()) < count) {
    double any = std::bit_cast<double>(rng());
    if (std::isfinite(any)) out.push_back(any);
    const long long k = static_cast<long long>(rng() % 1000000000000000ULL);
    const int e = static_cast<int>(rng() % 41) - 20;
    const double typed = decimal(k, e);
    out.push_back(rng() % 2 ? typed : -typed);
    const long long fifteen = 100000000000000LL + k % 900000000000000LL;
    out.push_back(decimal(fifteen * 10 + 5, e - 15 + static_cast<int>(rng() % 3)));
    out.push_back(typed * 1.07 / 3);
    out.push_back(decimal(static_cast<long long>(rng() % 10000), -static_cast<int>(rng() % 5)));
  }
  out.resize(static_cast<std::size_t>(count));
  return out;
}

// --- Rounding ---

struct RoundRow {
  double x;
  int decimals;
  double round, round_up, round_down;
};

// ROUND, ROUNDUP and ROUNDDOWN of each (x, decimals), as formulas over cells holding them.
class RoundingTest : public ::testing::Test {
 protected:
  RoundingTest() : book(engine) { sheet = book.AddSheet("Sheet1"); }

  // Fills one row per case and the three results beside it; returns the results by row.
  std::vector<std::array<Value, 3>> Evaluate(const std::vector<std::pair<double, int>>& cases) {
    const char* names[] = {"ROUND", "ROUNDUP", "ROUNDDOWN"};
    for (std::size_t r = 0; r < cases.size(); ++r) {
      const int row = static_cast<int>(r);
      const std::string n = std::to_string(row + 1);
      book.SetValue(sheet, {row, 0}, Value::Number(cases[r].first));
      book.SetValue(sheet, {row, 1}, Value::Number(cases[r].second));
      for (int f = 0; f < 3; ++f)
        book.SetFormula(sheet, {row, 2 + f},
                        "=" + std::string(names[f]) + "(A" + n + ",B" + n + ")");
    }
    std::vector<std::array<Value, 3>> out;
    for (std::size_t r = 0; r < cases.size(); ++r) {
      std::array<Value, 3> v;
      for (int f = 0; f < 3; ++f) v[f] = book.GetValue(sheet, {static_cast<int>(r), 2 + f});
      out.push_back(v);
    }
    return out;
  }

  CalcEngine engine;
  Book book;
  SheetId sheet = 0;
};

::testing::AssertionResult IsNumber(const Value& v, double expected) {
  if (std::isfinite(expected) ? v.IsNumber() && SameBits(v.number(), expected)
                              : v == Value::Error(ErrorCode::kNum))
    return ::testing::AssertionSuccess();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", expected);
  return ::testing::AssertionFailure() << "gave " << Describe(v) << ", expected " << buf;
}

TEST_F(RoundingTest, EdgeCasesRoundOnFifteenDigitsHalfAwayFromZero) {
  const RoundRow rows[] = {
      {2.675, 2, 2.68, 2.68, 2.67},
      {-2.675, 2, -2.68, -2.68, -2.67},
      {1.005, 2, 1.01, 1.01, 1},
      {-2.5, 0, -3, -3, -2},
      {2.5, 0, 3, 3, 2},
      {0.5, 0, 1, 1, 0},
      {-0.4, 0, 0, -1, 0},
      {0.1 + 0.2, 1, 0.3, 0.3, 0.3},   // the binary noise is no digit
      {0.1 + 0.2, 20, 0.3, 0.3, 0.3},  // and is dropped when nothing is cut
      {1234.5678, -2, 1200, 1300, 1200},
      {56789, -5, 100000, 100000, 0},
      {56789, -6, 0, 1000000, 0},
      {-56789, -7, 0, -10000000, 0},
      {999.995, 2, 1000, 1000, 999.99},
      {999999999999999, -14, 1e15, 1e15, 9e14},
      {99999999999999.9, 0, 1e14, 1e14, 99999999999999},
      {123456789012345.6, 0, 123456789012346, 123456789012346, 123456789012346},  // 15 digits first
      {1.23456789012345e-5, 19, 1.23456789012345e-5, 1.23456789012345e-5, 1.23456789012345e-5},
      {1.23456789012345e-5, 18, 1.2345678901235e-5, 1.2345678901235e-5, 1.2345678901234e-5},
      {100000000000000.5, 0, 100000000000000, 100000000000000, 100000000000000},  // printf's tie
      {100000000000001.5, 0, 100000000000002, 100000000000002, 100000000000002},
      {1e300 / 3, -299, 3e299, 4e299, 3e299},
      {1e-300 / 3, 300, 0, 1e-300, 0},
      {1e-300 / 3, 301, 3e-301, 4e-301, 3e-301},
      {1e-310, 315, 1e-310, 1e-310, 9.9999e-311},  // 9.99999999999997e-311 on 15 digits
      {kMinSubnormal, 323, 0, 1e-323, 0},
      {kMinSubnormal, 400, 4.94065645841247e-324, 4.94065645841247e-324, 4.94065645841247e-324},
      {kMinNormal, 400, 2.22507385850720e-308, 2.22507385850720e-308, 2.22507385850720e-308},
      {kMax, 0, HUGE_VAL, HUGE_VAL, HUGE_VAL},  // its 15 digits lie beyond the largest double
      {1.7976931348623e308, -295, 1.7976931348623e308, 1.7976931348623e308, 1.7976931348623e308},
      {1.7976931348623e308, -296, 1.797693134862e308, HUGE_VAL, 1.797693134862e308},
      {1e308, -308, 1e308, 1e308, 1e308},
      {5e307, -308, 1e308, 1e308, 0},
      {7, -400, 0, 1e308 * 10, 0},  // one unit of 1e400 is no number
      {7, 400, 7, 7, 7},
      {0, 2, 0, 0, 0},
      {-0.0, 2, 0, 0, 0},
      {-0.001, 2, 0, -0.01, 0},
  };
  std::vector<std::pair<double, int>> cases;
  for (const RoundRow& r : rows) cases.emplace_back(r.x, r.decimals);
  const auto got = Evaluate(cases);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const RoundRow& r = rows[i];
    const std::string what =
        "(" + Describe(Value::Number(r.x)) + ", " + std::to_string(r.decimals) + ")";
    EXPECT_TRUE(IsNumber(got[i][0], r.round)) << "ROUND" << what;
    EXPECT_TRUE(IsNumber(got[i][1], r.round_up)) << "ROUNDUP" << what;
    EXPECT_TRUE(IsNumber(got[i][2], r.round_down)) << "ROUNDDOWN" << what;
  }
}

TEST_F(RoundingTest, AgreesWithDecimalTextRoundingOnGeneratedNumbers) {
  std::mt19937 rng(4242);
  std::vector<std::pair<double, int>> cases;
  for (double x : SampleNumbers(3000)) {
    const int exponent = x == 0 ? 0 : DigitsOf(x).point - 1;
    // Some place around 1, and the places of the 14th, 15th and 16th significant digits.
    cases.emplace_back(x, static_cast<int>(rng() % 41) - 20);
    cases.emplace_back(x, 13 - exponent + static_cast<int>(rng() % 3));
  }
  for (int decimals : {-400, -309, 309, 330, 400, 500}) cases.emplace_back(7.5e-5, decimals);
  const auto got = Evaluate(cases);
  int failures = 0;
  for (std::size_t i = 0; i < cases.size() && failures < 20; ++i) {
    const auto [x, decimals] = cases[i];
    const int clamped = std::max(-400, std::min(400, decimals));
    for (int mode : {0, 1, -1}) {
      const auto ok = IsNumber(got[i][mode == 0  ? 0
                                      : mode > 0 ? 1
                                                 : 2],
                               ReferenceRound(x, clamped, mode));
      if (!ok) ++failures;
      EXPECT_TRUE(ok) << "mode " << mode << " of (" << Describe(Value::Number(x)) << ", "
                      << decimals << ")";
    }
  }
}

TEST(Decimal, FifteenDigitsAreThoseOfPrintf) {
  for (double x : SampleNumbers(20000)) {
    if (x == 0) continue;
    PrintfDigits want = DigitsOf(x);
    const std::size_t last = want.digits.find_last_not_of('0');
    want.digits.erase(last + 1);
    const Decimal d = Decimal::FromDouble(x);
    ASSERT_EQ(d.digits, want.digits) << Describe(Value::Number(x));
    ASSERT_EQ(d.point, want.point) << Describe(Value::Number(x));
    ASSERT_EQ(d.negative, x < 0);
  }
}

// --- The texts a number shows ---

TEST(NumberText, ValueAndGeneralTextsOfEdgeNumbers) {
  struct Row {
    double x;
    const char* value_text;
    const char* general;
  };
  const Row rows[] = {
      {0.1 + 0.2, "0.3", "0.3"},
      {1.0 / 3, "0.333333333333333", "0.333333333"},
      {-2.675, "-2.675", "-2.675"},
      {123456789012345.6, "123456789012346", "1.23457E+14"},
      {999999999999999.4, "999999999999999", "1E+15"},
      {1e15, "1E+15", "1E+15"},
      {1234567890123456, "1.23456789012346E+15", "1.23457E+15"},
      {99999999999.5, "99999999999.5", "1E+11"},
      {9999999999.6, "9999999999.6", "10000000000"},
      {0.000123456789012345, "0.000123456789012345", "0.000123457"},
      {1e-9, "0.000000001", "1E-09"},
      {1.5e-10, "1.5E-10", "1.5E-10"},
      {100000000000000.5, "100000000000000", "1E+14"},
      {100000000000001.5, "100000000000002", "1E+14"},
      {kMax, "1.79769313486232E+308", "1.79769E+308"},
      {-kMinNormal, "-2.2250738585072E-308", "-2.22507E-308"},
      {kMinSubnormal, "4.94065645841247E-324", "4.94066E-324"},
      {-0.0, "0", "0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NumberToText(r.x), r.value_text) << Describe(Value::Number(r.x));
    EXPECT_EQ(FormatGeneral(r.x), r.general) << Describe(Value::Number(r.x));
  }
}

// --- Numbers in saved files ---

// The <v> texts of the first sheet of a package, in document order.
std::vector<std::string> CellTexts(const std::string& package) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : office::ReadZip(package, 1)) {
    if (name != "xl/worksheets/sheet1.xml") continue;
    for (std::size_t at = bytes.find("<v>"); at != std::string::npos; at = bytes.find("<v>", at)) {
      at += 3;
      out.push_back(bytes.substr(at, bytes.find("</v>", at) - at));
    }
  }
  return out;
}

// A one-sheet package whose column A holds the numbers, as the engine saves it.
std::string SavedNumbers(const std::vector<double>& numbers) {
  CalcEngine engine;
  WorkbookContent content(engine);
  const SheetId sheet = content.book->AddSheet("Sheet1");
  for (std::size_t i = 0; i < numbers.size(); ++i)
    content.book->SetValue(sheet, {static_cast<int>(i), 0}, Value::Number(numbers[i]));
  return WriteXlsx(content);
}

TEST(NumberText, SavedFilesCarryTheShortestTextThatReadsBack) {
  const std::pair<double, const char*> rows[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {2.675, "2.675"},
      {-1.5, "-1.5"},
      {1e15, "1e+15"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1234567890123456"},
      {12345678901234568, "12345678901234568"},
      {123456789012345678, "1.2345678901234568e+17"},
      {1e20, "1e+20"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-5, "1.5e-05"},
      {1e100, "1e+100"},
      {kMax, "1.7976931348623157e+308"},
      {kMinNormal, "2.2250738585072014e-308"},
      {kMinSubnormal, "4.94065645841247e-324"},
      {3 * kMinSubnormal, "1.48219693752374e-323"},
      {-0.0, "-0"},
  };
  std::vector<double> numbers;
  for (const auto& row : rows) numbers.push_back(row.first);
  const std::vector<std::string> texts = CellTexts(SavedNumbers(numbers));
  ASSERT_EQ(texts.size(), std::size(rows));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i], rows[i].second) << Describe(Value::Number(rows[i].first));
}

TEST(NumberText, GeneratedNumbersSaveAsBeforeAndReadBackExactly) {
  const std::vector<double> numbers = SampleNumbers(6000);
  const std::string package = SavedNumbers(numbers);
  const std::vector<std::string> texts = CellTexts(package);
  ASSERT_EQ(texts.size(), numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i)
    ASSERT_EQ(texts[i], ReferenceFileText(numbers[i])) << Describe(Value::Number(numbers[i]));

  CalcEngine engine;
  const WorkbookContent back = ReadXlsx(package, engine);
  const SheetId sheet = back.book->SheetAt(0).Id();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Value v = back.book->GetValue(sheet, {static_cast<int>(i), 0});
    ASSERT_TRUE(v.IsNumber() && SameBits(v.number(), numbers[i])) << texts[i];
  }
}

TEST(NumberText, CellValuesAreReadAsStrtodReadsTheWholeText) {
  const std::pair<const char*, double> numbers[] = {
      {"0.30000000000000004", 0.1 + 0.2},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"4.9e-324", kMinSubnormal},
      {"1e-400", 0},  // below the smallest double: 0
      {"-0", -0.0},
      {"+5", 5},
      {" 7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1E5", 1e5},
  };
  const char* refused[] = {"1e999", "12abc", "1e", "--1", "+-1", "inf"};
  std::vector<std::string> texts;
  for (const auto& row : numbers) texts.push_back(row.first);
  texts.insert(texts.end(), std::begin(refused), std::end(refused));
  // A saved sheet of zeros whose <v> texts are swapped for those above.
  office::ZipParts parts = office::ReadZip(SavedNumbers(std::vector<double>(texts.size())), 1);
  for (auto& [name, bytes] : parts) {
    if (name != "xl/worksheets/sheet1.xml") continue;
    std::size_t at = 0;
    for (const std::string& text : texts) {
      at = bytes.find("<v>0</v>", at) + 3;
      bytes.replace(at, 1, text);
    }
  }
  CalcEngine engine;
  const WorkbookContent back = ReadXlsx(office::WriteZip(parts, 1), engine);
  const SheetId sheet = back.book->SheetAt(0).Id();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Value v = back.book->GetValue(sheet, {static_cast<int>(i), 0});
    if (i < std::size(numbers))
      EXPECT_TRUE(IsNumber(v, numbers[i].second)) << texts[i];
    else
      EXPECT_TRUE(v.IsEmpty()) << texts[i] << " gave " << Describe(v);
  }
}

}  // namespace
}  // namespace office::excel
