// Formula text moved by its tokens: cell references, whole columns and whole rows found as the
// parser tells them from names and numbers, their relative parts moved, the rest copied.
#include "office/excel/calc/moved_formula_text.h"

#include <vector>

#include "office/excel/calc/formula_lexer.h"

namespace office::excel {

namespace {

bool IsRangeColon(const FormulaToken& t) {
  return t.kind == FormulaToken::kOp && t.text == ":";
}

// A column of a whole-column range ("A", "$XF"), or nullopt.
std::optional<int> ColumnPart(const FormulaToken& t) {
  if (t.kind != FormulaToken::kIdent) return std::nullopt;
  const std::string_view letters = t.text.starts_with('$') ? t.text.substr(1) : t.text;
  return ColumnFromLetters(letters);
}

// A row of a whole-row range ("3", "$3"), 0-based, or nullopt.
std::optional<int> RowPart(const FormulaToken& t) {
  std::string_view digits = t.text;
  if (t.kind == FormulaToken::kIdent && digits.starts_with('$'))
    digits.remove_prefix(1);
  else if (t.kind != FormulaToken::kNumber)
    return std::nullopt;
  if (digits.empty() || digits.size() > 7 || digits[0] == '0') return std::nullopt;
  long row = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row > kMaxRows) return std::nullopt;
  return static_cast<int>(row - 1);
}

// Whether token i and the token on the other side of a ":" beside it both are parts of the kind
// `part` reads (a whole-column or whole-row range).
template <class Part>
bool InWholeRange(const std::vector<FormulaToken>& toks, std::size_t i, Part part) {
  if (!part(toks[i])) return false;
  if (i + 2 < toks.size() && IsRangeColon(toks[i + 1]) && part(toks[i + 2])) return true;
  return i >= 2 && IsRangeColon(toks[i - 1]) && part(toks[i - 2]);
}

}  // namespace

std::optional<std::string> MovedFormulaText(std::string_view text, CellAddress from,
                                            CellAddress to) {
  const std::optional<std::vector<FormulaToken>> lexed = LexFormula(text, Notation::kA1);
  if (!lexed) return std::nullopt;
  const std::vector<FormulaToken>& toks = *lexed;
  const int rows = to.row - from.row, columns = to.col - from.col;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t copied = 0;
  auto replace = [&](const FormulaToken& t, const std::string& with) {
    out.append(text.substr(copied, t.pos - copied));
    out += with;
    copied = t.pos + t.text.size();
  };
  for (std::size_t i = 0; i + 1 < toks.size(); ++i) {
    const FormulaToken& t = toks[i];
    const bool absolute_first = t.text.starts_with('$');
    if (t.kind == FormulaToken::kIdent) {
      // A name followed by "(" is a function's, unless a sheet stands before it.
      const bool call = toks[i + 1].kind == FormulaToken::kLParen && !toks[i + 1].space_before &&
                        (i == 0 || toks[i - 1].kind != FormulaToken::kSheet);
      if (const std::optional<CellAddress> cell = ParseA1(t.text); cell && !call) {
        const bool row_absolute = t.text.find('$', 1) != std::string_view::npos;
        const CellAddress moved{row_absolute ? cell->row : cell->row + rows,
                                absolute_first ? cell->col : cell->col + columns};
        const bool inside =
            moved.row >= 0 && moved.row < kMaxRows && moved.col >= 0 && moved.col < kMaxColumns;
        replace(t, inside ? A1Text(moved, row_absolute, absolute_first) : "#REF!");
        continue;
      }
    }
    if (InWholeRange(toks, i, ColumnPart)) {
      const int col = absolute_first ? *ColumnPart(t) : *ColumnPart(t) + columns;
      replace(t, col >= 0 && col < kMaxColumns ? (absolute_first ? "$" : "") + ColumnLetters(col)
                                               : std::string("#REF!"));
    } else if (InWholeRange(toks, i, RowPart)) {
      const int row = absolute_first ? *RowPart(t) : *RowPart(t) + rows;
      replace(t, row >= 0 && row < kMaxRows ? (absolute_first ? "$" : "") + std::to_string(row + 1)
                                            : std::string("#REF!"));
    }
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace office::excel
