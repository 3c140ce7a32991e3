// FunctionCall: what a worksheet function's implementation sees of one call: its arguments,
// evaluated only when asked for (so IF and IFERROR leave the branch they do not take alone), the
// cells they refer to, and the engine's random generator and clock.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "office/excel/calc/formula.h"
#include "office/excel/calc/function_registry.h"
#include "office/excel/calc/operand.h"
#include "office/excel/calc/random_source.h"

namespace office::excel {

class Evaluator;

class FunctionCall {
 public:
  // A call of `function` whose arguments are the nodes `arguments` of the formula evaluated.
  FunctionCall(Evaluator& evaluator, std::span<const std::uint32_t> arguments,
               const FunctionEntry& function)
      : evaluator_(evaluator), args_of_(arguments), function_(function) {
    if (arguments.size() > few_.size()) many_.resize(arguments.size());
  }

  int Count() const { return static_cast<int>(args_of_.size()); }
  // Whether argument i was left out: f(1,,2) or beyond the last argument.
  bool IsMissing(int i) const;
  // Argument i as evaluated (evaluated once, on first use; element by element where the function
  // takes an array). Needs 0 <= i < Count(). While the function is applied element by element,
  // an argument that takes a value is the element of this call.
  const Operand& Arg(int i);
  // Argument i as one value: a reference by implicit intersection with the formula's row or
  // column (#VALUE! when none), an array by its first element; empty when missing.
  Value Scalar(int i);
  // Argument i as a number, text or logical under the worksheet's coercions (an error value when
  // it cannot be converted or is an error). A missing argument gives `missing`.
  Value Number(int i, double missing = 0);
  Value Text(int i);
  // The same without copying a text the argument already is: the result is that text, valid
  // while the call lasts, or `scratch` holding the converted value.
  const Value& Text(int i, Value& scratch);
  // Argument i (not missing) as one value: the value it holds itself where it is one (valid while
  // the call lasts), else `scratch` holding it.
  const Value& ScalarRef(int i, Value& scratch);
  Value Boolean(int i, bool missing = false);
  // The reference argument i holds, or nullptr when it is no reference.
  const Reference* Ref(int i);

  // Any operand as one value, as Scalar does.
  Value ToScalar(const Operand& op);
  // The value of one cell (empty when nothing is stored there).
  Value CellValue(SheetId sheet, int row, int col);
  // The formula a cell holds, or nullptr when it holds none.
  const Formula* CellFormula(SheetId sheet, int row, int col);
  // Whether a row of a sheet is hidden, and whether a filter hid it.
  bool RowHidden(SheetId sheet, int row);
  bool RowFiltered(SheetId sheet, int row);
  // A cell's number format code ("General" when none was set).
  const std::string& NumberFormatCode(SheetId sheet, int row, int col);
  // The name of a sheet ("" when it is gone), the workbook's name and the full path of its file
  // ("" while it has never been saved).
  std::string SheetName(SheetId sheet);
  const std::string& WorkbookName();
  const std::string& WorkbookFilePath();
  // The cells of the array formula a cell belongs to, or nullopt when it belongs to none.
  std::optional<Area> ArrayCellsAt(SheetId sheet, int row, int col);
  // Calls f(value, from_reference) for every value of an operand: a value once, every element of
  // an array, every stored cell of a reference (empty cells are not visited). Stops early when f
  // returns false.
  void ForEachValue(const Operand& op, const std::function<bool(const Value&, bool)>& f);
  // Calls f(row, col, value) for every stored, non-empty cell of an area (column by column).
  void ForEachCell(const Area& area, const std::function<void(int, int, const Value&)>& f);
  // The values of an area, row by row, empty cells included; whole columns and rows are cut to
  // the part of the sheet in use. nullopt when that is still more than 4,194,304 cells.
  std::optional<ArrayValue> AreaValues(const Area& area);
  // An area cut to the rows of its sheet in use (whole columns become as long as the data).
  Area TrimToUsed(const Area& area);
  // An operand as a rectangle of values (a reference must be a single area, else nullopt).
  std::optional<ArrayValue> AsArray(const Operand& op);

  // Whether the call is evaluated element by element (inside an argument that takes an array, or
  // in an array formula).
  bool EvaluatingArrays() const;

  RandomSource& Random();
  double NowSerial() const;
  CellAddress Host() const;
  SheetId HostSheet() const;
  // A reference written as text (INDIRECT), in A1 or R1C1 notation, relative to the host cell;
  // a defined name refers through its cells. nullopt when the text is no reference.
  std::optional<Reference> ReferenceFromText(std::string_view text, bool a1);

 private:
  friend class Evaluator;  // fills the arguments of each element's call when lifting

  struct Slot {
    std::optional<Operand> operand;  // the argument once evaluated
    // While the function is applied element by element: the element of this call, which the
    // operand takes only when asked for as one.
    const Value* element = nullptr;
  };
  Slot& SlotAt(int i) {
    const auto k = static_cast<std::size_t>(i);
    return many_.empty() ? few_[k] : many_[k];
  }

  Evaluator& evaluator_;
  std::span<const std::uint32_t> args_of_;
  const FunctionEntry& function_;
  // Most calls have few arguments: theirs are kept here, a longer call's in `many_`.
  std::array<Slot, 4> few_;
  std::vector<Slot> many_;
};

}  // namespace office::excel
