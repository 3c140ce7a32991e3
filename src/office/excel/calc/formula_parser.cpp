// The formula parser: text in A1 or R1C1 notation to a Formula tree, by recursive descent over
// the worksheet's operator precedence (range, intersection, union; negation; %; ^; * /; + -; &;
// comparisons).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "office/excel/calc/formula.h"
#include "office/excel/calc/formula_lexer.h"
#include "office/excel/calc/function_registry.h"
#include "office/excel/calc/stored_function_names.h"
#include "office/excel/calc/table_reference.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Deepest nesting accepted; deeper formulas are refused.
constexpr int kMaxDepth = 256;
constexpr int kMaxTreeDepth = 1024;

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
std::optional<std::pair<int, bool>> ColumnPart(const FormulaToken& t) {
  if (t.kind != FormulaToken::kIdent || t.quoted) return std::nullopt;
  std::string_view s = t.text;
  bool abs = !s.empty() && s[0] == '$';
  if (abs) s.remove_prefix(1);
  auto col = ColumnFromLetters(s);
  if (!col) return std::nullopt;
  return std::make_pair(*col, abs);
}

// "3", "$3" as a row of a whole-row range (A1 notation).
std::optional<std::pair<int, bool>> RowPart(const FormulaToken& t) {
  std::string_view s = t.text;
  bool abs = false;
  if (t.kind == FormulaToken::kIdent && !t.quoted && !s.empty() && s[0] == '$') {
    abs = true;
    s.remove_prefix(1);
  } else if (t.kind != FormulaToken::kNumber) {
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
std::string TokenText(const FormulaToken& t) {
  if (!t.quoted) return std::string(t.text);
  const char quote = t.kind == FormulaToken::kString ? '"' : '\'';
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
  Parser(std::vector<FormulaToken> toks, const ParseContext& ctx, std::string* error)
      : toks_(std::move(toks)), ctx_(ctx), error_(error) {
    // A formula has at most about one node per token: its tables are sized once.
    f_.nodes.reserve(toks_.size());
    f_.children.reserve(toks_.size());
  }

  std::optional<Formula> Run() {
    std::optional<std::uint32_t> root = Expr(0);
    if (!root) return std::nullopt;
    if (Peek().kind != FormulaToken::kEnd) return Fail("unexpected text");
    f_.root = *root;
    if (Depth(*root) > kMaxTreeDepth) return Fail("formula nested too deeply");
    // The references were read as the cells they point at; the formula keeps them anchored at its
    // cell.
    for (RefSpec& r : f_.refs) r = AnchorRef(r, ctx_.host);
    if (std::any_of(f_.refs.begin(), f_.refs.end(),
                    [](const RefSpec& r) { return r.IsSheetSpan(); }))
      MarkSheetSpanArguments(f_);
    Fit(f_.nodes);
    Fit(f_.children);
    Fit(f_.numbers);
    Fit(f_.texts);
    Fit(f_.refs);
    return std::move(f_);
  }

 private:
  const FormulaToken& Peek(std::size_t ahead = 0) const {
    std::size_t i = std::min(pos_ + ahead, toks_.size() - 1);
    return toks_[i];
  }
  const FormulaToken& Next() { return toks_[std::min(pos_++, toks_.size() - 1)]; }
  bool IsOp(const FormulaToken& t, std::string_view op) const {
    return t.kind == FormulaToken::kOp && t.text == op;
  }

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
      const FormulaToken& t = Peek();
      if (t.kind != FormulaToken::kOp) break;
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
  bool StartsOperand(const FormulaToken& t) const {
    return t.kind == FormulaToken::kIdent || t.kind == FormulaToken::kSheet ||
           t.kind == FormulaToken::kLParen || t.kind == FormulaToken::kTable ||
           (t.kind == FormulaToken::kNumber && IsOp(Peek(1), ":"));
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
    auto left = RangeOperand(depth);
    if (!left) return std::nullopt;
    while (IsOp(Peek(), ":")) {
      Next();
      auto right = RangeOperand(depth);
      if (!right) return std::nullopt;
      if (IsConstant(*left) || IsConstant(*right)) return Fail("reference expected around :");
      if (MergeRightCornerIntoLeft(*left, *right)) continue;
      left = AddBinary(BinaryOp::kRange, *left, *right);
    }
    return left;
  }

  // An operand of ":": whole rows or columns (A:C, 1:3), or else any primary.
  std::optional<std::uint32_t> RangeOperand(int depth) {
    if (auto whole = WholeRowsOrColumns(kHostSheet)) return whole;
    if (error_ && !error_->empty()) return std::nullopt;
    return Primary(depth);
  }

  // Constants are no corners of a range (5:1 is refused where rows cannot be meant).
  bool IsConstant(std::uint32_t node) const {
    const Node::Kind kind = f_.nodes[node].kind;
    return kind == Node::Kind::kNumber || kind == Node::Kind::kText ||
           kind == Node::Kind::kBoolean || kind == Node::Kind::kArray;
  }

  // Merges two reference corners of ":" into the left one where they make one reference; false
  // when they stay two operands. The right corner is the last node and the last reference:
  // merged, it goes from both.
  bool MergeRightCornerIntoLeft(std::uint32_t left, std::uint32_t right) {
    const Node& a = f_.nodes[left];
    const Node& b = f_.nodes[right];
    if (a.kind != Node::Kind::kRef || b.kind != Node::Kind::kRef) return false;
    // A table reference stays as written: with another reference it makes a range.
    if (a.aux != 0 || b.aux != 0) return false;
    const RefSpec right_ref = f_.refs[b.index];
    if (!MergeCorners(f_.refs[a.index], right_ref)) return false;
    f_.nodes.pop_back();
    f_.refs.pop_back();
    return true;
  }

  // Merges a reference and the reference after ":" into one when they make one: A1:B2 one area,
  // R1:R3 (R1C1 notation) one span of rows; false when they stay two operands of ":".
  static bool MergeCorners(RefSpec& a, const RefSpec& b) {
    if (a.shape != RefSpec::Shape::kWholeRows && a.shape != RefSpec::Shape::kWholeColumns &&
        b.shape == RefSpec::Shape::kCell &&
        (b.sheet == kHostSheet || (b.sheet == a.sheet && b.last_sheet == a.last_sheet))) {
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
        (b.sheet == kHostSheet || (b.sheet == a.sheet && b.last_sheet == a.last_sheet))) {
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

  // A:C, $A:$A, 1:3, $2:$2, optionally after a sheet prefix: the sheet (or the span from `sheet`
  // to `last`) the caller resolved, else the one the prefix names.
  std::optional<std::uint32_t> WholeRowsOrColumns(SheetId sheet, SheetId last = kHostSheet) {
    if (ctx_.notation == Notation::kR1C1) return std::nullopt;  // R1:R3 and C2 are idents there
    std::size_t base = 0;
    if (Peek().kind == FormulaToken::kSheet) {
      if (sheet == kHostSheet) {
        auto span = ResolveSheetSpan(Peek());
        if (!span) return std::nullopt;
        sheet = span->first;
        last = span->second;
      }
      base = 1;
    }
    if (!IsOp(Peek(base + 1), ":")) return std::nullopt;
    const FormulaToken& a = Peek(base);
    const FormulaToken& b = Peek(base + 2);
    if (b.space_before || Peek(base + 1).space_before) return std::nullopt;
    RefSpec r;
    r.sheet = sheet;
    r.last_sheet = last;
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
    return Peek(ahead + 1).kind == FormulaToken::kLParen && !Peek(ahead + 1).space_before;
  }

  std::optional<SheetId> ResolveSheet(const FormulaToken& t) {
    if (!t.quoted && t.text.empty()) return kNoSheet;  // #REF!A1
    if (!ctx_.find_sheet) return std::nullopt;
    if (t.quoted) return ctx_.find_sheet(TokenText(t));
    return ctx_.find_sheet(t.text);
  }

  // The sheets a sheet prefix names: one ('My Sheet'!: the second is kHostSheet) or the ends of a
  // span ('Quiz 1:Quiz 9'!; a sheet's name holds no ":").
  std::optional<std::pair<SheetId, SheetId>> ResolveSheetSpan(const FormulaToken& t) {
    const std::string name = TokenText(t);
    const std::size_t colon = t.quoted ? name.find(':') : std::string::npos;
    if (colon == std::string::npos) {
      auto sheet = ResolveSheet(t);
      if (!sheet) return std::nullopt;
      return std::make_pair(*sheet, kHostSheet);
    }
    if (!ctx_.find_sheet) return std::nullopt;
    auto first = ctx_.find_sheet(std::string_view(name).substr(0, colon));
    auto last = ctx_.find_sheet(std::string_view(name).substr(colon + 1));
    if (!first || !last) return std::nullopt;
    return std::make_pair(*first, *last == *first ? kHostSheet : *last);
  }

  // Whether the tokens from here are a span of sheets whose ends are named apart: Quiz1:Quiz9!,
  // either end or both quoted on their own (Quiz1:'Final Quiz'!, 'Quiz 1':'Final Quiz'!).
  bool AtSheetSpan() const {
    const FormulaToken& first = Peek();
    const FormulaToken& last = Peek(2);
    return first.kind == FormulaToken::kIdent && IsOp(Peek(1), ":") && !Peek(1).space_before &&
           last.kind == FormulaToken::kSheet && !last.space_before && !last.text.empty() &&
           (first.quoted || !ParseA1(first.text)) &&
           (!last.quoted || last.text.find(':') == std::string_view::npos);
  }

  // What follows a sheet prefix (the token at pos_), of one sheet or of a span from `sheet` to
  // `last`: a reference, whole rows or columns, or (one sheet only) a name.
  std::optional<std::uint32_t> SheetQualified(SheetId sheet, SheetId last) {
    if (auto whole = WholeRowsOrColumns(sheet, last)) return whole;
    ++pos_;
    const FormulaToken id = Next();
    if (id.kind != FormulaToken::kIdent) return Fail("reference expected after sheet name");
    if (auto ref = IdentAsCellRef(id.text, ctx_)) {
      ref->sheet = sheet;
      ref->last_sheet = last;
      return AddRef(*ref);
    }
    if (Peek().kind == FormulaToken::kLParen) return Fail("function after sheet name");
    if (last != kHostSheet) return Fail("reference expected after sheets");
    if (!ValidName(id.text)) return Fail("invalid name");
    const std::uint32_t name = AddText(Node::Kind::kName, std::string(id.text));
    f_.nodes[name].aux = sheet;
    return name;
  }

  // A table reference (Scores[Score], [@Score]), or a table's name alone, read against the
  // workbook's tables: the reference keeps its text to be written back as it was.
  std::optional<std::uint32_t> TableReference(const FormulaToken& t) {
    const WorksheetTable* table =
        ctx_.find_table ? ctx_.find_table(TableReferenceName(t.text)) : nullptr;
    if (!table) return Fail("no such table");
    const auto resolved = ResolveTableReference(t.text, *table, ctx_.host);
    if (!resolved) return Fail("invalid table reference");
    const std::uint32_t node =
        std::holds_alternative<RefSpec>(*resolved)
            ? AddRef(std::get<RefSpec>(*resolved))
            : AddNumber(Node::Kind::kError, static_cast<double>(std::get<ErrorCode>(*resolved)));
    f_.texts.emplace_back(t.text);
    f_.nodes[node].aux = static_cast<std::uint32_t>(f_.texts.size());
    return node;
  }

  std::optional<std::uint32_t> Primary(int depth) {
    const FormulaToken t = Next();
    switch (t.kind) {
      case FormulaToken::kNumber:
        return AddNumber(Node::Kind::kNumber, t.number);
      case FormulaToken::kString:
        return AddText(Node::Kind::kText, TokenText(t));
      case FormulaToken::kError:
        return AddNumber(Node::Kind::kError, t.number);
      case FormulaToken::kLParen: {
        auto inner = Expr(depth + 1);
        if (!inner) return std::nullopt;
        // Inside parentheses a comma is the union operator: (A1,B2).
        while (Peek().kind == FormulaToken::kComma) {
          Next();
          auto right = Expr(depth + 1);
          if (!right) return std::nullopt;
          inner = AddBinary(BinaryOp::kUnion, *inner, *right);
        }
        if (Next().kind != FormulaToken::kRParen) return Fail("missing )");
        return AddParent(Node::Kind::kParen, 0, {*inner});
      }
      case FormulaToken::kLBrace:
        return ArrayConstant();
      case FormulaToken::kSheet: {
        auto span = ResolveSheetSpan(t);
        if (!span) return Fail("no such sheet");
        --pos_;
        return SheetQualified(span->first, span->second);
      }
      case FormulaToken::kTable:
        return TableReference(t);
      case FormulaToken::kIdent: {
        --pos_;
        if (AtSheetSpan()) {
          const std::optional<SheetId> first = ResolveSheet(t), last = ResolveSheet(Peek(2));
          if (!first.has_value() || !last.has_value()) return Fail("no such sheet");
          const SheetId from = first.value(), to = last.value();
          pos_ += 2;
          return SheetQualified(from, to == from ? kHostSheet : to);
        }
        ++pos_;
        if (t.quoted) return Fail("quoted sheet name without !");
        // A call has its parenthesis right after the name; "name (x)" is an intersection.
        if (Peek().kind == FormulaToken::kLParen && !Peek().space_before)
          return Function(t.text, depth);
        if (platform::EqualsNoCase(t.text, "TRUE") || platform::EqualsNoCase(t.text, "FALSE"))
          return Add(Node::Kind::kBoolean, platform::EqualsNoCase(t.text, "TRUE") ? 1 : 0);
        if (auto ref = IdentAsCellRef(t.text, ctx_)) return AddRef(*ref);
        if (!ValidName(t.text)) return Fail("invalid name");
        if (ctx_.find_table && ctx_.find_table(t.text)) return TableReference(t);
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
    // Files mark newer functions "_xlfn." (and some "_xlfn._xlws."); the function is the same,
    // and the node keeps the prefix for writing it back as it was.
    auto [prefix, prefix_size] = WrittenPrefix(name);
    if (prefix_size != 0 && ValidName(std::string_view(name).substr(prefix_size), true))
      name.erase(0, prefix_size);
    else
      prefix = StoredPrefixOf(name);
    // The arguments gather on the parser's stack (a nested call's above them) and become one run
    // of the formula's child list when the call is complete.
    const std::size_t first_arg = pending_.size();
    if (Peek().kind == FormulaToken::kRParen) {
      Next();
    } else {
      while (true) {
        if (Peek().kind == FormulaToken::kComma || Peek().kind == FormulaToken::kRParen) {
          pending_.push_back(Add(Node::Kind::kMissing));
        } else {
          auto arg = Expr(depth + 1);
          if (!arg) return std::nullopt;
          pending_.push_back(*arg);
        }
        if (pending_.size() - first_arg > 255) return Fail("too many arguments");
        const FormulaToken& sep = Next();
        if (sep.kind == FormulaToken::kRParen) break;
        if (sep.kind != FormulaToken::kComma) {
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
    const std::uint32_t call =
        AddParent(Node::Kind::kFunction, static_cast<std::uint8_t>(prefix), args);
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
      const FormulaToken& t = Next();
      bool negative = false;
      const FormulaToken* v = &t;
      if (IsOp(t, "-") || IsOp(t, "+")) {
        negative = t.text == "-";
        v = &Next();
        if (v->kind != FormulaToken::kNumber) return Fail("number expected in array");
      }
      if (v->kind == FormulaToken::kNumber) {
        item = AddNumber(Node::Kind::kNumber, negative ? -v->number : v->number);
      } else if (v->kind == FormulaToken::kString) {
        item = AddText(Node::Kind::kText, TokenText(*v));
      } else if (v->kind == FormulaToken::kError) {
        item = AddNumber(Node::Kind::kError, v->number);
      } else if (v->kind == FormulaToken::kIdent && (platform::EqualsNoCase(v->text, "TRUE") ||
                                                     platform::EqualsNoCase(v->text, "FALSE"))) {
        item = Add(Node::Kind::kBoolean, platform::EqualsNoCase(v->text, "TRUE") ? 1 : 0);
      } else {
        --pos_;
        return Fail("constant expected in array");
      }
      pending_.push_back(item);
      ++current;
      const FormulaToken& sep = Next();
      if (sep.kind == FormulaToken::kComma) continue;
      if (sep.kind == FormulaToken::kSemicolon || sep.kind == FormulaToken::kRBrace) {
        if (columns == -1)
          columns = current;
        else if (columns != current)
          return Fail("array rows of different lengths");
        current = 0;
        if (sep.kind == FormulaToken::kRBrace) break;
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

  std::vector<FormulaToken> toks_;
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
  std::optional<std::vector<FormulaToken>> toks = LexFormula(text, context.notation, error);
  if (!toks) return std::nullopt;
  if (toks->size() == 1) {
    if (error) *error = "empty formula";
    return std::nullopt;
  }
  return Parser(std::move(*toks), context, error).Run();
}

std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context) {
  std::string err;
  auto f = ParseFormula(text, context, &err);
  if (!f) return std::nullopt;
  const Node& root = f->nodes[f->root];
  if (root.kind != Node::Kind::kRef) return std::nullopt;
  return ResolveRef(f->Ref(root), context.host);
}

}  // namespace office::excel
