// Value: what a cell holds or a formula yields: empty, a number, a text, a logical or an error
// value, with the comparisons and conversions the worksheet applies between them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace office::excel {

// The worksheet's error values, numbered as ERROR.TYPE numbers them.
enum class ErrorCode : std::uint8_t {
  kNull = 1,   // #NULL!
  kDiv0 = 2,   // #DIV/0!
  kValue = 3,  // #VALUE!
  kRef = 4,    // #REF!
  kName = 5,   // #NAME?
  kNum = 6,    // #NUM!
  kNA = 7,     // #N/A
  // Errors of results that spill: numbered as ERROR.TYPE numbers them.
  kSpill = 9,  // #SPILL!: the cells a result would spill into are not empty
  kCalc = 14,  // #CALC!: a calculation with no result (an empty array)
};

// The text a cell shows for an error value ("#DIV/0!").
std::string_view ErrorText(ErrorCode code);
// The error value whose text this is (exactly, case-insensitively), or nullopt.
std::optional<ErrorCode> ParseErrorText(std::string_view text);
// The number that Visual Basic gives an error value read from a cell (CVErr): 2007 for #DIV/0!.
int VbaErrorNumber(ErrorCode code);

class Value {
 public:
  enum class Type : std::uint8_t { kEmpty, kNumber, kText, kBoolean, kError };

  Value() = default;
  static Value Number(double n) { return Value(n); }
  // A number read as a date or time (a serial under a date format, as Range.Value gives it): it
  // is a number to everything but IsDate, and compares equal to the same plain number.
  static Value Date(double serial) {
    Value v;
    v.data_ = DateSerial{serial};
    return v;
  }
  // A long text is shared among the copies of the value, which then cost no more than a short one.
  static Value Text(std::string s);
  static Value Boolean(bool b) { return Value(b); }
  static Value Error(ErrorCode e) { return Value(e); }

  Type type() const { return kTypes[data_.index()]; }
  bool IsEmpty() const { return data_.index() == 0; }
  bool IsNumber() const { return data_.index() == 1 || IsDate(); }
  bool IsDate() const { return data_.index() == kDateIndex; }
  bool IsText() const { return data_.index() == 2 || data_.index() == kSharedIndex; }
  bool IsBoolean() const { return data_.index() == 3; }
  bool IsError() const { return data_.index() == 4; }

  // Accessors; each requires the matching type.
  double number() const {
    return IsDate() ? std::get<kDateIndex>(data_).serial : std::get<1>(data_);
  }
  // The same value with a date read as its plain number.
  Value Plain() const { return IsDate() ? Number(number()) : *this; }
  const std::string& text() const {
    return data_.index() == 2 ? std::get<2>(data_) : std::get<kSharedIndex>(data_).body->text;
  }
  // Whether every byte of the text is below 0x80, so that its characters are its bytes.
  bool AsciiText() const;
  bool boolean() const { return std::get<3>(data_); }
  ErrorCode error() const { return std::get<4>(data_); }

  // Same type and same content (texts compared exactly, numbers by ==).
  friend bool operator==(const Value& a, const Value& b) {
    if (a.IsDate() || b.IsDate()) return a.IsNumber() && b.IsNumber() && a.number() == b.number();
    return a.data_ == b.data_;
  }

 private:
  explicit Value(double n) : data_(n) {}
  explicit Value(std::string s) : data_(std::move(s)) {}
  explicit Value(bool b) : data_(b) {}
  explicit Value(ErrorCode e) : data_(e) {}
  struct DateSerial {
    double serial = 0;
    friend bool operator==(const DateSerial&, const DateSerial&) = default;
  };
  // A text past the length of a short one, with what is known of it once for all its copies.
  struct SharedText {
    struct Body {
      std::string text;
      bool ascii = false;
    };
    std::shared_ptr<const Body> body;
    friend bool operator==(const SharedText& a, const SharedText& b) {
      return a.body == b.body || a.body->text == b.body->text;
    }
  };
  static constexpr std::size_t kDateIndex = 5;
  static constexpr std::size_t kSharedIndex = 6;
  static constexpr std::array<Type, 7> kTypes = {Type::kEmpty,   Type::kNumber, Type::kText,
                                                 Type::kBoolean, Type::kError,  Type::kNumber,
                                                 Type::kText};
  // A short text is held as a string, a long one shared; the length alone decides, so equal
  // texts always have the same form.
  std::variant<std::monostate, double, std::string, bool, ErrorCode, DateSerial, SharedText> data_;
};

// The worksheet's text for a number, as concatenation and text functions write it: up to 15
// significant digits, no thousands separator, scientific notation outside 1E-09 .. 1E+15.
std::string NumberToText(double n);

// A value as text, as "&" and the text functions convert it: numbers by NumberToText, TRUE and
// FALSE, empty as "". Errors yield their error value (the caller propagates it).
Value CoerceToText(const Value& v);
// The same where a text or an error stays itself: `v`, or `scratch` holding the text made.
inline const Value& AsText(const Value& v, Value& scratch) {
  if (v.IsText() || v.IsError()) return v;
  return scratch = CoerceToText(v);
}
// A value as a number, as arithmetic converts it: empty is 0, TRUE 1, a text that reads as a
// number (the typed-text rules: "3", " 1e3 ", "50%", "1/2/2020") its number, any other text
// #VALUE!; errors propagate.
Value CoerceToNumber(const Value& v);
// The same as a plain number (true), or false with the error in `error`: numbers, logical values
// and empty cells make no value on the way (the others go through CoerceToNumberAsValue).
bool CoerceToNumberAsValue(const Value& v, double& number, Value& error);
inline bool CoerceToNumber(const Value& v, double& number, Value& error) {
  switch (v.type()) {
    case Value::Type::kNumber:
      number = v.number();
      return true;
    case Value::Type::kBoolean:
      number = v.boolean() ? 1 : 0;
      return true;
    case Value::Type::kEmpty:
      number = 0;
      return true;
    default:
      return CoerceToNumberAsValue(v, number, error);
  }
}

// A value as a logical, as IF and AND convert it: numbers (0 is FALSE), texts "TRUE"/"FALSE"
// (any case); other texts #VALUE!; empty is FALSE; errors propagate.
Value CoerceToBoolean(const Value& v);

// Orders two values as the comparison operators do: empty takes the other side's type (0, "" or
// FALSE); numbers < texts < logicals; texts compare without regard to case. Returns -1, 0 or 1.
// Neither side may be an error.
int CompareValues(const Value& a, const Value& b);

}  // namespace office::excel
