// Evaluator: evaluates one formula of a book, operators and functions, reading the cells it refers
// to. Reading a formula cell that is still to be calculated in the running calculation does not
// recurse: the evaluator notes the cell as missing (or as a circular reference when that cell is
// itself waiting), and the book's recalculation calculates it first and evaluates again. It reads
// the book through its public members only: sheets, cells, names, formulas' states, the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "office/excel/calc/array_memo.h"
#include "office/excel/calc/book.h"
#include "office/excel/calc/function_call.h"

namespace office::excel {

class Evaluator {
 public:
  // `only_sheet`: during a sheet-level calculation, cells of other sheets are read as they are.
  // `memo`: the arrays of the calculation this evaluation belongs to, or null.
  Evaluator(Book& book, SheetId host_sheet, CellAddress host, std::optional<SheetId> only_sheet,
            ArrayMemo* memo = nullptr)
      : book_(book), host_sheet_(host_sheet), host_(host), only_sheet_(only_sheet), memo_(memo) {}

  // The formula's result as one value (a reference by implicit intersection, an array by its
  // first element, an empty result as 0).
  Value EvaluateFormula(const Formula& formula);
  // The formula's result before it is reduced to one value (a name's reference, say).
  Operand EvaluateOperand(const Formula& formula);
  // An array formula's values for its rows x columns cells, row by row: the formula is evaluated
  // element by element, and each cell takes the result's element at its position (a single value
  // fills every cell, a single row or column repeats, positions beyond the result give #N/A, an
  // empty element gives 0).
  ArrayValue EvaluateArrayFormula(const Formula& formula, int rows, int columns);
  // The rows and columns of the result EvaluateArrayFormula spread over its cells (1 x 1 for a
  // single value).
  int ResultRows() const { return result_rows_; }
  int ResultColumns() const { return result_columns_; }
  // Formulas still to be calculated that this evaluation read.
  const std::vector<std::int32_t>& Missing() const { return missing_; }
  // Whether the evaluation read a formula that waits for this one.
  bool Circular() const { return circular_; }
  // Whether the evaluation met what the engine cannot calculate (giving #NAME?): a function the
  // engine does not know that files store with a prefix ("_xlfn.FORECAST.ETS", "_xll.RATE360") or
  // that is one of the file format's own (INFO), or a name its file defines with a formula the
  // engine cannot read.
  bool MetUncomputable() const { return unknown_newer_function_ || unreadable_name_; }

  // ---- Used by FunctionCall ----
  Operand Eval(std::uint32_t node);
  // A node evaluated element by element (an argument that takes an array).
  Operand EvalAsArray(std::uint32_t node);
  Value ToScalar(const Operand& op);
  Value CellValue(SheetId sheet, int row, int col);
  RandomSource& Random() { return book_.Engine().Random(); }
  double NowSerial() const { return book_.Engine().NowSerial(); }
  CellAddress Host() const { return host_; }
  SheetId HostSheet() const { return host_sheet_; }
  bool ArrayContext() const { return array_depth_ > 0; }
  std::optional<Reference> ReferenceFromText(std::string_view text, bool a1);
  const Node& NodeAt(std::uint32_t i) const { return formula_->nodes[i]; }
  template <class F>
  void ForEachStored(const Area& area, F&& f);
  // nullopt when the area holds too many cells to take as an array.
  std::optional<ArrayValue> AreaValues(const Area& area);
  Book& book() { return book_; }

 private:
  // The defined name `name`, qualified by `sheet` (kHostSheet: the formula's sheet, then the book).
  Operand EvalName(std::string_view name, SheetId sheet);
  Operand EvalFunction(const Node& n, bool lend);
  // A function applied to each element of the arrays its value arguments hold (they are in the
  // call's slots); the array of the results.
  Operand Lifted(FunctionCall& call, bool lend);
  // An argument that takes a value as lifting sees it: a reference of several cells becomes the
  // array of its values while arrays are evaluated; anything else stays as it is.
  Operand ForLifting(Operand op);
  Operand EvalUnary(const Node& n, bool lend);
  Operand EvalBinary(const Node& n, bool is_root, bool lend);
  Operand EvalRefOperator(BinaryOp op, const Operand& a, const Operand& b);
  // A reference as an array of its values (#VALUE! for several areas, #NUM! for too many cells).
  // `lend` as Remembered takes it.
  Operand Arrayed(Operand op, bool lend = false);
  // An array the memo keeps for `key`, or nullopt; `number` is then what the memo numbers an
  // array made by the key (0 without a memo or a key). With `lend`, a kept array is lent rather
  // than copied: the result is an array of its size without values, and lent_ points at it.
  std::optional<ArrayValue> Remembered(const std::optional<ArrayMemo::Key>& key,
                                       std::uint32_t& number, bool lend);
  // A node evaluated for an operator that only reads its operand: an array the memo keeps is lent
  // (`lent` points at it, and the operand returned only has its size), else `lent` is null.
  Operand EvalLending(std::uint32_t node, const ArrayValue*& lent);
  // Numbers an array made by a key the memo numbered, and leaves the memo a copy.
  void Remember(std::uint32_t number, ArrayValue& array);
  const Value& ReadCell(const Cell& cell);

  Book& book_;
  SheetId host_sheet_;
  CellAddress host_;
  std::optional<SheetId> only_sheet_;
  ArrayMemo* memo_;
  const Formula* formula_ = nullptr;
  CellAddress origin_ = host_;  // the cell formula_'s references are anchored at
  std::vector<std::int32_t> missing_;
  bool circular_ = false;
  bool unknown_newer_function_ = false;
  bool unreadable_name_ = false;
  int result_rows_ = 0, result_columns_ = 0;
  int array_depth_ = 0;
  // The node being evaluated may lend a kept array (set by EvalLending for that node alone).
  bool lend_ = false;
  const ArrayValue* lent_ = nullptr;
  // The names being evaluated, innermost last.
  std::vector<const DefinedName*> active_names_;
};

template <class F>
void Evaluator::ForEachStored(const Area& area, F&& f) {
  const Sheet* sheet = book_.FindSheet(area.sheet);
  if (!sheet) return;
  sheet->ForEachIn(area.row0, area.col0, area.row1, area.col1,
                   [&](int r, int c, const Cell& cell) { f(r, c, ReadCell(cell)); });
}

}  // namespace office::excel
