// Shape keys: formula text with its cell references written as distances from the formula's
// cell, under which formulas alike meet and are parsed once; and the test that tells a formula
// filled down from the one above it by its text alone.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "office/excel/calc/formula.h"
#include "office/excel/calc/formula_lexer.h"
#include "platform/case_folding.h"

namespace office::excel {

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
  const std::optional<std::vector<FormulaToken>> lexed = LexFormula(text, Notation::kA1);
  if (!lexed) return false;
  const std::vector<FormulaToken>& toks = *lexed;
  // A table reference's cells depend on its table, not on where the formula stands.
  for (const FormulaToken& t : toks)
    if (t.kind == FormulaToken::kTable) return false;
  // The tokens the parser reads as cell references, as it tells them from function names,
  // logical values and names.
  std::vector<std::optional<CellAddress>> cells(toks.size());
  for (std::size_t i = 0; i + 1 < toks.size(); ++i) {
    const FormulaToken& t = toks[i];
    if (t.kind != FormulaToken::kIdent || t.quoted) continue;
    if (i == 0 || toks[i - 1].kind != FormulaToken::kSheet) {
      if (toks[i + 1].kind == FormulaToken::kLParen && !toks[i + 1].space_before) continue;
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
    if (toks[i].kind != FormulaToken::kOp || toks[i].text != ":") continue;
    if (i == 0 || i + 2 >= toks.size() || !cells[i - 1] || !cells[i + 1]) return false;
    if (column_absolute(i - 1) != column_absolute(i + 1) ||
        row_absolute(i - 1) != row_absolute(i + 1))
      return false;
    if ((i >= 2 && toks[i - 2].kind == FormulaToken::kOp && toks[i - 2].text == ":") ||
        (toks[i + 2].kind == FormulaToken::kOp && toks[i + 2].text == ":"))
      return false;
  }
  key.clear();
  key.reserve(text.size() + 16);
  std::size_t copied = 0;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    if (!cells[i]) continue;
    const FormulaToken& t = toks[i];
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

std::optional<std::string> FormulaShapeKey(std::string_view text, CellAddress host) {
  std::string key;
  if (!FormulaShapeKey(text, host, key)) return std::nullopt;
  return key;
}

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

}  // namespace office::excel
