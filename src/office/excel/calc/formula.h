// Formula: a parsed worksheet formula, a tree of small nodes kept in one vector. References are
// kept as structured data (the cells they point at and which parts are absolute), never as text, so
// that inserting rows or copying a formula can shift them and the formula can be written back in A1
// or R1C1 notation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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
  bool operator==(const RefSpec&) const = default;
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

// One node of a formula's tree: 16 bytes. What a node holds beside its kind is kept in the
// formula's tables (its numbers, texts and references), and its children are a run of the
// formula's child list.
struct Node {
  enum class Kind : std::uint8_t {
    kNumber,   // index: the formula's numbers
    kText,     // index: the formula's texts
    kBoolean,  // index: 0 or 1
    kError,    // index: the ErrorCode
    kRef,      // a cell or area reference; index: the formula's references
    kName,  // a defined name; index: the formula's texts; sheet: the qualifying sheet or kHostSheet
    kFunction,  // index: the formula's texts (the name as written, upper case); children: arguments
    kUnary,
    kBinary,
    kParen,    // parentheses kept for writing the formula back
    kArray,    // an array constant: rows x columns children, row by row; columns: aux
    kMissing,  // an argument left empty: f(1,,2)
  };
  Kind kind = Kind::kNumber;
  std::uint8_t op = 0;  // UnaryOp or BinaryOp
  std::uint16_t child_count = 0;
  std::uint32_t first_child = 0;  // the children are Formula::children[first_child, + child_count)
  std::uint32_t index = 0;
  std::uint32_t aux = 0;  // kName: the qualifying sheet; kArray: the number of columns
};

struct Formula {
  std::vector<Node> nodes;
  std::vector<std::uint32_t> children;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<RefSpec> refs;
  std::uint32_t root = 0;
  // Calls a volatile function (RAND, NOW, OFFSET, INDIRECT, ...): recalculated at every Calculate.
  bool is_volatile = false;

  std::span<const std::uint32_t> Children(const Node& n) const {
    return {children.data() + n.first_child, n.child_count};
  }
  double Number(const Node& n) const { return numbers[n.index]; }
  const std::string& Text(const Node& n) const { return texts[n.index]; }
  const RefSpec& Ref(const Node& n) const { return refs[n.index]; }
  // The node of a defined name's use, alone: what INDIRECT of a name's text and a name looked up
  // from outside a formula evaluate.
  static Formula OfName(std::string_view name);
};

// Calls fn on every cell, area, row or column reference the formula holds, in the order they were
// written. The non-const form is how a formula's references are changed (rows inserted, a formula
// moved): when fn returns bool, a reference for which it returns false points at cells no longer
// there and becomes #REF!. The caller makes sure whatever kept the formula's old text drops it;
// changes to a book's formulas go through the book, which keeps its indexes in step.
template <typename Fn>
void ForEachReference(Formula& formula, Fn&& fn) {
  if constexpr (std::is_void_v<std::invoke_result_t<Fn&, RefSpec&>>) {
    for (RefSpec& r : formula.refs) fn(r);
  } else {
    std::vector<bool> gone;
    for (std::size_t i = 0; i < formula.refs.size(); ++i) {
      if (fn(formula.refs[i])) continue;
      gone.resize(formula.refs.size());
      gone[i] = true;
    }
    if (gone.empty()) return;
    for (Node& node : formula.nodes) {
      if (node.kind != Node::Kind::kRef || !gone[node.index]) continue;
      node.kind = Node::Kind::kError;
      node.index = static_cast<std::uint32_t>(ErrorCode::kRef);
    }
  }
}
template <typename Fn>
void ForEachReference(const Formula& formula, Fn&& fn) {
  for (const RefSpec& r : formula.refs) fn(r);
}

// Calls fn(SheetId) for every sheet the formula names (references and names qualified by a
// sheet), once per mention.
template <typename Fn>
void ForEachSheetNamed(const Formula& formula, Fn&& fn) {
  for (const RefSpec& r : formula.refs)
    if (r.sheet != kHostSheet) fn(r.sheet);
  for (const Node& n : formula.nodes)
    if (n.kind == Node::Kind::kName && n.aux != kHostSheet) fn(static_cast<SheetId>(n.aux));
}

// Whether the formula names the sheet.
inline bool NamesSheet(const Formula& formula, SheetId sheet) {
  bool named = false;
  ForEachSheetNamed(formula, [&](SheetId s) { named = named || s == sheet; });
  return named;
}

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

// Parses the text of a reference as INDIRECT reads it ("B3", "Sheet2!A1:B4", "R2C3" in R1C1
// notation, a defined name is not a reference here). nullopt when the text is no reference.
std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context);

}  // namespace office::excel
