// Text worksheet functions; lengths and positions count characters, not bytes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/number_format.h"
#include "office/excel/calc/typed_text.h"
#include "office/excel/calc/wildcards.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"
#include "platform/windows1252.h"

namespace office::excel {

namespace {

// Implements the text worksheet functions, which RegisterTextFunctions registers by name with
// their argument counts. Each function reads its arguments through FunctionCall (MID and CLEAN
// instead get a span of element values), returns the first error value it meets, and builds its
// result as UTF-8 text. Where positions or lengths matter, the text is decoded to UTF-32 or
// counted with CharCount. Joined serves both CONCAT and TEXTJOIN. Results that can grow pass
// through TextResult, which turns a text longer than kMaxTextLength characters into a kValue
// error.
constexpr std::size_t kMaxTextLength = 32767;

// Length is counted in characters through CharCount, so a 32767-character text of multi-byte
// letters is accepted even though it is longer in bytes.
Value TextResult(std::string s) {
  if (platform::CharCount(s) > kMaxTextLength) return ErrorResult(ErrorCode::kValue);
  return Value::Text(std::move(s));
}

// Appends call.Text of each argument in order, and the first error stops the join. The total
// length is checked only once, at the end, by TextResult.
Operand Concatenate(FunctionCall& call) {
  std::string out;
  for (int i = 0; i < call.Count(); ++i) {
    Value t = call.Text(i);
    if (t.IsError()) return t;
    out += t.text();
  }
  return TextResult(std::move(out));
}

// The texts of arguments `first`.. joined, the items of ranges and arrays row by row (empty cells
// as empty texts), with `delimiters` between them in turn; with `skip_empty`, empty texts are left
// out with their delimiters. The first error met is the result.
Operand Joined(FunctionCall& call, int first, const std::vector<std::string>& delimiters,
               bool skip_empty) {
  std::string out;
  std::size_t joined = 0;
  Value error;
  auto append = [&](const Value& v) {
    Value scratch;
    const Value& t = AsText(v, scratch);
    if (t.IsError()) {
      error = t;
      return false;
    }
    if (skip_empty && t.text().empty()) return true;
    // Delimiters are used in turn, cycling. With {"-", "+"} and texts a, b, c, d, the second piece
    // takes index (2-2)%2 = 0, the third index 1, and the result is "a-b+c-d". The first piece
    // never takes a delimiter, and an empty list joins the texts with none.
    if (joined++ > 0 && !delimiters.empty()) out += delimiters[(joined - 2) % delimiters.size()];
    out += t.text();
    // Beyond the longest text a cell holds, whatever follows.
    return out.size() <= 4 * kMaxTextLength;
  };
  for (int i = first; i < call.Count(); ++i) {
    bool go_on = true;
    if (call.IsMissing(i)) {
      // A missing argument still counts as one empty text, so unless skip_empty is set it adds a
      // delimiter.
      go_on = append(Value());
    } else {
      const std::optional<ArrayValue> items = call.AsArray(call.Arg(i));
      if (!items) return ErrorResult(ErrorCode::kValue);
      for (const Value& v : items->values)
        if (!(go_on = append(v))) break;
    }
    // append returns false both on an error and on overlength. The stored error is checked first
    // so that it wins, and only an overlength gives kValue.
    if (!error.IsEmpty()) return error;
    if (!go_on) return ErrorResult(ErrorCode::kValue);
  }
  return TextResult(std::move(out));
}

Operand TextJoin(FunctionCall& call) {
  std::vector<std::string> delimiters;
  // Every item of the delimiter argument, read row by row, becomes one delimiter. A missing
  // delimiter argument leaves the list empty, so the texts join directly.
  if (!call.IsMissing(0)) {
    const std::optional<ArrayValue> items = call.AsArray(call.Arg(0));
    if (!items) return ErrorResult(ErrorCode::kValue);
    for (const Value& v : items->values) {
      Value scratch;
      const Value& t = AsText(v, scratch);
      if (t.IsError()) return t;
      delimiters.push_back(t.text());
    }
  }
  const Value skip_empty = call.Boolean(1);
  if (skip_empty.IsError()) return skip_empty;
  return Joined(call, 2, delimiters, skip_empty.boolean());
}

// The number of characters of a text value.
std::size_t Length(const Value& t) {
  // Texts flagged as ASCII have one byte per character, so their byte size is the count; other
  // texts are counted by CharCount.
  return t.AsciiText() ? t.text().size() : platform::CharCount(t.text());
}

// The characters of a text value from 0-based character `first` (at most `count` of them). Where
// the bytes up to the last character wanted are all below 0x80 they are those characters;
// otherwise the text is decoded first (malformed bytes as Latin-1).
std::string Characters(const Value& t, std::size_t first, std::size_t count) {
  const std::string& text = t.text();
  // end is the byte end of the wanted span, clamped to the text. For "abcdef" with first 2 and
  // count 3, 3 < 6-2 gives end 5; with count 10 it is 6. Writing the test as a subtraction keeps
  // first + count from being formed when count is huge.
  const std::size_t end =
      count < text.size() - std::min(first, text.size()) ? first + count : text.size();
  // If every byte before end is ASCII, byte offsets equal character offsets for the wanted part,
  // so bytes after it need no check.
  if (t.AsciiText() || platform::IsAscii(std::string_view(text).substr(0, end)))
    return first < text.size() ? text.substr(first, count) : std::string();
  const std::u32string u = platform::DecodeUtf8(text, platform::MalformedUtf8::kLatin1);
  return first < u.size() ? platform::EncodeUtf8(u.substr(first, count)) : std::string();
}

// LEFT and RIGHT.
Operand Side(FunctionCall& call, bool left) {
  Value scratch;
  const Value& t = call.Text(0, scratch);
  if (t.IsError()) return t;
  IntArg n = IntegerArg(call, 1, 1);
  if (!n.ok()) return n.error;
  if (n.value < 0) return ErrorResult(ErrorCode::kValue);
  const std::size_t length = Length(t);
  // n defaults to 1 and is clamped to the length. RIGHT of "hello" with 2 starts at character 5-2
  // = 3 and gives "lo", and an n above the length gives the whole text.
  const std::size_t k =
      static_cast<std::size_t>(std::min<long long>(n.value, static_cast<long long>(length)));
  return Value::Text(Characters(t, left ? 0 : length - k, k));
}

// MID of the values of its three arguments.
Value Mid(std::span<const Value* const> arguments) {
  Value scratch;
  const Value& t = AsText(*arguments[0], scratch);
  if (t.IsError()) return t;
  IntArg start = IntegerOf(*arguments[1]);
  if (!start.ok()) return start.error;
  IntArg n = IntegerOf(*arguments[2]);
  if (!n.ok()) return n.error;
  // start is 1-based and is moved to 0-based below. A start past the end yields an empty text from
  // Characters rather than an error.
  if (start.value < 1 || n.value < 0) return ErrorResult(ErrorCode::kValue);
  return Value::Text(Characters(t, static_cast<std::size_t>(start.value - 1),
                                static_cast<std::size_t>(std::min<long long>(n.value, 40000))));
}

// FIND (case-sensitive, no wildcards) and SEARCH (without case, with wildcards).
Operand Find(FunctionCall& call, bool search) {
  Value needle = call.Text(0);
  if (needle.IsError()) return needle;
  Value hay = call.Text(1);
  if (hay.IsError()) return hay;
  IntArg start = IntegerArg(call, 2, 1);
  if (!start.ok()) return start.error;
  const std::u32string n = platform::DecodeUtf8(needle.text(), platform::MalformedUtf8::kLatin1);
  const std::u32string h = platform::DecodeUtf8(hay.text(), platform::MalformedUtf8::kLatin1);
  // Positions are in decoded characters. An empty needle may start one past the end: in "abc",
  // start 4 returns 4 for an empty needle but kValue for any other needle.
  if (start.value < 1 || static_cast<std::size_t>(start.value) > h.size() + (n.empty() ? 1 : 0))
    return ErrorResult(ErrorCode::kValue);
  std::size_t from = static_cast<std::size_t>(start.value - 1);
  if (n.empty()) return Value::Number(static_cast<double>(start.value));
  if (!search) {
    std::size_t pos = h.find(n, from);
    if (pos == std::u32string::npos) return ErrorResult(ErrorCode::kValue);
    return Value::Number(static_cast<double>(pos + 1));
  }
  // SEARCH: the first position from which the text begins with a match of the pattern.
  auto pos = WildcardPattern(n).Find(h, from);
  if (!pos) return ErrorResult(ErrorCode::kValue);
  return Value::Number(static_cast<double>(*pos + 1));
}

Operand Proper(FunctionCall& call) {
  Value t = call.Text(0);
  if (t.IsError()) return t;
  std::u32string u = platform::DecodeUtf8(t.text(), platform::MalformedUtf8::kLatin1);
  bool after_letter = false;
  for (char32_t& c : u) {
    // A character counts as a letter when its upper and lower forms differ. Each character is
    // uppercased unless the one before it was a letter, so "o'neil 2nd" becomes "O'Neil 2Nd".
    bool letter = platform::ToUpperChar(c) != platform::ToLowerChar(c);
    c = after_letter ? platform::ToLowerChar(c) : platform::ToUpperChar(c);
    after_letter = letter;
  }
  return Value::Text(platform::EncodeUtf8(u));
}

Operand Trim(FunctionCall& call) {
  Value scratch;
  const Value& t = call.Text(0, scratch);
  if (t.IsError()) return t;
  std::string out;
  bool space = false;
  // Runs of spaces shrink to one. A leading run is dropped because out is still empty, and a
  // trailing run because the pending space is written only before a later character: "  a   b  "
  // gives "a b". Only byte 0x20 counts, so tabs stay.
  for (char c : t.text()) {
    if (c == ' ') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return Value::Text(out);
}

// CLEAN: the text without the control characters 0 to 31 (bytes that never occur within another
// character's UTF-8).
Value Clean(std::span<const Value* const> arguments) {
  Value scratch;
  const Value& t = AsText(*arguments[0], scratch);
  if (t.IsError()) return t;
  std::string out;
  for (const char c : t.text())
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  return Value::Text(std::move(out));
}

Operand ValueFn(FunctionCall& call) {
  Value v = call.Scalar(0);
  if (v.IsError()) return v;
  if (v.IsNumber()) return v;
  if (v.IsEmpty()) return Value::Number(0);
  if (v.IsBoolean()) return ErrorResult(ErrorCode::kValue);
  // Text is read with ParseTypedNumber; text that does not parse gives kValue, as a logical does.
  if (auto n = ParseTypedNumber(v.text())) return Value::Number(n->number);
  return ErrorResult(ErrorCode::kValue);
}

Operand Text(FunctionCall& call) {
  Value v = call.Scalar(0);
  if (v.IsError()) return v;
  Value f = call.Text(1);
  if (f.IsError()) return f;
  // The format is parsed before the value is examined, so an unreadable format fails even for an
  // empty value.
  auto format = NumberFormat::Parse(f.text());
  if (!format) return ErrorResult(ErrorCode::kValue);
  if (v.IsText()) {
    // Text that reads as a number is formatted as that number; other text goes to Format
    // unchanged.
    if (auto n = ParseTypedNumber(v.text())) v = Value::Number(n->number);
  } else if (v.IsEmpty()) {
    v = Value::Number(0);
  }
  return TextResult(format->Format(v));
}

Operand Rept(FunctionCall& call) {
  Value t = call.Text(0);
  if (t.IsError()) return t;
  IntArg n = IntegerArg(call, 1);
  if (!n.ok()) return n.error;
  if (n.value < 0) return ErrorResult(ErrorCode::kValue);
  std::size_t len = platform::CharCount(t.text());
  // The limit is checked by division before building, so len * n is never formed. For a
  // 3-character text, 32767 / 3 = 10922 allows 10922 copies (32766 characters) and refuses 10923.
  // An empty text passes for any count.
  if (len > 0 && static_cast<unsigned long long>(n.value) > kMaxTextLength / len)
    return ErrorResult(ErrorCode::kValue);
  std::string out;
  for (long long i = 0; i < n.value; ++i) out += t.text();
  return Value::Text(out);
}

Operand Substitute(FunctionCall& call) {
  Value t = call.Text(0), old_text = call.Text(1), new_text = call.Text(2);
  for (const Value* v : {&t, &old_text, &new_text})
    if (v->IsError()) return *v;
  // An instance of 0 stands for every occurrence; a given instance must be at least 1.
  long long instance = 0;
  if (call.Count() > 3 && !call.IsMissing(3)) {
    IntArg n = IntegerArg(call, 3);
    if (!n.ok()) return n.error;
    if (n.value < 1) return ErrorResult(ErrorCode::kValue);
    instance = n.value;
  }
  const std::string& s = t.text();
  const std::string& o = old_text.text();
  if (o.empty()) return t;
  std::string out;
  std::size_t pos = 0;
  long long seen = 0;
  while (true) {
    // Matching is by bytes and resumes after each hit, so hits do not overlap: "aaa" with old text
    // "aa" has one hit, and the last "a" is copied unchanged.
    std::size_t hit = s.find(o, pos);
    if (hit == std::string::npos) break;
    ++seen;
    out.append(s, pos, hit - pos);
    out += (instance == 0 || seen == instance) ? new_text.text() : o;
    pos = hit + o.size();
    // A UTF-8 character takes at most four bytes, so past this size the result must exceed the
    // character limit and the loop stops early. TextResult checks the exact count at the end.
    if (out.size() > 4 * kMaxTextLength) return ErrorResult(ErrorCode::kValue);
  }
  out.append(s, pos, std::string::npos);
  return TextResult(std::move(out));
}

// FIXED and DOLLAR: the number rounded to `decimals` places, with thousands separators.
std::string FixedText(double x, int decimals, bool commas) {
  // x arrives without its sign. With negative decimals the rounding is to tens, hundreds and so
  // on, and no fraction part is written.
  Decimal d = Decimal::FromDouble(x).Rounded(decimals);
  std::string digits = d.IntegerDigits();
  if (decimals < 0) decimals = 0;
  std::string out;
  if (commas) {
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
      out += digits[static_cast<std::size_t>(i)];
      // A comma follows each digit that still has a positive multiple of three digits after it.
      // For "1234567" that is after '1' (6 left) and after '4' (3 left), giving "1,234,567".
      if ((n - 1 - i) > 0 && (n - 1 - i) % 3 == 0) out += ',';
    }
  } else {
    out = digits;
  }
  if (decimals > 0) out += "." + d.FractionDigits(decimals);
  return out;
}

Operand Fixed(FunctionCall& call, bool dollar) {
  Value x = call.Number(0);
  if (x.IsError()) return x;
  IntArg decimals = IntegerArg(call, 1, 2);
  if (!decimals.ok()) return decimals.error;
  // decimals defaults to 2. Values above 127 are refused, while values below -400 are clamped to
  // -400 instead.
  if (decimals.value > 127) return ErrorResult(ErrorCode::kValue);
  int places = static_cast<int>(std::max<long long>(decimals.value, -400));
  bool commas = true;
  if (!dollar) {
    Value nc = call.Boolean(2, false);
    if (nc.IsError()) return nc;
    // A TRUE third argument of FIXED turns the separators off; DOLLAR always uses them.
    commas = !nc.boolean();
  }
  // The sign comes from the rounded value, while the body is built from the absolute value. So
  // -0.004 to 2 places gives "0.00" with no minus sign.
  double rounded = Decimal::FromDouble(x.number()).Rounded(places).ToDouble();
  std::string body = FixedText(std::fabs(x.number()), places, commas);
  // DOLLAR puts negatives in parentheses: -1234.5 gives "($1,234.50)".
  if (dollar) return Value::Text(rounded < 0 ? "($" + body + ")" : "$" + body);
  return Value::Text(rounded < 0 ? "-" + body : body);
}

}  // namespace

void RegisterTextFunctions(FunctionRegistry& r) {
  AddFunction(r, "CONCATENATE", 1, kManyArgs, Concatenate);
  // CONCAT goes through Joined with no delimiters, so ranges and arrays are read item by item;
  // CONCATENATE reads each argument with call.Text.
  AddFunction(r, "CONCAT", 1, kManyArgs, {ArgKind::kArray},
              [](FunctionCall& c) { return Joined(c, 0, {}, false); });
  AddFunction(r, "TEXTJOIN", 3, kManyArgs, {ArgKind::kArray, ArgKind::kValue, ArgKind::kArray},
              TextJoin);
  AddFunction(r, "LEFT", 1, 2, [](FunctionCall& c) { return Side(c, true); });
  AddFunction(r, "RIGHT", 1, 2, [](FunctionCall& c) { return Side(c, false); });
  AddElementFunction(r, "MID", 3, 3, Mid);
  AddFunction(r, "LEN", 1, 1, [](FunctionCall& call) -> Operand {
    Value scratch;
    const Value& t = call.Text(0, scratch);
    if (t.IsError()) return t;
    return Value::Number(static_cast<double>(Length(t)));
  });
  AddFunction(r, "FIND", 2, 3, [](FunctionCall& c) { return Find(c, false); });
  AddFunction(r, "SEARCH", 2, 3, [](FunctionCall& c) { return Find(c, true); });
  AddFunction(r, "UPPER", 1, 1, [](FunctionCall& call) -> Operand {
    Value t = call.Text(0);
    return t.IsError() ? t : Value::Text(platform::ToUpper(t.text()));
  });
  AddFunction(r, "LOWER", 1, 1, [](FunctionCall& call) -> Operand {
    Value t = call.Text(0);
    return t.IsError() ? t : Value::Text(platform::ToLower(t.text()));
  });
  AddFunction(r, "PROPER", 1, 1, Proper);
  AddFunction(r, "TRIM", 1, 1, Trim);
  AddElementFunction(r, "CLEAN", 1, 1, Clean);
  AddFunction(r, "VALUE", 1, 1, ValueFn);
  AddFunction(r, "TEXT", 2, 2, Text);
  AddFunction(r, "REPT", 2, 2, Rept);
  AddFunction(r, "SUBSTITUTE", 3, 4, Substitute);
  AddFunction(r, "EXACT", 2, 2, [](FunctionCall& call) -> Operand {
    Value a = call.Text(0);
    if (a.IsError()) return a;
    Value b = call.Text(1);
    if (b.IsError()) return b;
    // The texts are compared byte by byte, so the test is case-sensitive.
    return Value::Boolean(a.text() == b.text());
  });
  AddFunction(r, "CHAR", 1, 1, [](FunctionCall& call) -> Operand {
    IntArg n = IntegerArg(call, 0);
    if (!n.ok()) return n.error;
    // Codes 1 to 255 are taken as Windows-1252 bytes, and the matching character is stored as
    // UTF-8.
    if (n.value < 1 || n.value > 255) return ErrorResult(ErrorCode::kValue);
    return Value::Text(platform::EncodeUtf8(
        std::u32string(1, platform::Windows1252ToChar(static_cast<std::uint8_t>(n.value)))));
  });
  AddFunction(r, "CODE", 1, 1, [](FunctionCall& call) -> Operand {
    Value t = call.Text(0);
    if (t.IsError()) return t;
    // An empty text has no first character, so it gives kValue.
    if (t.text().empty()) return ErrorResult(ErrorCode::kValue);
    const char32_t first = platform::DecodeUtf8(t.text(), platform::MalformedUtf8::kLatin1)[0];
    // A character the code page lacks gives "?", as do the controls of its undefined bytes.
    return Value::Number(
        platform::CharToWindows1252(first, platform::Undefined1252::kNoCharacter).value_or('?'));
  });
  AddFunction(r, "FIXED", 1, 3, [](FunctionCall& c) { return Fixed(c, false); });
  AddFunction(r, "DOLLAR", 1, 2, [](FunctionCall& c) { return Fixed(c, true); });
}

}  // namespace office::excel
