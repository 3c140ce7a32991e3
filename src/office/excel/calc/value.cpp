// Error texts, number-to-text conversion, coercions and the comparison order of values.
#include "office/excel/calc/value.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "office/excel/calc/decimal.h"
#include "office/excel/calc/typed_text.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {
// Past this many bytes (what a string holds without a block of its own) a text is shared rather
// than copied with its value.
constexpr std::size_t kSharedFrom = 15;

// By error code; "" and 0 where no error has the number.
constexpr std::array<std::string_view, 15> kErrorTexts = {
    "", "#NULL!",  "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A",
    "", "#SPILL!", "",        "",        "",      "",       "#CALC!"};
// Indexed by error code like kErrorTexts, with 0 at the codes no ErrorCode uses.
constexpr std::array<int, 15> kVbaNumbers = {0, 2000, 2007, 2015, 2023, 2029, 2036, 2042,
                                             0, 2045, 0,    0,    0,    0,    2050};
}  // namespace

// Texts of up to 15 bytes are held inline, and 16 bytes or more go to a shared body whose ASCII
// flag is computed once. Since only the length decides, equal texts always sit in the same variant
// alternative, which operator== relies on.
Value Value::Text(std::string s) {
  if (s.size() <= kSharedFrom) return Value(std::move(s));
  Value v;
  const bool ascii = platform::IsAscii(s);
  v.data_ = SharedText{std::make_shared<const SharedText::Body>(std::move(s), ascii)};
  return v;
}

// A shared text answers from its stored flag; a short one is scanned each time, which costs at
// most 15 bytes.
bool Value::AsciiText() const {
  if (data_.index() == kSharedIndex) return std::get<kSharedIndex>(data_).body->ascii;
  return platform::IsAscii(text());
}

std::string_view ErrorText(ErrorCode code) {
  return kErrorTexts[static_cast<int>(code)];
}

// The scan starts at 1 and skips empty slots, so no text matches a code without an error.
std::optional<ErrorCode> ParseErrorText(std::string_view text) {
  for (std::size_t i = 1; i < kErrorTexts.size(); ++i)
    if (!kErrorTexts[i].empty() && platform::EqualsNoCase(text, kErrorTexts[i]))
      return static_cast<ErrorCode>(i);
  return std::nullopt;
}

int VbaErrorNumber(ErrorCode code) {
  return kVbaNumbers[static_cast<int>(code)];
}

// Numbers that IsPlainWholeNumber accepts print as integers. Others print from their Decimal
// digits, in scientific form when the exponent is 15 or more or below -9, with at least two
// exponent digits ("E+05").
std::string NumberToText(double n) {
  if (!std::isfinite(n)) return "#NUM!";
  if (IsPlainWholeNumber(n)) return std::to_string(static_cast<long long>(n));
  Decimal d = Decimal::FromDouble(n);
  if (d.IsZero()) return "0";
  std::string out = d.negative ? "-" : "";
  int e = d.Exponent();
  if (e >= 15 || e < -9) {
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    out += e < 0 ? "E-" : "E+";
    std::string exp = std::to_string(std::abs(e));
    if (exp.size() < 2) exp = "0" + exp;
    return out + exp;
  }
  // decimals is the count of digits past the decimal point; none means an integer result.
  int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  out += d.IntegerDigits();
  if (decimals > 0) out += "." + d.FractionDigits(decimals);
  return out;
}

Value CoerceToText(const Value& v) {
  switch (v.type()) {
    case Value::Type::kEmpty:
      return Value::Text("");
    case Value::Type::kNumber:
      return Value::Text(NumberToText(v.number()));
    case Value::Type::kText:
      return v;
    case Value::Type::kBoolean:
      return Value::Text(v.boolean() ? "TRUE" : "FALSE");
    case Value::Type::kError:
      return v;
  }
  return v;
}

// Texts are read without a current year, so "1/2" becomes #VALUE! while "1/2/2020" gives its
// serial. A Date value is returned unchanged and keeps its date form.
Value CoerceToNumber(const Value& v) {
  switch (v.type()) {
    case Value::Type::kEmpty:
      return Value::Number(0);
    case Value::Type::kNumber:
      return v;
    case Value::Type::kBoolean:
      return Value::Number(v.boolean() ? 1 : 0);
    case Value::Type::kError:
      return v;
    case Value::Type::kText:
      if (auto n = ParseTypedNumber(v.text())) return Value::Number(n->number);
      return Value::Error(ErrorCode::kValue);
  }
  return v;
}

// On failure the error is moved into `error` and `number` is left untouched.
bool CoerceToNumberAsValue(const Value& v, double& number, Value& error) {
  Value x = CoerceToNumber(v);
  if (x.IsError()) {
    error = std::move(x);
    return false;
  }
  number = x.number();
  return true;
}

Value CoerceToBoolean(const Value& v) {
  switch (v.type()) {
    case Value::Type::kEmpty:
      return Value::Boolean(false);
    case Value::Type::kNumber:
      return Value::Boolean(v.number() != 0);
    case Value::Type::kBoolean:
      return v;
    case Value::Type::kError:
      return v;
    case Value::Type::kText:
      if (platform::EqualsNoCase(v.text(), "TRUE")) return Value::Boolean(true);
      if (platform::EqualsNoCase(v.text(), "FALSE")) return Value::Boolean(false);
      return Value::Error(ErrorCode::kValue);
  }
  return v;
}

namespace {
// Empty and error share rank 3; CompareValues replaces an empty side before ranking.
int TypeRank(const Value& v) {
  switch (v.type()) {
    case Value::Type::kNumber:
      return 0;
    case Value::Type::kText:
      return 1;
    case Value::Type::kBoolean:
      return 2;
    default:
      return 3;
  }
}
}  // namespace

// An empty side is replaced by the other side's zero value and compared again; when only b is
// empty, the arguments are swapped and the result negated.
int CompareValues(const Value& a, const Value& b) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsEmpty()) {
    if (b.IsNumber()) return CompareValues(Value::Number(0), b);
    if (b.IsText()) return CompareValues(Value::Text(""), b);
    if (b.IsBoolean()) return CompareValues(Value::Boolean(false), b);
  }
  if (b.IsEmpty()) return -CompareValues(b, a);
  int ra = TypeRank(a), rb = TypeRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (a.IsNumber()) {
    double x = a.number(), y = b.number();
    if (x == y) return 0;
    // Numbers that agree in their 15 significant digits are equal (0.1+0.2 equals 0.3).
    if (std::fabs(x - y) <= 1e-13 * std::max(std::fabs(x), std::fabs(y))) {
      Decimal dx = Decimal::FromDouble(x), dy = Decimal::FromDouble(y);
      if (dx.negative == dy.negative && dx.digits == dy.digits && dx.point == dy.point) return 0;
    }
    return x < y ? -1 : 1;
  }
  if (a.IsText()) return platform::CompareNoCase(a.text(), b.text());
  // FALSE orders below TRUE.
  if (a.IsBoolean()) return a.boolean() == b.boolean() ? 0 : a.boolean() ? 1 : -1;
  return 0;
}

}  // namespace office::excel
