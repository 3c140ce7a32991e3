// The formula parser: text in A1 or R1C1 notation to a Formula tree, by recursive descent over
// the worksheet's operator precedence (range, intersection, union; negation; %; ^; * /; + -; &;
// comparisons).
#include <cctype>
#include <cmath>
#include <cstdlib>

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
  std::string text;
  double number = 0;
  bool space_before = false;
  std::size_t pos = 0;
};

bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c == '$' ||
         c >= 0x80;
}
bool IsIdentChar(unsigned char c) {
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
    t.text = std::string(s_.substr(i, j - i));
    t.number = *ReadNumberText(t.text);
    if (!std::isfinite(t.number)) return Fail(i, "number too large");
    return j;
  }

  // Reads the text between the quote at i and its closing quote into `text`, a doubled quote
  // standing for one; the position after the closing quote, or kFailed when there is none.
  std::size_t ReadQuoted(std::size_t i, std::string& text) const {
    const char quote = s_[i];
    std::size_t j = i + 1;
    while (true) {
      if (j >= s_.size()) return kFailed;
      if (s_[j] == quote) {
        if (j + 1 < s_.size() && s_[j + 1] == quote) {
          text.push_back(quote);
          j += 2;
          continue;
        }
        return j + 1;
      }
      text.push_back(s_[j++]);
    }
  }

  // "text", with "" for a quote.
  std::size_t ReadString(std::size_t i, Tok& t) {
    std::string text;
    std::size_t j = ReadQuoted(i, text);
    if (j == kFailed) return Fail(i, "unterminated text");
    t.kind = Tok::kString;
    t.text = std::move(text);
    return j;
  }

  // 'My Sheet'!, with '' for an apostrophe.
  std::size_t ReadQuotedSheet(std::size_t i, Tok& t) {
    std::string name;
    std::size_t j = ReadQuoted(i, name);
    if (j == kFailed) return Fail(i, "unterminated sheet name");
    if (j >= s_.size() || s_[j] != '!' || name.empty())
      return Fail(i, "quoted sheet name without !");
    t.kind = Tok::kSheet;
    t.text = std::move(name);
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
          t.text.clear();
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
    t.text = std::string(s_.substr(i, j - i));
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
          t.text = std::string(s_.substr(i, 2));
          return i + 2;
        }
        break;
      default:
        return Fail(i, "unexpected character");
    }
    t.text = std::string(1, c);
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

class Parser {
 public:
  Parser(std::vector<Tok> toks, const ParseContext& ctx, std::string* error)
      : toks_(std::move(toks)), ctx_(ctx), error_(error) {}

  std::optional<Formula> Run() {
    std::optional<std::uint32_t> root = Expr(0);
    if (!root) return std::nullopt;
    if (Peek().kind != Tok::kEnd) return Fail("unexpected text");
    f_.root = *root;
    if (Depth(*root) > kMaxTreeDepth) return Fail("formula nested too deeply");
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

  std::uint32_t Add(Node n) {
    f_.nodes.push_back(std::move(n));
    return static_cast<std::uint32_t>(f_.nodes.size() - 1);
  }
  std::uint32_t AddBinary(BinaryOp op, std::uint32_t a, std::uint32_t b) {
    Node n;
    n.kind = Node::Kind::kBinary;
    n.op = static_cast<std::uint8_t>(op);
    n.children = {a, b};
    return Add(std::move(n));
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
      for (std::uint32_t c : f_.nodes[n].children) stack.push_back({c, d + 1});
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
      Node n;
      n.kind = Node::Kind::kUnary;
      n.op = static_cast<std::uint8_t>(UnaryOp::kPercent);
      n.children = {*operand};
      operand = Add(std::move(n));
    }
    return operand;
  }

  std::optional<std::uint32_t> Unary(int depth) {
    if (IsOp(Peek(), "-") || IsOp(Peek(), "+")) {
      if (depth > kMaxDepth) return Fail("formula nested too deeply");
      UnaryOp op = Next().text == "-" ? UnaryOp::kMinus : UnaryOp::kPlus;
      auto operand = Unary(depth + 1);
      if (!operand) return std::nullopt;
      Node n;
      n.kind = Node::Kind::kUnary;
      n.op = static_cast<std::uint8_t>(op);
      n.children = {*operand};
      return Add(std::move(n));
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
      Node& a = f_.nodes[*left];
      Node& b = f_.nodes[*right];
      // Constants are no corners of a range (5:1 is refused where rows cannot be meant).
      for (const Node* corner : {&a, &b}) {
        if (corner->kind == Node::Kind::kNumber || corner->kind == Node::Kind::kText ||
            corner->kind == Node::Kind::kBoolean || corner->kind == Node::Kind::kArray)
          return Fail("reference expected around :");
      }
      if (a.kind == Node::Kind::kRef && b.kind == Node::Kind::kRef &&
          a.ref.shape != RefSpec::Shape::kWholeRows &&
          a.ref.shape != RefSpec::Shape::kWholeColumns && b.ref.shape == RefSpec::Shape::kCell &&
          (b.ref.sheet == kHostSheet || b.ref.sheet == a.ref.sheet)) {
        // A1:B2 is one area reference; its corners are put in order.
        RefSpec r = a.ref;
        auto order = [](int& lo, bool& lo_abs, int& hi, bool& hi_abs) {
          if (lo > hi) {
            std::swap(lo, hi);
            std::swap(lo_abs, hi_abs);
          }
        };
        r.row1 = b.ref.row1;
        r.col1 = b.ref.col1;
        r.row1_abs = b.ref.row1_abs;
        r.col1_abs = b.ref.col1_abs;
        if (a.ref.shape == RefSpec::Shape::kArea) {
          // (A1:B2):C3 grows the area to cover C3.
          r.row0 = std::min(a.ref.row0, b.ref.row0);
          r.col0 = std::min(a.ref.col0, b.ref.col0);
          r.row1 = std::max(a.ref.row1, b.ref.row1);
          r.col1 = std::max(a.ref.col1, b.ref.col1);
        }
        order(r.row0, r.row0_abs, r.row1, r.row1_abs);
        order(r.col0, r.col0_abs, r.col1, r.col1_abs);
        r.shape = RefSpec::Shape::kArea;
        a.ref = r;
        f_.nodes.pop_back();  // the right corner is merged into the area
        continue;
      }
      // R1:R3 and C2:C4 (R1C1 notation) are one span of whole rows or columns.
      if (a.kind == Node::Kind::kRef && b.kind == Node::Kind::kRef && a.ref.shape == b.ref.shape &&
          (a.ref.shape == RefSpec::Shape::kWholeRows ||
           a.ref.shape == RefSpec::Shape::kWholeColumns) &&
          (b.ref.sheet == kHostSheet || b.ref.sheet == a.ref.sheet)) {
        bool rows = a.ref.shape == RefSpec::Shape::kWholeRows;
        int& lo = rows ? a.ref.row0 : a.ref.col0;
        bool& lo_abs = rows ? a.ref.row0_abs : a.ref.col0_abs;
        int& hi = rows ? a.ref.row1 : a.ref.col1;
        bool& hi_abs = rows ? a.ref.row1_abs : a.ref.col1_abs;
        int b_lo = rows ? b.ref.row0 : b.ref.col0;
        bool b_abs = rows ? b.ref.row0_abs : b.ref.col0_abs;
        if (b_lo < lo) {
          lo = b_lo;
          lo_abs = b_abs;
        } else if (b_lo > hi) {
          hi = b_lo;
          hi_abs = b_abs;
        }
        f_.nodes.pop_back();
        continue;
      }
      left = AddBinary(BinaryOp::kRange, *left, *right);
    }
    return left;
  }

  // A:C, $A:$A, 1:3, $2:$2, optionally after a sheet prefix (handled by the caller).
  std::optional<std::uint32_t> WholeRowsOrColumns(SheetId sheet) {
    if (ctx_.notation == Notation::kR1C1) return std::nullopt;  // R1:R3 and C2 are idents there
    std::size_t base = 0;
    if (Peek().kind == Tok::kSheet) {
      auto id = ResolveSheet(Peek().text);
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
    Node n;
    n.kind = Node::Kind::kRef;
    n.ref = r;
    return Add(std::move(n));
  }

  bool IsCall(std::size_t ahead) const {
    return Peek(ahead + 1).kind == Tok::kLParen && !Peek(ahead + 1).space_before;
  }

  std::optional<SheetId> ResolveSheet(const std::string& name) {
    if (name.empty()) return kNoSheet;
    if (!ctx_.find_sheet) return std::nullopt;
    return ctx_.find_sheet(name);
  }

  std::optional<std::uint32_t> Primary(int depth) {
    const Tok t = Next();
    Node n;
    switch (t.kind) {
      case Tok::kNumber:
        n.kind = Node::Kind::kNumber;
        n.number = t.number;
        return Add(std::move(n));
      case Tok::kString:
        n.kind = Node::Kind::kText;
        n.text = t.text;
        return Add(std::move(n));
      case Tok::kError:
        n.kind = Node::Kind::kError;
        n.number = t.number;
        return Add(std::move(n));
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
        n.kind = Node::Kind::kParen;
        n.children = {*inner};
        return Add(std::move(n));
      }
      case Tok::kLBrace:
        return ArrayConstant();
      case Tok::kSheet: {
        auto sheet = ResolveSheet(t.text);
        if (!sheet) return Fail("no such sheet");
        --pos_;
        if (auto whole = WholeRowsOrColumns(*sheet)) return whole;
        ++pos_;
        const Tok id = Next();
        if (id.kind != Tok::kIdent) return Fail("reference expected after sheet name");
        if (auto ref = IdentAsCellRef(id.text, ctx_)) {
          ref->sheet = *sheet;
          n.kind = Node::Kind::kRef;
          n.ref = *ref;
          return Add(std::move(n));
        }
        if (Peek().kind == Tok::kLParen) return Fail("function after sheet name");
        if (!ValidName(id.text)) return Fail("invalid name");
        n.kind = Node::Kind::kName;
        n.text = id.text;
        n.ref.sheet = *sheet;
        return Add(std::move(n));
      }
      case Tok::kIdent: {
        // A call has its parenthesis right after the name; "name (x)" is an intersection.
        if (Peek().kind == Tok::kLParen && !Peek().space_before) return Function(t.text, depth);
        if (platform::EqualsNoCase(t.text, "TRUE") || platform::EqualsNoCase(t.text, "FALSE")) {
          n.kind = Node::Kind::kBoolean;
          n.number = platform::EqualsNoCase(t.text, "TRUE") ? 1 : 0;
          return Add(std::move(n));
        }
        if (auto ref = IdentAsCellRef(t.text, ctx_)) {
          n.kind = Node::Kind::kRef;
          n.ref = *ref;
          return Add(std::move(n));
        }
        if (!ValidName(t.text)) return Fail("invalid name");
        n.kind = Node::Kind::kName;
        n.text = t.text;
        return Add(std::move(n));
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

  std::optional<std::uint32_t> Function(const std::string& name, int depth) {
    if (depth > kMaxDepth) return Fail("formula nested too deeply");
    if (!ValidName(name, true)) return Fail("invalid function name");
    Next();  // (
    Node n;
    n.kind = Node::Kind::kFunction;
    n.text = platform::ToUpper(name);
    // Files mark newer functions "_xlfn."; the function is the same.
    if (n.text.rfind("_XLFN.", 0) == 0 && ValidName(std::string_view(n.text).substr(6), true))
      n.text.erase(0, 6);
    if (Peek().kind == Tok::kRParen) {
      Next();
    } else {
      while (true) {
        if (Peek().kind == Tok::kComma || Peek().kind == Tok::kRParen) {
          Node missing;
          missing.kind = Node::Kind::kMissing;
          n.children.push_back(Add(std::move(missing)));
        } else {
          auto arg = Expr(depth + 1);
          if (!arg) return std::nullopt;
          n.children.push_back(*arg);
        }
        if (n.children.size() > 255) return Fail("too many arguments");
        const Tok& sep = Next();
        if (sep.kind == Tok::kRParen) break;
        if (sep.kind != Tok::kComma) {
          --pos_;
          return Fail("missing ) after arguments");
        }
      }
    }
    if (ctx_.functions) {
      if (const FunctionEntry* entry = ctx_.functions->Find(n.text)) {
        if (entry->is_volatile) f_.is_volatile = true;
        int count = static_cast<int>(n.children.size());
        if (count < entry->min_args || count > entry->max_args)
          return Fail("wrong number of arguments");
      }
    }
    return Add(std::move(n));
  }

  std::optional<std::uint32_t> ArrayConstant() {
    Node n;
    n.kind = Node::Kind::kArray;
    int columns = -1, current = 0;
    while (true) {
      Node item;
      const Tok& t = Next();
      bool negative = false;
      const Tok* v = &t;
      if (IsOp(t, "-") || IsOp(t, "+")) {
        negative = t.text == "-";
        v = &Next();
        if (v->kind != Tok::kNumber) return Fail("number expected in array");
      }
      if (v->kind == Tok::kNumber) {
        item.kind = Node::Kind::kNumber;
        item.number = negative ? -v->number : v->number;
      } else if (v->kind == Tok::kString) {
        item.kind = Node::Kind::kText;
        item.text = v->text;
      } else if (v->kind == Tok::kError) {
        item.kind = Node::Kind::kError;
        item.number = v->number;
      } else if (v->kind == Tok::kIdent && (platform::EqualsNoCase(v->text, "TRUE") ||
                                            platform::EqualsNoCase(v->text, "FALSE"))) {
        item.kind = Node::Kind::kBoolean;
        item.number = platform::EqualsNoCase(v->text, "TRUE") ? 1 : 0;
      } else {
        --pos_;
        return Fail("constant expected in array");
      }
      n.children.push_back(Add(std::move(item)));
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
    n.array_columns = columns;
    return Add(std::move(n));
  }

  std::vector<Tok> toks_;
  std::size_t pos_ = 0;
  const ParseContext& ctx_;
  std::string* error_;
  Formula f_;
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
  if (!Lexer(text, context.notation).Run(toks, error)) return std::nullopt;
  if (toks.size() == 1) {
    if (error) *error = "empty formula";
    return std::nullopt;
  }
  return Parser(std::move(toks), context, error).Run();
}

std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context) {
  std::string err;
  auto f = ParseFormula(text, context, &err);
  if (!f) return std::nullopt;
  const Node& root = f->nodes[f->root];
  if (root.kind != Node::Kind::kRef) return std::nullopt;
  return root.ref;
}

}  // namespace office::excel
