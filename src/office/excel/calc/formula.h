// Formula: a parsed worksheet formula, a tree of nodes kept in one vector. References are kept as
// structured data (the cells they point at and which parts are absolute), never as text, so that
// inserting rows or copying a formula can shift them and the formula can be written back in A1
// or R1C1 notation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/value.h"

namespace office::excel {

class FunctionRegistry;

// A reference as the formula wrote it: the cells it points at (absolute coordinates, whatever the
// notation) and the "$" flags that say which parts stay put when the formula is copied.
struct RefSpec {
  SheetId sheet = kHostSheet;  // kHostSheet: the sheet of the formula's own cell
  int row0 = 0, col0 = 0, row1 = 0, col1 = 0;
  bool row0_abs = false, col0_abs = false, row1_abs = false, col1_abs = false;
  enum class Shape : std::uint8_t { kCell, kArea, kWholeRows, kWholeColumns } shape = Shape::kCell;
};

enum class UnaryOp : std::uint8_t { kPlus, kMinus, kPercent };
enum class BinaryOp : std::uint8_t {
  kAdd,
  kSub,
  kMul,
  kDiv,
  kPow,
  kConcat,
  kEq,
  kNe,
  kLt,
  kLe,
  kGt,
  kGe,
  kRange,
  kIntersect,
  kUnion,
};

struct Node {
  enum class Kind : std::uint8_t {
    kNumber,
    kText,
    kBoolean,
    kError,
    kRef,       // a cell or area reference
    kName,      // a defined name (text), optionally qualified by a sheet
    kFunction,  // text: the name as written, upper case; children: the arguments
    kUnary,
    kBinary,
    kParen,    // parentheses kept for writing the formula back
    kArray,    // an array constant: rows x columns children, row by row
    kMissing,  // an argument left empty: f(1,,2)
  };
  Kind kind = Kind::kNumber;
  std::uint8_t op = 0;  // UnaryOp or BinaryOp
  double number = 0;    // kNumber; kBoolean: 0 or 1; kError: the ErrorCode
  std::string text;     // kText, kName, kFunction
  RefSpec ref;          // kRef; kName uses ref.sheet for a sheet-qualified name
  int array_columns = 0;
  std::vector<std::uint32_t> children;
};

struct Formula {
  std::vector<Node> nodes;
  std::uint32_t root = 0;
  // Calls a volatile function (RAND, NOW, OFFSET, INDIRECT, ...): recalculated at every Calculate.
  bool is_volatile = false;
};

enum class Notation { kA1, kR1C1 };

// What the parser needs to know of its surroundings.
struct ParseContext {
  Notation notation = Notation::kA1;
  CellAddress host;  // the formula's cell: R1C1 relative references count from it
  // Sheet id of a sheet name (any case); nullopt when the workbook has no such sheet.
  std::function<std::optional<SheetId>(std::string_view)> find_sheet;
  // Function table, to mark formulas that call volatile functions; may be null.
  const FunctionRegistry* functions = nullptr;
};

// Parses formula text without its leading "=". Returns nullopt when the text is no formula the
// worksheet accepts (a stray operator, unbalanced parentheses or quotes, a sheet that does not
// exist, nesting deeper than the worksheet allows); `error` then says where.
std::optional<Formula> ParseFormula(std::string_view text, const ParseContext& context,
                                    std::string* error = nullptr);

// Writes a formula back (without the leading "="): A1 notation, or R1C1 relative to `host`.
// `sheet_name` gives a sheet id's name; a sheet that no longer exists is written as #REF!.
std::string WriteFormula(const Formula& formula, Notation notation, CellAddress host,
                         const std::function<std::string(SheetId)>& sheet_name);

// Whether a sheet name must be quoted in a formula ('My Sheet'!A1).
bool SheetNameNeedsQuotes(std::string_view name);

// Calls `visit` for every cell, area, row or column reference of the formula, which may change
// it; a reference for which `visit` returns false points at cells no longer there and becomes
// #REF!. Changes to a book's formulas go through the book, which keeps its indexes in step.
void ForEachReference(Formula& formula, const std::function<bool(RefSpec&)>& visit);

// Parses the text of a reference as INDIRECT reads it ("B3", "Sheet2!A1:B4", "R2C3" in R1C1
// notation, a defined name is not a reference here). nullopt when the text is no reference.
std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context);

}  // namespace office::excel
