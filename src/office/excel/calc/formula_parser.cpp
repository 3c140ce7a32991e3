// The formula parser: text in A1 or R1C1 notation to a Formula tree, by recursive descent over
// the worksheet's operator precedence (range, intersection, union; negation; %; ^; * /; + -; &;
// comparisons).
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "office/excel/calc/decimal.h"
#include "office/excel/calc/formula.h"
#include "office/excel/calc/function_registry.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Longest formula text and deepest nesting accepted; deeper formulas are refused.
constexpr std::size_t kMaxFormulaLength = 8192;
constexpr int kMaxDepth = 256;
constexpr int kMaxTreeDepth = 1024;

struct Tok {
  enum Kind {
    kEnd,
    kNumber,
    kString,
    kError,
    kIdent,
    kSheet,
    kOp,
    kLParen,
    kRParen,
    kComma,
    kSemicolon,
    kLBrace,
    kRBrace
  };
  Kind kind = kEnd;
  // The token's text in the formula; for kString and a quoted kSheet the text between the quotes,
  // doubled quotes still doubled (`quoted`).
  std::string_view text;
  bool quoted = false;
  double number = 0;
  bool space_before = false;
  std::size_t pos = 0;
};

constexpr bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c == '$' ||
         c >= 0x80;
}
constexpr bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '?';
}

// Splits formula text into tokens, one reader per kind of token. Each reader takes the position
// where its token starts and returns the position after it, or kFailed (with the error set).
class Lexer {
 public:
  Lexer(std::string_view s, Notation n) : s_(s), notation_(n) {}

  // Appends the tokens of the text to `out`, ending with a kEnd token; false (with `error` saying
  // what and where) when the text holds something no token can start with.
  bool Run(std::vector<Tok>& out, std::string* error) {
    error_ = error;
    std::size_t i = 0;
    while (true) {
      Tok t;
      const std::size_t start = SkipBlanks(i);
      t.space_before = start > i;
      t.pos = start;
      if (start >= s_.size()) {
        out.push_back(t);
        return true;
      }
      i = ReadToken(start, t);
      if (i == kFailed) return false;
      out.push_back(std::move(t));
    }
  }

 private:
  static constexpr std::size_t kFailed = std::string_view::npos;

  // The position after the blanks and line breaks at i.
  std::size_t SkipBlanks(std::size_t i) const {
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\n' || s_[i] == '\r' || s_[i] == '\t')) ++i;
    return i;
  }

  bool IsDigitAt(std::size_t j) const { return j < s_.size() && s_[j] >= '0' && s_[j] <= '9'; }

  // Reads the token at i, chosen by its first character.
  std::size_t ReadToken(std::size_t i, Tok& t) {
    unsigned char c = static_cast<unsigned char>(s_[i]);
    if ((c >= '0' && c <= '9') || (c == '.' && IsDigitAt(i + 1))) return ReadNumber(i, t);
    if (c == '"') return ReadString(i, t);
    if (c == '\'') return ReadQuotedSheet(i, t);
    if (c == '#') return ReadErrorLiteral(i, t);
    if (IsIdentStart(c)) return ReadIdentifier(i, t);
    return ReadPunctuation(i, t);
  }

  // 12, 1.5, .5, 1E+3.
  std::size_t ReadNumber(std::size_t i, Tok& t) {
    std::size_t j = i;
    while (IsDigitAt(j)) ++j;
    if (j < s_.size() && s_[j] == '.') {
      ++j;
      while (IsDigitAt(j)) ++j;
    }
    if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
      std::size_t k = j + 1;
      if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
      if (IsDigitAt(k)) {
        while (IsDigitAt(k)) ++k;
        j = k;
      }
    }
    // Digits running into letters ("1A") or "!" make a sheet name such as 2019!A1 unquoted:
    // the worksheet refuses those, and so do we.
    if (j < s_.size() && (IsIdentStart(static_cast<unsigned char>(s_[j])) || s_[j] == '!'))
      return Fail(j, "unexpected character after number");
    t.kind = Tok::kNumber;
    t.text = s_.substr(i, j - i);
    t.number = *ReadNumberText(t.text);
    if (!std::isfinite(t.number)) return Fail(i, "number too large");
    return j;
  }

  // Reads the text between the quote at i and its closing quote (a doubled quote standing for
  // one) as it stands in the formula; the position after the closing quote, or kFailed when there
  // is none.
  std::size_t ReadQuoted(std::size_t i, Tok& t) const {
    const char quote = s_[i];
    std::size_t j = i + 1;
    while (true) {
      if (j >= s_.size()) return kFailed;
      if (s_[j] == quote) {
        if (j + 1 < s_.size() && s_[j + 1] == quote) {
          j += 2;
          continue;
        }
        t.text = s_.substr(i + 1, j - i - 1);
        t.quoted = true;
        return j + 1;
      }
      ++j;
    }
  }

  // "text", with "" for a quote.
  std::size_t ReadString(std::size_t i, Tok& t) {
    std::size_t j = ReadQuoted(i, t);
    if (j == kFailed) return Fail(i, "unterminated text");
    t.kind = Tok::kString;
    return j;
  }

  // 'My Sheet'!, with '' for an apostrophe.
  std::size_t ReadQuotedSheet(std::size_t i, Tok& t) {
    std::size_t j = ReadQuoted(i, t);
    if (j == kFailed) return Fail(i, "unterminated sheet name");
    if (j >= s_.size() || s_[j] != '!' || t.text.empty())
      return Fail(i, "quoted sheet name without !");
    t.kind = Tok::kSheet;
    return j + 1;
  }

  // #DIV/0!, #N/A, ... in any case.
  std::size_t ReadErrorLiteral(std::size_t i, Tok& t) {
    for (int e = 1; e <= 7; ++e) {
      std::string_view et = ErrorText(static_cast<ErrorCode>(e));
      if (s_.size() - i >= et.size() && platform::EqualsNoCase(s_.substr(i, et.size()), et)) {
        // #REF!A1: a reference whose sheet was deleted; the sheet's name is left empty.
        const std::size_t after = i + et.size();
        if (static_cast<ErrorCode>(e) == ErrorCode::kRef && after < s_.size() &&
            (std::isalpha(static_cast<unsigned char>(s_[after])) || s_[after] == '$')) {
          t.kind = Tok::kSheet;
          t.text = std::string_view();
          return after;
        }
        t.kind = Tok::kError;
        t.number = e;
        return i + et.size();
      }
    }
    // Sheet!#REF! and other error literals followed by "!" are not accepted.
    return Fail(i, "unknown error literal");
  }

  // A name, function name or reference (A1, $B$2, R[-1]C in R1C1 notation); followed by "!" it
  // is a sheet name.
  std::size_t ReadIdentifier(std::size_t i, Tok& t) {
    std::size_t j = i;
    while (j < s_.size()) {
      unsigned char d = static_cast<unsigned char>(s_[j]);
      if (IsIdentChar(d)) {
        ++j;
      } else if (d == '[' && notation_ == Notation::kR1C1 && j > i &&
                 (s_[j - 1] == 'R' || s_[j - 1] == 'r' || s_[j - 1] == 'C' || s_[j - 1] == 'c')) {
        std::size_t close = s_.find(']', j);
        if (close == std::string_view::npos) return Fail(j, "unterminated [");
        j = close + 1;
      } else {
        break;
      }
    }
    t.text = s_.substr(i, j - i);
    if (j < s_.size() && s_[j] == '!') {
      t.kind = Tok::kSheet;
      return j + 1;
    }
    t.kind = Tok::kIdent;
    return j;
  }

  // Parentheses, separators, braces and operators (<=, >= and <> are one token).
  std::size_t ReadPunctuation(std::size_t i, Tok& t) {
    const char c = s_[i];
    t.kind = Tok::kOp;
    switch (c) {
      case '(':
        t.kind = Tok::kLParen;
        break;
      case ')':
        t.kind = Tok::kRParen;
        break;
      case ',':
        t.kind = Tok::kComma;
        break;
      case ';':
        t.kind = Tok::kSemicolon;
        break;
      case '{':
        t.kind = Tok::kLBrace;
        break;
      case '}':
        t.kind = Tok::kRBrace;
        break;
      case '+':
      case '-':
      case '*':
      case '/':
      case '^':
      case '&':
      case '%':
      case ':':
      case '=':
        break;
      case '<':
      case '>':
        if (i + 1 < s_.size() && (s_[i + 1] == '=' || (c == '<' && s_[i + 1] == '>'))) {
          t.text = s_.substr(i, 2);
          return i + 2;
        }
        break;
      default:
        return Fail(i, "unexpected character");
    }
    t.text = s_.substr(i, 1);
    return i + 1;
  }

  std::size_t Fail(std::size_t pos, const char* what) const {
    if (error_) *error_ = std::string(what) + " at " + std::to_string(pos + 1);
    return kFailed;
  }

  std::string_view s_;
  Notation notation_;
  std::string* error_ = nullptr;
};

// A row or column part of an R1C1 reference: "R", "R3", "R[-2]".
struct R1C1Part {
  bool present = false;
  bool absolute = false;
  long value = 0;  // the 1-based index when absolute, the offset otherwise
};

// Reads "R..." or "C..." at s[i]; false when malformed.
bool ReadR1C1Part(std::string_view s, std::size_t& i, char letter, R1C1Part& part) {
  if (i >= s.size() || platform::AsciiUpperChar(s[i]) != letter) return true;
  part.present = true;
  ++i;
  if (i < s.size() && s[i] == '[') {
    std::size_t close = s.find(']', i);
    if (close == std::string_view::npos) return false;
    std::string inner(s.substr(i + 1, close - i - 1));
    if (inner.empty() || inner.size() > 8) return false;
    char* end = nullptr;
    part.value = std::strtol(inner.c_str(), &end, 10);
    // The whole of the brackets must be the offset (text can hold NUL characters).
    if (end != inner.c_str() + inner.size() || end == inner.c_str()) return false;
    i = close + 1;
    return true;
  }
  if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      v = v * 10 + (s[i] - '0');
      if (v > kMaxColumns * 100L) return false;
      ++i;
    }
    part.absolute = true;
    part.value = v;
  }
  return true;
}

bool ResolveR1C1(const R1C1Part& p, int host, int limit, int* out, bool* absolute) {
  long v = p.absolute ? p.value - 1 : host + p.value;
  if (!p.present) v = host;
  if (v < 0 || v >= limit) return false;
  *out = static_cast<int>(v);
  *absolute = p.absolute;
  return true;
}

// Classifies an identifier as a reference in the notation; nullopt when it is none.
std::optional<RefSpec> IdentAsCellRef(std::string_view id, const ParseContext& ctx) {
  RefSpec r;
  if (ctx.notation == Notation::kA1) {
    auto a = ParseA1(id);
    if (!a) return std::nullopt;
    r.row0 = r.row1 = a->row;
    r.col0 = r.col1 = a->col;
    r.col0_abs = r.col1_abs = id[0] == '$';
    r.row0_abs = r.row1_abs = id.find('$', 1) != std::string_view::npos;
    return r;
  }
  std::size_t i = 0;
  R1C1Part rp, cp;
  if (!ReadR1C1Part(id, i, 'R', rp) || !ReadR1C1Part(id, i, 'C', cp) || i != id.size())
    return std::nullopt;
  if (!rp.present && !cp.present) return std::nullopt;
  if (rp.present && cp.present) {
    if (!ResolveR1C1(rp, ctx.host.row, kMaxRows, &r.row0, &r.row0_abs)) return std::nullopt;
    if (!ResolveR1C1(cp, ctx.host.col, kMaxColumns, &r.col0, &r.col0_abs)) return std::nullopt;
    r.row1 = r.row0;
    r.col1 = r.col0;
    r.row1_abs = r.row0_abs;
    r.col1_abs = r.col0_abs;
    return r;
  }
  if (rp.present) {
    if (!ResolveR1C1(rp, ctx.host.row, kMaxRows, &r.row0, &r.row0_abs)) return std::nullopt;
    r.row1 = r.row0;
    r.row1_abs = r.row0_abs;
    r.col0 = 0;
    r.col1 = kMaxColumns - 1;
    r.shape = RefSpec::Shape::kWholeRows;
    return r;
  }
  if (!ResolveR1C1(cp, ctx.host.col, kMaxColumns, &r.col0, &r.col0_abs)) return std::nullopt;
  r.col1 = r.col0;
  r.col1_abs = r.col0_abs;
  r.row0 = 0;
  r.row1 = kMaxRows - 1;
  r.shape = RefSpec::Shape::kWholeColumns;
  return r;
}

// "A", "$A" as a column of a whole-column range (A1 notation).
std::optional<std::pair<int, bool>> ColumnPart(const Tok& t) {
  if (t.kind != Tok::kIdent) return std::nullopt;
  std::string_view s = t.text;
  bool abs = !s.empty() && s[0] == '$';
  if (abs) s.remove_prefix(1);
  auto col = ColumnFromLetters(s);
  if (!col) return std::nullopt;
  return std::make_pair(*col, abs);
}

// "3", "$3" as a row of a whole-row range (A1 notation).
std::optional<std::pair<int, bool>> RowPart(const Tok& t) {
  std::string_view s = t.text;
  bool abs = false;
  if (t.kind == Tok::kIdent && !s.empty() && s[0] == '$') {
    abs = true;
    s.remove_prefix(1);
  } else if (t.kind != Tok::kNumber) {
    return std::nullopt;
  }
  if (s.empty() || s.size() > 7) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kMaxRows) return std::nullopt;
  return std::make_pair(static_cast<int>(v - 1), abs);
}

// A token's text with its doubled quotes made single.
std::string TokenText(const Tok& t) {
  if (!t.quoted) return std::string(t.text);
  const char quote = t.kind == Tok::kString ? '"' : '\'';
  std::string out;
  out.reserve(t.text.size());
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    out.push_back(t.text[i]);
    if (t.text[i] == quote) ++i;
  }
  return out;
}

// Makes a vector's storage exactly as large as what it holds.
template <typename T>
void Fit(std::vector<T>& v) {
  if (v.capacity() != v.size()) v.shrink_to_fit();
}

class Parser {
 public:
  Parser(std::vector<Tok> toks, const ParseContext& ctx, std::string* error)
      : toks_(std::move(toks)), ctx_(ctx), error_(error) {
    // A formula has at most about one node per token: its tables are sized once.
    f_.nodes.reserve(toks_.size());
    f_.children.reserve(toks_.size());
  }

  std::optional<Formula> Run() {
    std::optional<std::uint32_t> root = Expr(0);
    if (!root) return std::nullopt;
    if (Peek().kind != Tok::kEnd) return Fail("unexpected text");
    f_.root = *root;
    if (Depth(*root) > kMaxTreeDepth) return Fail("formula nested too deeply");
    // The references were read as the cells they point at; the formula keeps them anchored at its
    // cell.
    for (RefSpec& r : f_.refs) r = AnchorRef(r, ctx_.host);
    Fit(f_.nodes);
    Fit(f_.children);
    Fit(f_.numbers);
    Fit(f_.texts);
    Fit(f_.refs);
    return std::move(f_);
  }

 private:
  const Tok& Peek(std::size_t ahead = 0) const {
    std::size_t i = std::min(pos_ + ahead, toks_.size() - 1);
    return toks_[i];
  }
  const Tok& Next() { return toks_[std::min(pos_++, toks_.size() - 1)]; }
  bool IsOp(const Tok& t, std::string_view op) const { return t.kind == Tok::kOp && t.text == op; }

  std::nullopt_t Fail(const char* what) {
    if (error_ && error_->empty())
      *error_ = std::string(what) + " at " + std::to_string(Peek().pos + 1);
    return std::nullopt;
  }

  std::uint32_t Add(Node::Kind kind, std::uint32_t index = 0) {
    Node n;
    n.kind = kind;
    n.index = index;
    f_.nodes.push_back(n);
    return static_cast<std::uint32_t>(f_.nodes.size() - 1);
  }
  // A node whose children are the nodes of `children`, in order.
  std::uint32_t AddParent(Node::Kind kind, std::uint8_t op,
                          std::initializer_list<std::uint32_t> children) {
    return AddParent(kind, op, std::span<const std::uint32_t>(children.begin(), children.size()));
  }
  std::uint32_t AddParent(Node::Kind kind, std::uint8_t op,
                          std::span<const std::uint32_t> children) {
    Node n;
    n.kind = kind;
    n.op = op;
    n.first_child = static_cast<std::uint32_t>(f_.children.size());
    n.child_count = static_cast<std::uint16_t>(children.size());
    f_.children.insert(f_.children.end(), children.begin(), children.end());
    f_.nodes.push_back(n);
    return static_cast<std::uint32_t>(f_.nodes.size() - 1);
  }
  std::uint32_t AddBinary(BinaryOp op, std::uint32_t a, std::uint32_t b) {
    return AddParent(Node::Kind::kBinary, static_cast<std::uint8_t>(op), {a, b});
  }
  std::uint32_t AddNumber(Node::Kind kind, double number) {
    if (kind != Node::Kind::kNumber) return Add(kind, static_cast<std::uint32_t>(number));
    f_.numbers.push_back(number);
    return Add(kind, static_cast<std::uint32_t>(f_.numbers.size() - 1));
  }
  std::uint32_t AddText(Node::Kind kind, std::string text) {
    f_.texts.push_back(std::move(text));
    return Add(kind, static_cast<std::uint32_t>(f_.texts.size() - 1));
  }
  std::uint32_t AddRef(const RefSpec& r) {
    f_.refs.push_back(r);
    return Add(Node::Kind::kRef, static_cast<std::uint32_t>(f_.refs.size() - 1));
  }

  int Depth(std::uint32_t root) {
    // Iterative, so that checking a deep tree cannot overflow the stack.
    std::vector<std::pair<std::uint32_t, int>> stack{{root, 1}};
    int deepest = 0;
    while (!stack.empty()) {
      auto [n, d] = stack.back();
      stack.pop_back();
      deepest = std::max(deepest, d);
      if (deepest > kMaxTreeDepth) return deepest;
      for (std::uint32_t c : f_.Children(f_.nodes[n])) stack.push_back({c, d + 1});
    }
    return deepest;
  }

  std::optional<std::uint32_t> Expr(int depth) {
    if (depth > kMaxDepth) return Fail("formula nested too deeply");
    return Comparison(depth);
  }

  std::optional<std::uint32_t> Comparison(int depth) {
    auto left = Concat(depth);
    if (!left) return std::nullopt;
    while (true) {
      const Tok& t = Peek();
      if (t.kind != Tok::kOp) break;
      BinaryOp op;
      if (t.text == "=")
        op = BinaryOp::kEq;
      else if (t.text == "<>")
        op = BinaryOp::kNe;
      else if (t.text == "<")
        op = BinaryOp::kLt;
      else if (t.text == "<=")
        op = BinaryOp::kLe;
      else if (t.text == ">")
        op = BinaryOp::kGt;
      else if (t.text == ">=")
        op = BinaryOp::kGe;
      else
        break;
      Next();
      auto right = Concat(depth);
      if (!right) return std::nullopt;
      left = AddBinary(op, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Concat(int depth) {
    auto left = Additive(depth);
    if (!left) return std::nullopt;
    while (IsOp(Peek(), "&")) {
      Next();
      auto right = Additive(depth);
      if (!right) return std::nullopt;
      left = AddBinary(BinaryOp::kConcat, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Additive(int depth) {
    auto left = Multiplicative(depth);
    if (!left) return std::nullopt;
    while (IsOp(Peek(), "+") || IsOp(Peek(), "-")) {
      BinaryOp op = Next().text == "+" ? BinaryOp::kAdd : BinaryOp::kSub;
      auto right = Multiplicative(depth);
      if (!right) return std::nullopt;
      left = AddBinary(op, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Multiplicative(int depth) {
    auto left = Power(depth);
    if (!left) return std::nullopt;
    while (IsOp(Peek(), "*") || IsOp(Peek(), "/")) {
      BinaryOp op = Next().text == "*" ? BinaryOp::kMul : BinaryOp::kDiv;
      auto right = Power(depth);
      if (!right) return std::nullopt;
      left = AddBinary(op, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Power(int depth) {
    auto left = Percent(depth);
    if (!left) return std::nullopt;
    while (IsOp(Peek(), "^")) {
      Next();
      auto right = Percent(depth);
      if (!right) return std::nullopt;
      left = AddBinary(BinaryOp::kPow, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Percent(int depth) {
    auto operand = Unary(depth);
    if (!operand) return std::nullopt;
    while (IsOp(Peek(), "%")) {
      Next();
      operand =
          AddParent(Node::Kind::kUnary, static_cast<std::uint8_t>(UnaryOp::kPercent), {*operand});
    }
    return operand;
  }

  std::optional<std::uint32_t> Unary(int depth) {
    if (IsOp(Peek(), "-") || IsOp(Peek(), "+")) {
      if (depth > kMaxDepth) return Fail("formula nested too deeply");
      UnaryOp op = Next().text == "-" ? UnaryOp::kMinus : UnaryOp::kPlus;
      auto operand = Unary(depth + 1);
      if (!operand) return std::nullopt;
      return AddParent(Node::Kind::kUnary, static_cast<std::uint8_t>(op), {*operand});
    }
    return Intersection(depth);
  }

  // Whether the next token can start an operand (for the intersection operator, a blank).
  bool StartsOperand(const Tok& t) const {
    return t.kind == Tok::kIdent || t.kind == Tok::kSheet || t.kind == Tok::kLParen ||
           (t.kind == Tok::kNumber && IsOp(Peek(1), ":"));
  }

  std::optional<std::uint32_t> Intersection(int depth) {
    auto left = Range(depth);
    if (!left) return std::nullopt;
    while (Peek().space_before && StartsOperand(Peek())) {
      auto right = Range(depth);
      if (!right) return std::nullopt;
      left = AddBinary(BinaryOp::kIntersect, *left, *right);
    }
    return left;
  }

  std::optional<std::uint32_t> Range(int depth) {
    auto left = WholeRowsOrColumns(kHostSheet);
    if (!left) {
      if (error_ && !error_->empty()) return std::nullopt;
      left = Primary(depth);
    }
    if (!left) return std::nullopt;
    while (IsOp(Peek(), ":")) {
      Next();
      auto right = WholeRowsOrColumns(kHostSheet);
      if (!right) {
        if (error_ && !error_->empty()) return std::nullopt;
        right = Primary(depth);
      }
      if (!right) return std::nullopt;
      const Node& a = f_.nodes[*left];
      const Node& b = f_.nodes[*right];
      // Constants are no corners of a range (5:1 is refused where rows cannot be meant).
      for (const Node* corner : {&a, &b}) {
        if (corner->kind == Node::Kind::kNumber || corner->kind == Node::Kind::kText ||
            corner->kind == Node::Kind::kBoolean || corner->kind == Node::Kind::kArray)
          return Fail("reference expected around :");
      }
      // The right corner is the last node and the last reference: merged, it goes from both.
      auto drop_right = [this] {
        f_.nodes.pop_back();
        f_.refs.pop_back();
      };
      if (a.kind == Node::Kind::kRef && b.kind == Node::Kind::kRef) {
        RefSpec& ar = f_.refs[a.index];
        const RefSpec br = f_.refs[b.index];
        if (MergeCorners(ar, br)) {
          drop_right();
          continue;
        }
      }
      left = AddBinary(BinaryOp::kRange, *left, *right);
    }
    return left;
  }

  // Merges a reference and the reference after ":" into one when they make one: A1:B2 one area,
  // R1:R3 (R1C1 notation) one span of rows; false when they stay two operands of ":".
  static bool MergeCorners(RefSpec& a, const RefSpec& b) {
    if (a.shape != RefSpec::Shape::kWholeRows && a.shape != RefSpec::Shape::kWholeColumns &&
        b.shape == RefSpec::Shape::kCell && (b.sheet == kHostSheet || b.sheet == a.sheet)) {
      // A1:B2 is one area reference; its corners are put in order.
      RefSpec r = a;
      auto order = [](int& lo, bool& lo_abs, int& hi, bool& hi_abs) {
        if (lo > hi) {
          std::swap(lo, hi);
          std::swap(lo_abs, hi_abs);
        }
      };
      r.row1 = b.row1;
      r.col1 = b.col1;
      r.row1_abs = b.row1_abs;
      r.col1_abs = b.col1_abs;
      if (a.shape == RefSpec::Shape::kArea) {
        // (A1:B2):C3 grows the area to cover C3.
        r.row0 = std::min(a.row0, b.row0);
        r.col0 = std::min(a.col0, b.col0);
        r.row1 = std::max(a.row1, b.row1);
        r.col1 = std::max(a.col1, b.col1);
      }
      order(r.row0, r.row0_abs, r.row1, r.row1_abs);
      order(r.col0, r.col0_abs, r.col1, r.col1_abs);
      r.shape = RefSpec::Shape::kArea;
      a = r;
      return true;
    }
    // R1:R3 and C2:C4 (R1C1 notation) are one span of whole rows or columns.
    if (a.shape == b.shape &&
        (a.shape == RefSpec::Shape::kWholeRows || a.shape == RefSpec::Shape::kWholeColumns) &&
        (b.sheet == kHostSheet || b.sheet == a.sheet)) {
      bool rows = a.shape == RefSpec::Shape::kWholeRows;
      int& lo = rows ? a.row0 : a.col0;
      bool& lo_abs = rows ? a.row0_abs : a.col0_abs;
      int& hi = rows ? a.row1 : a.col1;
      bool& hi_abs = rows ? a.row1_abs : a.col1_abs;
      int b_lo = rows ? b.row0 : b.col0;
      bool b_abs = rows ? b.row0_abs : b.col0_abs;
      if (b_lo < lo) {
        lo = b_lo;
        lo_abs = b_abs;
      } else if (b_lo > hi) {
        hi = b_lo;
        hi_abs = b_abs;
      }
      return true;
    }
    return false;
  }

  // A:C, $A:$A, 1:3, $2:$2, optionally after a sheet prefix (handled by the caller).
  std::optional<std::uint32_t> WholeRowsOrColumns(SheetId sheet) {
    if (ctx_.notation == Notation::kR1C1) return std::nullopt;  // R1:R3 and C2 are idents there
    std::size_t base = 0;
    if (Peek().kind == Tok::kSheet) {
      auto id = ResolveSheet(Peek());
      if (!id) return std::nullopt;
      sheet = *id;
      base = 1;
    }
    if (!IsOp(Peek(base + 1), ":")) return std::nullopt;
    const Tok& a = Peek(base);
    const Tok& b = Peek(base + 2);
    if (b.space_before || Peek(base + 1).space_before) return std::nullopt;
    RefSpec r;
    r.sheet = sheet;
    if (auto ca = ColumnPart(a)) {
      auto cb = ColumnPart(b);
      if (!cb || IsCall(base + 2) || IsCall(base)) return std::nullopt;
      r.col0 = ca->first;
      r.col0_abs = ca->second;
      r.col1 = cb->first;
      r.col1_abs = cb->second;
      if (r.col0 > r.col1) std::swap(r.col0, r.col1), std::swap(r.col0_abs, r.col1_abs);
      r.row0 = 0;
      r.row1 = kMaxRows - 1;
      r.shape = RefSpec::Shape::kWholeColumns;
    } else if (auto ra = RowPart(a)) {
      auto rb = RowPart(b);
      if (!rb) return std::nullopt;
      r.row0 = ra->first;
      r.row0_abs = ra->second;
      r.row1 = rb->first;
      r.row1_abs = rb->second;
      if (r.row0 > r.row1) std::swap(r.row0, r.row1), std::swap(r.row0_abs, r.row1_abs);
      r.col0 = 0;
      r.col1 = kMaxColumns - 1;
      r.shape = RefSpec::Shape::kWholeRows;
    } else {
      return std::nullopt;
    }
    pos_ += base + 3;
    return AddRef(r);
  }

  bool IsCall(std::size_t ahead) const {
    return Peek(ahead + 1).kind == Tok::kLParen && !Peek(ahead + 1).space_before;
  }

  std::optional<SheetId> ResolveSheet(const Tok& t) {
    if (!t.quoted && t.text.empty()) return kNoSheet;  // #REF!A1
    if (!ctx_.find_sheet) return std::nullopt;
    if (t.quoted) return ctx_.find_sheet(TokenText(t));
    return ctx_.find_sheet(t.text);
  }

  std::optional<std::uint32_t> Primary(int depth) {
    const Tok t = Next();
    switch (t.kind) {
      case Tok::kNumber:
        return AddNumber(Node::Kind::kNumber, t.number);
      case Tok::kString:
        return AddText(Node::Kind::kText, TokenText(t));
      case Tok::kError:
        return AddNumber(Node::Kind::kError, t.number);
      case Tok::kLParen: {
        auto inner = Expr(depth + 1);
        if (!inner) return std::nullopt;
        // Inside parentheses a comma is the union operator: (A1,B2).
        while (Peek().kind == Tok::kComma) {
          Next();
          auto right = Expr(depth + 1);
          if (!right) return std::nullopt;
          inner = AddBinary(BinaryOp::kUnion, *inner, *right);
        }
        if (Next().kind != Tok::kRParen) return Fail("missing )");
        return AddParent(Node::Kind::kParen, 0, {*inner});
      }
      case Tok::kLBrace:
        return ArrayConstant();
      case Tok::kSheet: {
        auto sheet = ResolveSheet(t);
        if (!sheet) return Fail("no such sheet");
        --pos_;
        if (auto whole = WholeRowsOrColumns(*sheet)) return whole;
        ++pos_;
        const Tok id = Next();
        if (id.kind != Tok::kIdent) return Fail("reference expected after sheet name");
        if (auto ref = IdentAsCellRef(id.text, ctx_)) {
          ref->sheet = *sheet;
          return AddRef(*ref);
        }
        if (Peek().kind == Tok::kLParen) return Fail("function after sheet name");
        if (!ValidName(id.text)) return Fail("invalid name");
        const std::uint32_t name = AddText(Node::Kind::kName, std::string(id.text));
        f_.nodes[name].aux = *sheet;
        return name;
      }
      case Tok::kIdent: {
        // A call has its parenthesis right after the name; "name (x)" is an intersection.
        if (Peek().kind == Tok::kLParen && !Peek().space_before) return Function(t.text, depth);
        if (platform::EqualsNoCase(t.text, "TRUE") || platform::EqualsNoCase(t.text, "FALSE"))
          return Add(Node::Kind::kBoolean, platform::EqualsNoCase(t.text, "TRUE") ? 1 : 0);
        if (auto ref = IdentAsCellRef(t.text, ctx_)) return AddRef(*ref);
        if (!ValidName(t.text)) return Fail("invalid name");
        return AddText(Node::Kind::kName, std::string(t.text));
      }
      default:
        --pos_;
        return Fail("operand expected");
    }
  }

  // A defined name, or with `function` a function name (which may look like a cell: LOG10).
  static bool ValidName(std::string_view s, bool function = false) {
    if (s.empty()) return false;
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c >= 0x80))
      return false;
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '.' || c == '\\' || c == '?' || c >= 0x80;
      if (!ok) return false;
    }
    return function || !LooksLikeReference(s);
  }

  std::optional<std::uint32_t> Function(std::string_view written, int depth) {
    if (depth > kMaxDepth) return Fail("formula nested too deeply");
    if (!ValidName(written, true)) return Fail("invalid function name");
    Next();  // (
    std::string name = platform::ToUpper(written);
    // Files mark newer functions "_xlfn."; the function is the same.
    if (name.rfind("_XLFN.", 0) == 0 && ValidName(std::string_view(name).substr(6), true))
      name.erase(0, 6);
    // The arguments gather on the parser's stack (a nested call's above them) and become one run
    // of the formula's child list when the call is complete.
    const std::size_t first_arg = pending_.size();
    if (Peek().kind == Tok::kRParen) {
      Next();
    } else {
      while (true) {
        if (Peek().kind == Tok::kComma || Peek().kind == Tok::kRParen) {
          pending_.push_back(Add(Node::Kind::kMissing));
        } else {
          auto arg = Expr(depth + 1);
          if (!arg) return std::nullopt;
          pending_.push_back(*arg);
        }
        if (pending_.size() - first_arg > 255) return Fail("too many arguments");
        const Tok& sep = Next();
        if (sep.kind == Tok::kRParen) break;
        if (sep.kind != Tok::kComma) {
          --pos_;
          return Fail("missing ) after arguments");
        }
      }
    }
    const std::span<const std::uint32_t> args(pending_.data() + first_arg,
                                              pending_.size() - first_arg);
    if (ctx_.functions) {
      if (const FunctionEntry* entry = ctx_.functions->Find(name)) {
        if (entry->is_volatile) f_.is_volatile = true;
        int count = static_cast<int>(args.size());
        if (count < entry->min_args || count > entry->max_args)
          return Fail("wrong number of arguments");
      }
    }
    const std::uint32_t call = AddParent(Node::Kind::kFunction, 0, args);
    pending_.resize(first_arg);
    f_.texts.push_back(std::move(name));
    f_.nodes[call].index = static_cast<std::uint32_t>(f_.texts.size() - 1);
    return call;
  }

  std::optional<std::uint32_t> ArrayConstant() {
    int columns = -1, current = 0;
    const std::size_t first_item = pending_.size();
    while (true) {
      std::uint32_t item = 0;
      const Tok& t = Next();
      bool negative = false;
      const Tok* v = &t;
      if (IsOp(t, "-") || IsOp(t, "+")) {
        negative = t.text == "-";
        v = &Next();
        if (v->kind != Tok::kNumber) return Fail("number expected in array");
      }
      if (v->kind == Tok::kNumber) {
        item = AddNumber(Node::Kind::kNumber, negative ? -v->number : v->number);
      } else if (v->kind == Tok::kString) {
        item = AddText(Node::Kind::kText, TokenText(*v));
      } else if (v->kind == Tok::kError) {
        item = AddNumber(Node::Kind::kError, v->number);
      } else if (v->kind == Tok::kIdent && (platform::EqualsNoCase(v->text, "TRUE") ||
                                            platform::EqualsNoCase(v->text, "FALSE"))) {
        item = Add(Node::Kind::kBoolean, platform::EqualsNoCase(v->text, "TRUE") ? 1 : 0);
      } else {
        --pos_;
        return Fail("constant expected in array");
      }
      pending_.push_back(item);
      ++current;
      const Tok& sep = Next();
      if (sep.kind == Tok::kComma) continue;
      if (sep.kind == Tok::kSemicolon || sep.kind == Tok::kRBrace) {
        if (columns == -1)
          columns = current;
        else if (columns != current)
          return Fail("array rows of different lengths");
        current = 0;
        if (sep.kind == Tok::kRBrace) break;
        continue;
      }
      --pos_;
      return Fail("missing } in array");
    }
    const std::uint32_t array = AddParent(
        Node::Kind::kArray, 0,
        std::span<const std::uint32_t>(pending_.data() + first_item, pending_.size() - first_item));
    pending_.resize(first_item);
    f_.nodes[array].aux = static_cast<std::uint32_t>(columns);
    return array;
  }

  std::vector<Tok> toks_;
  std::size_t pos_ = 0;
  const ParseContext& ctx_;
  std::string* error_;
  Formula f_;
  std::vector<std::uint32_t> pending_;  // arguments and array items of calls not yet complete
};

}  // namespace

std::optional<Formula> ParseFormula(std::string_view text, const ParseContext& context,
                                    std::string* error) {
  if (error) error->clear();
  if (text.size() > kMaxFormulaLength) {
    if (error) *error = "formula too long";
    return std::nullopt;
  }
  std::vector<Tok> toks;
  toks.reserve(text.size() / 2 + 2);
  if (!Lexer(text, context.notation).Run(toks, error)) return std::nullopt;
  if (toks.size() == 1) {
    if (error) *error = "empty formula";
    return std::nullopt;
  }
  return Parser(std::move(toks), context, error).Run();
}

namespace {

// Appends a cell reference of a shape key: its column and row, each absolute ("$" and the index)
// or relative ("~" and the distance from the formula's cell).
void AppendShapeCell(std::string& key, CellAddress cell, bool col_abs, bool row_abs,
                     CellAddress host) {
  char digits[16];
  auto append_number = [&](int n) {
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    key.append(digits, end);
  };
  key += '\x01';
  key += col_abs ? '$' : '~';
  append_number(col_abs ? cell.col : cell.col - host.col);
  key += row_abs ? '$' : '~';
  append_number(row_abs ? cell.row : cell.row - host.row);
  key += '\x02';
}

// Notes where a cell reference (the word at `at` of the text) spells its row.
void NoteRow(std::vector<RowSpelling>* rows, std::string_view word, std::size_t at,
             CellAddress cell, bool row_abs) {
  if (!rows) return;
  const std::size_t digits = word.find_first_of("0123456789");
  rows->push_back(RowSpelling{static_cast<std::uint32_t>(at + digits),
                              static_cast<std::uint32_t>(word.size() - digits), cell.row, row_abs});
}

// The shape key from the lexer's tokens: the general way, for any text.
bool LexedShapeKey(std::string_view text, CellAddress host, std::string& key,
                   std::vector<RowSpelling>* rows) {
  if (text.find('\x01') != std::string_view::npos || text.find('\x02') != std::string_view::npos)
    return false;
  std::vector<Tok> toks;
  toks.reserve(text.size() / 2 + 2);
  if (!Lexer(text, Notation::kA1).Run(toks, nullptr)) return false;
  // The tokens the parser reads as cell references, as it tells them from function names,
  // logical values and names.
  std::vector<std::optional<CellAddress>> cells(toks.size());
  for (std::size_t i = 0; i + 1 < toks.size(); ++i) {
    const Tok& t = toks[i];
    if (t.kind != Tok::kIdent) continue;
    if (i == 0 || toks[i - 1].kind != Tok::kSheet) {
      if (toks[i + 1].kind == Tok::kLParen && !toks[i + 1].space_before) continue;
      if (platform::EqualsNoCase(t.text, "TRUE") || platform::EqualsNoCase(t.text, "FALSE"))
        continue;
    }
    cells[i] = ParseA1(t.text);
  }
  auto column_absolute = [&](std::size_t i) { return toks[i].text[0] == '$'; };
  auto row_absolute = [&](std::size_t i) {
    return toks[i].text.find('$', 1) != std::string_view::npos;
  };
  // A range is taken only between two cells alike in their "$" (the order of its corners then
  // does not depend on where the formula stands), and never in a chain; whole rows and columns
  // are not taken.
  for (std::size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].kind != Tok::kOp || toks[i].text != ":") continue;
    if (i == 0 || i + 2 >= toks.size() || !cells[i - 1] || !cells[i + 1]) return false;
    if (column_absolute(i - 1) != column_absolute(i + 1) ||
        row_absolute(i - 1) != row_absolute(i + 1))
      return false;
    if ((i >= 2 && toks[i - 2].kind == Tok::kOp && toks[i - 2].text == ":") ||
        (toks[i + 2].kind == Tok::kOp && toks[i + 2].text == ":"))
      return false;
  }
  key.clear();
  key.reserve(text.size() + 16);
  std::size_t copied = 0;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    if (!cells[i]) continue;
    const Tok& t = toks[i];
    key.append(text.substr(copied, t.pos - copied));
    copied = t.pos + t.text.size();
    AppendShapeCell(key, *cells[i], column_absolute(i), row_absolute(i), host);
    NoteRow(rows, t.text, t.pos, *cells[i], row_absolute(i));
  }
  key.append(text.substr(copied));
  return true;
}

enum class QuickKey { kKey, kNoKey, kUnsure };

// What a character of formula text begins, as the lexer tells tokens apart.
enum class CharKind : std::uint8_t {
  kUnexpected,  // no token begins with it
  kBlank,
  kDigit,
  kDot,
  kNameStart,
  kQuote,  // " or '
  kHash,
  kColon,
  kCompare,  // < or >, which may take a second character
  kPunctuation,
};

constexpr std::array<CharKind, 256> kCharKinds = [] {
  std::array<CharKind, 256> kinds{};
  for (int c = 0; c < 256; ++c)
    if (IsIdentStart(static_cast<unsigned char>(c))) kinds[c] = CharKind::kNameStart;
  for (unsigned char c : std::string_view(" \n\r\t")) kinds[c] = CharKind::kBlank;
  for (unsigned char c : std::string_view("0123456789")) kinds[c] = CharKind::kDigit;
  for (unsigned char c : std::string_view("(),;{}+-*/^&%=")) kinds[c] = CharKind::kPunctuation;
  kinds['.'] = CharKind::kDot;
  kinds['"'] = kinds['\''] = CharKind::kQuote;
  kinds['#'] = CharKind::kHash;
  kinds[':'] = CharKind::kColon;
  kinds['<'] = kinds['>'] = CharKind::kCompare;
  return kinds;
}();

constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c) chars[c] = IsIdentChar(static_cast<unsigned char>(c));
  return chars;
}();

// The shape key in one pass over the text, telling tokens apart as the lexer does: names, cell
// references, sheet names, numbers, texts and operators. kNoKey where the lexer-based key is
// none as well; kUnsure for what it leaves to the lexer (error literals, numbers with an exponent
// or of many digits).
QuickKey QuickShapeKey(std::string_view text, CellAddress host, std::string& key,
                       std::vector<RowSpelling>* rows) {
  enum class Last { kNone, kCell, kSheet, kColon, kOther };
  Last last = Last::kNone, before_last = Last::kNone;
  // The "$" of the last cell, and of the first corner of a range whose second is still to come.
  bool col_abs = false, row_abs = false;
  bool range_open = false, open_col_abs = false, open_row_abs = false;
  auto token = [&](Last kind) {
    before_last = last;
    last = kind;
    // A range's second corner is a cell alike in its "$".
    if (!range_open || kind == Last::kColon) return true;
    range_open = false;
    return kind == Last::kCell && col_abs == open_col_abs && row_abs == open_row_abs;
  };
  const std::size_t n = text.size();
  auto at = [&](std::size_t j) { return static_cast<unsigned char>(text[j]); };
  auto digit = [&](std::size_t j) { return j < n && kCharKinds[at(j)] == CharKind::kDigit; };
  key.clear();
  key.reserve(n + 16);
  std::size_t copied = 0;  // the text before this is in the key
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = at(i);
    switch (kCharKinds[c]) {
      case CharKind::kBlank:
        ++i;
        continue;
      case CharKind::kDot:
        if (!digit(i + 1)) return QuickKey::kNoKey;
        [[fallthrough]];
      case CharKind::kDigit: {
        std::size_t j = i;
        while (digit(j)) ++j;
        if (j < n && text[j] == '.') {
          ++j;
          while (digit(j)) ++j;
        }
        if (j - i > 300 || (j < n && (text[j] == 'e' || text[j] == 'E'))) return QuickKey::kUnsure;
        if (j < n && (kCharKinds[at(j)] == CharKind::kNameStart || text[j] == '!'))
          return QuickKey::kNoKey;
        i = j;
        if (!token(Last::kOther)) return QuickKey::kNoKey;
        continue;
      }
      case CharKind::kQuote: {
        std::size_t j = i + 1;
        while (true) {
          if (j >= n || text[j] == '\x01' || text[j] == '\x02') return QuickKey::kNoKey;
          if (at(j) == c) {
            if (j + 1 < n && at(j + 1) == c) {
              j += 2;
              continue;
            }
            break;
          }
          ++j;
        }
        if (c == '\'') {
          // 'My Sheet'!
          if (j == i + 1 || j + 1 >= n || text[j + 1] != '!') return QuickKey::kNoKey;
          ++j;
        }
        i = j + 1;
        if (!token(c == '"' ? Last::kOther : Last::kSheet)) return QuickKey::kNoKey;
        continue;
      }
      case CharKind::kHash:
        return QuickKey::kUnsure;
      case CharKind::kNameStart: {
        std::size_t j = i + 1;
        while (j < n && kNameChars[at(j)]) ++j;
        if (j < n && text[j] == '!') {
          i = j + 1;
          if (!token(Last::kSheet)) return QuickKey::kNoKey;
          continue;
        }
        // A name right before "(" calls a function (LOG10 looks like a cell), unless a sheet name
        // stands before it. A cell ends in a digit.
        const std::string_view word = text.substr(i, j - i);
        std::optional<CellAddress> cell;
        if (kCharKinds[at(j - 1)] == CharKind::kDigit &&
            (last == Last::kSheet || j >= n || text[j] != '('))
          cell = ParseA1(word);
        if (cell) {
          col_abs = word[0] == '$';
          row_abs = word.find('$', 1) != std::string_view::npos;
          key.append(text.substr(copied, i - copied));
          AppendShapeCell(key, *cell, col_abs, row_abs, host);
          NoteRow(rows, word, i, *cell, row_abs);
          copied = j;
        }
        i = j;
        if (!token(cell ? Last::kCell : Last::kOther)) return QuickKey::kNoKey;
        continue;
      }
      case CharKind::kColon:
        // A range between two cells, never in a chain.
        if (last != Last::kCell || before_last == Last::kColon || range_open)
          return QuickKey::kNoKey;
        token(Last::kColon);
        range_open = true;
        open_col_abs = col_abs;
        open_row_abs = row_abs;
        ++i;
        continue;
      case CharKind::kCompare:
        if (i + 1 < n && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>'))) ++i;
        [[fallthrough]];
      case CharKind::kPunctuation:
        ++i;
        if (!token(Last::kOther)) return QuickKey::kNoKey;
        continue;
      case CharKind::kUnexpected:
        return QuickKey::kNoKey;
    }
  }
  if (range_open) return QuickKey::kNoKey;
  key.append(text.substr(copied));
  return QuickKey::kKey;
}

}  // namespace

bool FormulaShapeKey(std::string_view text, CellAddress host, std::string& key,
                     std::vector<RowSpelling>* rows) {
  if (rows) rows->clear();
  if (text.size() > kMaxFormulaLength) return false;
  switch (QuickShapeKey(text, host, key, rows)) {
    case QuickKey::kKey:
      return true;
    case QuickKey::kNoKey:
      return false;
    case QuickKey::kUnsure:
      break;
  }
  if (rows) rows->clear();
  return LexedShapeKey(text, host, key, rows);
}

namespace {

// Whether `text` holds `part` at `at`, compared in place eight characters at a time: the parts
// are short, and most often alike.
bool HoldsAt(std::string_view text, std::size_t at, std::string_view part) {
  if (at > text.size() || text.size() - at < part.size()) return false;
  const char* a = text.data() + at;
  const char* b = part.data();
  std::size_t n = part.size();
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n)
    if (*a++ != *b++) return false;
  return true;
}

}  // namespace

bool IsFilledDown(std::string_view before, const std::vector<RowSpelling>& before_rows,
                  int row_delta, std::string_view text, std::vector<RowSpelling>& rows) {
  // The texts agree between the rows their references spell, and each row is the one before
  // moved along, unless absolute. A row is spelt one way (no leading zeros), and the characters
  // around it, which end its reference, are the same: the tokens are the same but for the rows.
  rows.resize(before_rows.size());
  std::size_t from = 0, to = 0;  // in `before` and in `text`
  for (std::size_t i = 0; i < before_rows.size(); ++i) {
    const RowSpelling& spelt = before_rows[i];
    const std::string_view between = before.substr(from, spelt.at - from);
    if (!HoldsAt(text, to, between)) return false;
    to += between.size();
    const int row = spelt.absolute ? spelt.row : spelt.row + row_delta;
    if (row < 0 || row >= kMaxRows) return false;
    // The digits the text has here, a few more than any row has at most.
    std::size_t end = to;
    long spelt_row = 0;
    while (end < text.size() && end - to < 9 && text[end] >= '0' && text[end] <= '9')
      spelt_row = spelt_row * 10 + (text[end++] - '0');
    if (end == to || text[to] == '0' || spelt_row != row + 1) return false;
    rows[i] = RowSpelling{static_cast<std::uint32_t>(to), static_cast<std::uint32_t>(end - to), row,
                          spelt.absolute};
    to = end;
    from = spelt.at + spelt.size;
  }
  return text.size() - to == before.size() - from && HoldsAt(text, to, before.substr(from));
}

std::optional<std::string> FormulaShapeKey(std::string_view text, CellAddress host) {
  std::string key;
  if (!FormulaShapeKey(text, host, key)) return std::nullopt;
  return key;
}

std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context) {
  std::string err;
  auto f = ParseFormula(text, context, &err);
  if (!f) return std::nullopt;
  const Node& root = f->nodes[f->root];
  if (root.kind != Node::Kind::kRef) return std::nullopt;
  return ResolveRef(f->Ref(root), context.host);
}

std::size_t FormulaHash(const Formula& formula) {
  std::size_t h = formula.nodes.size() * 31 + formula.refs.size();
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const Node& n : formula.nodes) {
    mix(static_cast<std::size_t>(n.kind) | static_cast<std::size_t>(n.op) << 8 |
        static_cast<std::size_t>(n.child_count) << 16);
    mix(n.index);
    mix(n.aux);
  }
  for (const RefSpec& r : formula.refs) {
    mix(static_cast<std::size_t>(r.row0) << 32 ^ static_cast<std::size_t>(r.col0));
    mix(static_cast<std::size_t>(r.row1) << 32 ^ static_cast<std::size_t>(r.col1));
    mix(r.sheet);
  }
  for (double d : formula.numbers) mix(std::hash<double>{}(d));
  for (const std::string& t : formula.texts) mix(std::hash<std::string>{}(t));
  return h;
}

Formula Formula::OfName(std::string_view name) {
  Formula f;
  f.texts.emplace_back(name);
  Node n;
  n.kind = Node::Kind::kName;
  f.nodes.push_back(n);
  return f;
}

}  // namespace office::excel
