// The formula lexer: formula text split into tokens, one reader per kind of token.
#include "office/excel/calc/formula_lexer.h"

#include <cctype>
#include <cmath>

#include "office/excel/calc/decimal.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Splits formula text into tokens, one reader per kind of token. Each reader takes the position
// where its token starts and returns the position after it, or kFailed (with the error set).
class Lexer {
 public:
  Lexer(std::string_view s, Notation n) : s_(s), notation_(n) {}

  // Appends the tokens of the text to `out`, ending with a kEnd token; false (with `error` saying
  // what and where) when the text holds something no token can start with.
  bool Run(std::vector<FormulaToken>& out, std::string* error) {
    error_ = error;
    std::size_t i = 0;
    while (true) {
      FormulaToken t;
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

  // Whether the bracket at j holds an R1C1 offset ("[-2]"), rather than a table's items after a
  // table name ending in R or C ("TotalC[Score]").
  bool IsOffsetAt(std::size_t j) const {
    std::size_t k = j + 1;
    if (k < s_.size() && (s_[k] == '-' || s_[k] == '+')) ++k;
    if (!IsDigitAt(k)) return false;
    while (IsDigitAt(k)) ++k;
    return k < s_.size() && s_[k] == ']';
  }

  // Reads the token at i, chosen by its first character.
  std::size_t ReadToken(std::size_t i, FormulaToken& t) {
    unsigned char c = static_cast<unsigned char>(s_[i]);
    if ((c >= '0' && c <= '9') || (c == '.' && IsDigitAt(i + 1))) return ReadNumber(i, t);
    if (c == '"') return ReadString(i, t);
    if (c == '\'') return ReadQuotedSheet(i, t);
    if (c == '#') return ReadErrorLiteral(i, t);
    if (IsIdentStart(c)) return ReadIdentifier(i, t);
    return ReadPunctuation(i, t);
  }

  // 12, 1.5, .5, 1E+3.
  std::size_t ReadNumber(std::size_t i, FormulaToken& t) {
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
    t.kind = FormulaToken::kNumber;
    t.text = s_.substr(i, j - i);
    t.number = *ReadNumberText(t.text);
    if (!std::isfinite(t.number)) return Fail(i, "number too large");
    return j;
  }

  // Reads the text between the quote at i and its closing quote (a doubled quote standing for
  // one) as it stands in the formula; the position after the closing quote, or kFailed when there
  // is none.
  std::size_t ReadQuoted(std::size_t i, FormulaToken& t) const {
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
  std::size_t ReadString(std::size_t i, FormulaToken& t) {
    std::size_t j = ReadQuoted(i, t);
    if (j == kFailed) return Fail(i, "unterminated text");
    t.kind = FormulaToken::kString;
    return j;
  }

  // 'My Sheet'!, with '' for an apostrophe; or the first sheet of a span quoted on its own
  // ('Quiz 1':'Final Quiz'!), a quoted name the parser takes with the ":" and sheet after it.
  std::size_t ReadQuotedSheet(std::size_t i, FormulaToken& t) {
    std::size_t j = ReadQuoted(i, t);
    if (j == kFailed) return Fail(i, "unterminated sheet name");
    if (j < s_.size() && s_[j] == ':' && !t.text.empty()) {
      t.kind = FormulaToken::kIdent;
      return j;
    }
    if (j >= s_.size() || s_[j] != '!' || t.text.empty())
      return Fail(i, "quoted sheet name without !");
    t.kind = FormulaToken::kSheet;
    return j + 1;
  }

  // #DIV/0!, #N/A, ... in any case.
  std::size_t ReadErrorLiteral(std::size_t i, FormulaToken& t) {
    for (int e = 1; e <= 7; ++e) {
      std::string_view et = ErrorText(static_cast<ErrorCode>(e));
      if (s_.size() - i >= et.size() && platform::EqualsNoCase(s_.substr(i, et.size()), et)) {
        // #REF!A1: a reference whose sheet was deleted; the sheet's name is left empty.
        const std::size_t after = i + et.size();
        if (static_cast<ErrorCode>(e) == ErrorCode::kRef && after < s_.size() &&
            (std::isalpha(static_cast<unsigned char>(s_[after])) || s_[after] == '$')) {
          t.kind = FormulaToken::kSheet;
          t.text = std::string_view();
          return after;
        }
        t.kind = FormulaToken::kError;
        t.number = e;
        return i + et.size();
      }
    }
    // Sheet!#REF! and other error literals followed by "!" are not accepted.
    return Fail(i, "unknown error literal");
  }

  // A name, function name or reference (A1, $B$2, R[-1]C in R1C1 notation); followed by "!" it
  // is a sheet name.
  std::size_t ReadIdentifier(std::size_t i, FormulaToken& t) {
    std::size_t j = i;
    while (j < s_.size()) {
      unsigned char d = static_cast<unsigned char>(s_[j]);
      if (IsIdentChar(d)) {
        ++j;
      } else if (d == '[' && notation_ == Notation::kR1C1 && j > i &&
                 (s_[j - 1] == 'R' || s_[j - 1] == 'r' || s_[j - 1] == 'C' || s_[j - 1] == 'c') &&
                 IsOffsetAt(j)) {
        j = s_.find(']', j) + 1;
      } else {
        break;
      }
    }
    if (j < s_.size() && s_[j] == '[') return ReadTableReference(i, j, t);
    t.text = s_.substr(i, j - i);
    if (j < s_.size() && s_[j] == '!') {
      t.kind = FormulaToken::kSheet;
      return j + 1;
    }
    t.kind = FormulaToken::kIdent;
    return j;
  }

  // A table reference: the table's name from i (none when i is `open`), then the brackets from
  // `open` to the one closing it; an apostrophe makes the character after it plain.
  std::size_t ReadTableReference(std::size_t i, std::size_t open, FormulaToken& t) {
    int depth = 0;
    for (std::size_t j = open; j < s_.size(); ++j) {
      if (s_[j] == '\'') {
        ++j;
      } else if (s_[j] == '[') {
        ++depth;
      } else if (s_[j] == ']' && --depth == 0) {
        t.kind = FormulaToken::kTable;
        t.text = s_.substr(i, j + 1 - i);
        return j + 1;
      }
    }
    return Fail(open, "unterminated [");
  }

  // Parentheses, separators, braces and operators (<=, >= and <> are one token).
  std::size_t ReadPunctuation(std::size_t i, FormulaToken& t) {
    const char c = s_[i];
    t.kind = FormulaToken::kOp;
    switch (c) {
      case '(':
        t.kind = FormulaToken::kLParen;
        break;
      case ')':
        t.kind = FormulaToken::kRParen;
        break;
      case ',':
        t.kind = FormulaToken::kComma;
        break;
      case ';':
        t.kind = FormulaToken::kSemicolon;
        break;
      case '{':
        t.kind = FormulaToken::kLBrace;
        break;
      case '}':
        t.kind = FormulaToken::kRBrace;
        break;
      case '[':
        return ReadTableReference(i, i, t);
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

}  // namespace

std::optional<std::vector<FormulaToken>> LexFormula(std::string_view text, Notation notation,
                                                    std::string* error) {
  std::vector<FormulaToken> tokens;
  tokens.reserve(text.size() / 2 + 2);
  if (!Lexer(text, notation).Run(tokens, error)) return std::nullopt;
  return tokens;
}

}  // namespace office::excel
