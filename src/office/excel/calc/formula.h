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
#include <utility>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/value.h"

namespace office::excel {

class FunctionRegistry;
struct WorksheetTable;

// A reference as the formula wrote it: the cells it points at and the "$" flags that say which
// parts stay put when the formula is copied. A formula keeps its references anchored at its own
// cell: absolute parts as coordinates, relative parts as the distance from that cell (whatever the
// notation), so that formulas alike in R1C1 notation have the same tree wherever they stand and a
// filled column can share one. ResolveRef gives the cells a kept reference points at.
struct RefSpec {
  SheetId sheet = kHostSheet;  // kHostSheet: the sheet of the formula's own cell
  // A reference through a span of sheets (Quiz1:Quiz9!C2): the sheet at the span's other end;
  // the span is every sheet standing between the two, wherever they stand. kHostSheet: none.
  SheetId last_sheet = kHostSheet;
  int row0 = 0, col0 = 0, row1 = 0, col1 = 0;
  bool row0_abs = false, col0_abs = false, row1_abs = false, col1_abs = false;
  enum class Shape : std::uint8_t { kCell, kArea, kWholeRows, kWholeColumns } shape = Shape::kCell;
  bool IsSheetSpan() const { return last_sheet != kHostSheet; }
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
    kRef,      // a cell or area reference; index: the formula's references; aux: see TableText
    kName,  // a defined name; index: the formula's texts; sheet: the qualifying sheet or kHostSheet
    kFunction,  // index: the formula's texts (the name as written, upper case); children: arguments
    kUnary,
    kBinary,
    kParen,    // parentheses kept for writing the formula back
    kArray,    // an array constant: rows x columns children, row by row; columns: aux
    kMissing,  // an argument left empty: f(1,,2)
  };
  Kind kind = Kind::kNumber;
  std::uint8_t op = 0;  // UnaryOp or BinaryOp; kFunction: the FunctionPrefix files store it with
  std::uint16_t child_count = 0;
  std::uint32_t first_child = 0;  // the children are Formula::children[first_child, + child_count)
  std::uint32_t index = 0;
  // kName: the qualifying sheet; kArray: the number of columns; kRef and kError: 1 + the index in
  // the formula's texts of the table reference it was written as (Scores[Score]), or 0;
  // kFunction: 1 when an argument is a reference through a span of sheets that the function does
  // not read (the call gives #VALUE!), else 0 (MarkSheetSpanArguments).
  std::uint32_t aux = 0;
  bool operator==(const Node&) const = default;
};

// The reference a formula keeps, anchored at its cell `origin`, as the cells it points at (corners
// in order; parts may lie off the sheet when the formula stands where it does not fit).
inline RefSpec ResolveRef(RefSpec ref, CellAddress origin) {
  auto resolve = [](int& lo, bool lo_abs, int& hi, bool hi_abs, bool& lo_flag, bool& hi_flag,
                    int by) {
    if (!lo_abs) lo += by;
    if (!hi_abs) hi += by;
    if (lo > hi) {
      std::swap(lo, hi);
      std::swap(lo_flag, hi_flag);
    }
  };
  if (ref.shape != RefSpec::Shape::kWholeColumns)
    resolve(ref.row0, ref.row0_abs, ref.row1, ref.row1_abs, ref.row0_abs, ref.row1_abs, origin.row);
  if (ref.shape != RefSpec::Shape::kWholeRows)
    resolve(ref.col0, ref.col0_abs, ref.col1, ref.col1_abs, ref.col0_abs, ref.col1_abs, origin.col);
  return ref;
}
// The reference to keep in a formula of cell `origin` for one pointing at `ref`'s cells.
inline RefSpec AnchorRef(RefSpec ref, CellAddress origin) {
  if (ref.shape != RefSpec::Shape::kWholeColumns) {
    if (!ref.row0_abs) ref.row0 -= origin.row;
    if (!ref.row1_abs) ref.row1 -= origin.row;
  }
  if (ref.shape != RefSpec::Shape::kWholeRows) {
    if (!ref.col0_abs) ref.col0 -= origin.col;
    if (!ref.col1_abs) ref.col1 -= origin.col;
  }
  return ref;
}

struct Formula {
  std::vector<Node> nodes;
  std::vector<std::uint32_t> children;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<RefSpec> refs;
  std::uint32_t root = 0;
  // Calls a volatile function (RAND, NOW, OFFSET, INDIRECT, ...): recalculated at every Calculate.
  bool is_volatile = false;

  bool operator==(const Formula&) const = default;

  std::span<const std::uint32_t> Children(const Node& n) const {
    return {children.data() + n.first_child, n.child_count};
  }
  double Number(const Node& n) const { return numbers[n.index]; }
  const std::string& Text(const Node& n) const { return texts[n.index]; }
  const RefSpec& Ref(const Node& n) const { return refs[n.index]; }
  // The table reference a kRef or kError node was written as, or null for a plain one.
  const std::string* TableText(const Node& n) const {
    return (n.kind == Node::Kind::kRef || n.kind == Node::Kind::kError) && n.aux != 0
               ? &texts[n.aux - 1]
               : nullptr;
  }
  // The node of a defined name's use, alone: what INDIRECT of a name's text and a name looked up
  // from outside a formula evaluate.
  static Formula OfName(std::string_view name);
};

// Whether a function reads a reference through a span of sheets (SUM(Quiz1:Quiz9!C2)): those that
// add up, count, rank or take the spread of numbers. `name` as a function node keeps it.
bool TakesSheetSpans(std::string_view name);
// Sets the mark of each function call of the formula that is given a reference through a span of
// sheets it does not read (Node::aux), so that evaluating a call need not look at its arguments.
// The parser sets the marks; a change to the references that may add or end a span sets them anew.
void MarkSheetSpanArguments(Formula& formula);

// Calls fn on every cell, area, row or column reference of a formula of cell `origin`, as the
// cells it points at, in the order they were written.
template <typename Fn>
void ForEachReference(const Formula& formula, CellAddress origin, Fn&& fn) {
  for (const RefSpec& r : formula.refs) fn(ResolveRef(r, origin));
}
// The same for changing them: fn may change the cells a reference points at, and the formula
// then stands in cell `to` (rows inserted, a formula moved); when fn returns false, the reference
// points at cells no longer there and becomes #REF!. Returns whether any reference changed or
// went. The caller makes sure whatever kept the formula's old text drops it; changes to a book's
// formulas go through the book, which keeps its indexes in step.
template <typename Fn>
bool ForEachReference(Formula& formula, CellAddress from, CellAddress to, Fn&& fn) {
  std::vector<bool> gone;
  bool changed = false, spans_changed = false;
  for (std::size_t i = 0; i < formula.refs.size(); ++i) {
    const RefSpec before = ResolveRef(formula.refs[i], from);
    RefSpec ref = before;
    if (!fn(ref)) {
      gone.resize(formula.refs.size());
      gone[i] = changed = true;
      spans_changed = spans_changed || before.IsSheetSpan();
      continue;
    }
    changed = changed || !(ref == before);
    spans_changed = spans_changed || ref.IsSheetSpan() != before.IsSheetSpan();
    if (!(ref == before) || !(from == to)) formula.refs[i] = AnchorRef(ref, to);
  }
  if (!gone.empty()) {
    for (Node& node : formula.nodes) {
      if (node.kind != Node::Kind::kRef || !gone[node.index]) continue;
      node.kind = Node::Kind::kError;
      node.index = static_cast<std::uint32_t>(ErrorCode::kRef);
      node.aux = 0;
    }
  }
  if (spans_changed) MarkSheetSpanArguments(formula);
  return changed;
}

// Whether every reference of the formula lands on the sheet when it stands in cell `origin`.
inline bool FitsAt(const Formula& formula, CellAddress origin) {
  for (const RefSpec& stored : formula.refs) {
    const RefSpec r = ResolveRef(stored, origin);
    if (r.row0 < 0 || r.col0 < 0 || r.row1 >= kMaxRows || r.col1 >= kMaxColumns) return false;
  }
  return true;
}

// A hash of a formula's tree, for finding formulas alike.
std::size_t FormulaHash(const Formula& formula);

// Calls fn(SheetId) for every sheet the formula names (references and names qualified by a
// sheet), once per mention.
template <typename Fn>
void ForEachSheetNamed(const Formula& formula, Fn&& fn) {
  for (const RefSpec& r : formula.refs) {
    if (r.sheet != kHostSheet) fn(r.sheet);
    if (r.IsSheetSpan()) fn(r.last_sheet);
  }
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
  // The table of a name (any case), or with "" the table the formula's cell stands in; null
  // when there is none. May be empty: no table references are read then.
  std::function<const WorksheetTable*(std::string_view)> find_table;
};

// Parses formula text without its leading "=". Returns nullopt when the text is no formula the
// worksheet accepts (a stray operator, unbalanced parentheses or quotes, a sheet that does not
// exist, nesting deeper than the worksheet allows); `error` then says where.
std::optional<Formula> ParseFormula(std::string_view text, const ParseContext& context,
                                    std::string* error = nullptr);

// A key for formula text in A1 notation (without "=") in cell `host` under which formulas alike
// in R1C1 notation meet: the text with each cell reference as its distance from `host` (its
// absolute parts as they are). Texts of the same key parse to the same tree wherever they stand,
// so the tree of one serves them all. nullopt for text whose tree may depend on where it stands
// (ranges of whole rows or columns, or between corners of different "$") or that does not read.
std::optional<std::string> FormulaShapeKey(std::string_view text, CellAddress host);
// Where formula text spells the row of a cell reference: the digits after its column letters.
struct RowSpelling {
  std::uint32_t at = 0, size = 0;  // the digits' place in the text
  int row = 0;                     // the row they give (0-based)
  bool absolute = false;           // written with "$" before them
};
// The same written into `key` (what it held is replaced), for a caller reading many formulas;
// false where the other gives nullopt. With `rows`, it also receives where each cell reference
// the key stands for spells its row, in the order of the text.
bool FormulaShapeKey(std::string_view text, CellAddress host, std::string& key,
                     std::vector<RowSpelling>* rows = nullptr);
// Whether `text` is `before` (a text with a shape key, spelling its references' rows at
// `before_rows`) in a cell `row_delta` rows below it in the same column, its relative rows moved
// along: its shape key is then that of `before`. On success `rows` receives where `text` spells
// them.
bool IsFilledDown(std::string_view before, const std::vector<RowSpelling>& before_rows,
                  int row_delta, std::string_view text, std::vector<RowSpelling>& rows);

// How a formula's function names are written: as the worksheet shows them, or as files store
// them (the functions newer than the file format with the prefix their nodes carry,
// stored_function_names.h).
enum class FunctionNames { kShown, kStored };

// Writes a formula back (without the leading "="): A1 notation, or R1C1 relative to `host`.
// `sheet_name` gives a sheet id's name; a sheet that no longer exists is written as #REF!.
std::string WriteFormula(const Formula& formula, Notation notation, CellAddress host,
                         const std::function<std::string(SheetId)>& sheet_name,
                         FunctionNames names = FunctionNames::kShown);
// The same appended to `out`.
void AppendFormulaText(std::string& out, const Formula& formula, Notation notation,
                       CellAddress host, const std::function<std::string(SheetId)>& sheet_name,
                       FunctionNames names = FunctionNames::kShown);

// Whether a sheet name must be quoted in a formula ('My Sheet'!A1).
bool SheetNameNeedsQuotes(std::string_view name);

// Parses the text of a reference as INDIRECT reads it ("B3", "Sheet2!A1:B4", "R2C3" in R1C1
// notation, a defined name is not a reference here). nullopt when the text is no reference.
std::optional<RefSpec> ParseReferenceText(std::string_view text, const ParseContext& context);

}  // namespace office::excel
