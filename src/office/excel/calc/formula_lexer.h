// The formula lexer: formula text cut into tokens (numbers, texts, error literals, names and
// references, sheet names, operators and punctuation), as the parser and the shape keys read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/calc/formula.h"

namespace office::excel {

// Longest formula text accepted; longer formulas are refused.
constexpr std::size_t kMaxFormulaLength = 8192;

struct FormulaToken {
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
    kRBrace,
    kTable,  // a table reference: a table's name and its brackets (Scores[Score], [@Score])
  };
  Kind kind = kEnd;
  // The token's text in the formula; for kString and a quoted kSheet the text between the quotes,
  // doubled quotes still doubled (`quoted`). A quoted kIdent is a sheet's name before the ":" of
  // a span ('Quiz 1':'Final Quiz'!C2).
  std::string_view text;
  bool quoted = false;
  double number = 0;
  bool space_before = false;
  std::size_t pos = 0;
};

// The characters a name or reference begins with, and those it goes on with.
constexpr bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c == '$' ||
         c >= 0x80;
}
constexpr bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '?';
}

// The tokens of formula text in the notation, ending with a kEnd token; nullopt (with `error`
// saying what and where) when the text holds something no token can start with.
std::optional<std::vector<FormulaToken>> LexFormula(std::string_view text, Notation notation,
                                                    std::string* error = nullptr);

}  // namespace office::excel
