// Formula evaluation: operators with the worksheet's coercions and error propagation, references,
// names, function calls and the cell-by-cell evaluation of arrays.
#include "office/excel/calc/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>

#include "office/excel/calc/function_registry.h"
#include "office/excel/calc/stored_function_names.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {

Value ErrorValue(ErrorCode e) {
  return Value::Error(e);
}

// Errors win in operand order, a before b. A failed coercion leaves its error in `error`, and b is
// not coerced once a has failed. Any result that is not finite becomes #NUM!: an overflow such as
// 1e308*10, or a NaN such as std::pow(-8, 1.0/3), since pow gives NaN for a negative base with a
// non-integral exponent.
Value Arithmetic(BinaryOp op, const Value& a, const Value& b) {
  if (a.IsError()) return a;
  if (b.IsError()) return b;
  double p = 0, q = 0, r = 0;
  Value error;
  if (!CoerceToNumber(a, p, error) || !CoerceToNumber(b, q, error)) return error;
  switch (op) {
    case BinaryOp::kAdd:
      r = p + q;
      break;
    case BinaryOp::kSub:
      r = p - q;
      break;
    case BinaryOp::kMul:
      r = p * q;
      break;
    case BinaryOp::kDiv:
      if (q == 0) return ErrorValue(ErrorCode::kDiv0);
      r = p / q;
      break;
    case BinaryOp::kPow:
      // 0^0 is #NUM! and 0 to a negative power is #DIV/0!. They are caught here because std::pow
      // would give 1 and infinity for them.
      if (p == 0 && q == 0) return ErrorValue(ErrorCode::kNum);
      if (p == 0 && q < 0) return ErrorValue(ErrorCode::kDiv0);
      r = std::pow(p, q);
      break;
    default:
      break;
  }
  if (!std::isfinite(r)) return ErrorValue(ErrorCode::kNum);
  return Value::Number(r);
}

// Arithmetic operators go to Arithmetic. Concatenation coerces both sides to text, and the first
// error met is returned. Comparisons pass on the first error operand and then read only the sign
// of CompareValues, so all six share one comparison. Any other operator gives #VALUE!.
Value ApplyScalar(BinaryOp op, const Value& a, const Value& b) {
  switch (op) {
    case BinaryOp::kAdd:
    case BinaryOp::kSub:
    case BinaryOp::kMul:
    case BinaryOp::kDiv:
    case BinaryOp::kPow:
      return Arithmetic(op, a, b);
    case BinaryOp::kConcat: {
      Value x = CoerceToText(a);
      if (x.IsError()) return x;
      Value y = CoerceToText(b);
      if (y.IsError()) return y;
      // The byte length is tested first because a character takes at least one byte. Characters
      // are counted only for texts longer than the limit in bytes.
      std::string joined = x.text() + y.text();
      // A cell holds at most 32,767 characters.
      if (joined.size() > 32767 && platform::CharCount(joined) > 32767)
        return ErrorValue(ErrorCode::kValue);
      return Value::Text(std::move(joined));
    }
    default:
      break;
  }
  if (a.IsError()) return a;
  if (b.IsError()) return b;
  int c = CompareValues(a, b);
  switch (op) {
    case BinaryOp::kEq:
      return Value::Boolean(c == 0);
    case BinaryOp::kNe:
      return Value::Boolean(c != 0);
    case BinaryOp::kLt:
      return Value::Boolean(c < 0);
    case BinaryOp::kLe:
      return Value::Boolean(c <= 0);
    case BinaryOp::kGt:
      return Value::Boolean(c > 0);
    case BinaryOp::kGe:
      return Value::Boolean(c >= 0);
    default:
      return ErrorValue(ErrorCode::kValue);
  }
}

// Unary plus returns its operand as it stands, text included, with no coercion. Minus negates. Any
// other operator divides by 100 (50% gives 0.5). An operand that fails to coerce returns its
// coercion error.
Value ApplyUnary(UnaryOp op, const Value& v) {
  if (op == UnaryOp::kPlus) return v;
  if (v.IsError()) return v;
  Value x = CoerceToNumber(v);
  if (x.IsError()) return x;
  return Value::Number(op == UnaryOp::kMinus ? -x.number() : x.number() / 100);
}

// Areas smaller than this are not worth keeping in a calculation's memo.
constexpr long long kRememberedAreaCells = 16;

// What made an array, for the memo: an operator or function applied to its operands' parts;
// nullopt when one of them is neither a single value nor an array the memo knows.
std::optional<ArrayMemo::Key> MadeOf(ArrayMemo::Key::Kind kind, int op, const void* function,
                                     std::span<std::optional<ArrayMemo::Part>> parts) {
  // Parts are copied in argument order. One absent part makes the whole key absent, so that result
  // is neither looked up nor kept.
  ArrayMemo::Key key;
  key.kind = kind;
  key.op = op;
  key.function = function;
  for (std::optional<ArrayMemo::Part>& part : parts) {
    if (!part) return std::nullopt;
    key.parts[key.part_count++] = std::move(*part);
  }
  return key;
}

// Broadcasts an operand to a larger result. A single row or column repeats along its other
// direction, and a position beyond a larger dimension gives `na`. A 1x3 array at (2,1) gives its
// element (0,1); a 2x2 array at (2,0) gives `na`.
const Value& ElementAt(const ArrayValue& a, int r, int c, const Value& na) {
  int rr = a.rows == 1 ? 0 : r;
  int cc = a.columns == 1 ? 0 : c;
  if (rr >= a.rows || cc >= a.columns) return na;
  return a.At(rr, cc);
}

}  // namespace

// formula_ must be set before Eval, which reads nodes through it. A result that is empty, such as
// =A1 of a blank cell, is shown as 0.
Value Evaluator::EvaluateFormula(const Formula& formula) {
  formula_ = &formula;
  Value v = ToScalar(Eval(formula.root));
  if (v.IsEmpty()) return Value::Number(0);
  return v;
}

Operand Evaluator::EvaluateOperand(const Formula& formula) {
  formula_ = &formula;
  return Eval(formula.root);
}

// The root is evaluated in array context and then turned into an array if it is a reference.
// result_rows_ and result_columns_ keep the result's own size. The rows x columns output
// broadcasts as ElementAt does, and empties become 0. A 1x3 result in a 2x4 range repeats its row,
// and its fourth column is #N/A.
ArrayValue Evaluator::EvaluateArrayFormula(const Formula& formula, int rows, int columns) {
  formula_ = &formula;
  Operand result = Arrayed(EvalAsArray(formula.root));
  const Value* single = std::get_if<Value>(&result);
  const ArrayValue* array = std::get_if<ArrayValue>(&result);
  result_rows_ = array ? array->rows : 1;
  result_columns_ = array ? array->columns : 1;
  const Value na = ErrorValue(ErrorCode::kNA);
  ArrayValue out{rows, columns, {}};
  out.values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Value& v = array ? ElementAt(*array, r, c, na) : *single;
      out.values.push_back(v.IsEmpty() ? Value::Number(0) : v);
    }
  }
  return out;
}

// A dirty formula cell is checked only when calculation is not limited to another sheet. One
// marked waiting sets circular_; any other is queued in missing_. Either way the stored value is
// returned now, and callers check these flags to see whether that value was good.
const Value& Evaluator::ReadCell(const Cell& cell) {
  if (cell.formula >= 0) {
    const FormulaCell& fc = book_.FormulaAt(cell.formula);
    if (fc.dirty && (!only_sheet_ || fc.sheet == *only_sheet_)) {
      if (fc.waiting)
        circular_ = true;
      else
        missing_.push_back(cell.formula);
    }
  }
  return cell.value;
}

// A sheet that no longer exists gives #REF!. A cell with nothing stored gives the empty Value.
Value Evaluator::CellValue(SheetId sheet_id, int row, int col) {
  const Sheet* sheet = book_.FindSheet(sheet_id);
  if (!sheet) return ErrorValue(ErrorCode::kRef);
  const Cell* cell = sheet->Find(row, col);
  if (!cell) return Value();
  return ReadCell(*cell);
}

// An array gives its first element, and an empty array gives #VALUE!. A reference of several areas
// gives #VALUE!. A single-cell area is read directly. A one-column or one-row area is intersected
// with the host cell's row or column: =A1:A10 entered in row 5 reads A5, and in row 12 gives
// #VALUE!.
Value Evaluator::ToScalar(const Operand& op) {
  if (const Value* v = std::get_if<Value>(&op)) return *v;
  if (const ArrayValue* a = std::get_if<ArrayValue>(&op)) {
    if (a->values.empty()) return ErrorValue(ErrorCode::kValue);
    return a->values[0];
  }
  const Reference& ref = std::get<Reference>(op);
  if (ref.areas.size() != 1) return ErrorValue(ErrorCode::kValue);
  const Area& area = ref.areas[0];
  if (area.row0 == area.row1 && area.col0 == area.col1)
    return CellValue(area.sheet, area.row0, area.col0);
  // Implicit intersection with the formula's own row or column.
  if (area.col0 == area.col1 && host_.row >= area.row0 && host_.row <= area.row1)
    return CellValue(area.sheet, host_.row, area.col0);
  if (area.row0 == area.row1 && host_.col >= area.col0 && host_.col <= area.col1)
    return CellValue(area.sheet, area.row0, host_.col);
  return ErrorValue(ErrorCode::kValue);
}

Operand Evaluator::Eval(std::uint32_t index) {
  const Node& n = formula_->nodes[index];
  // Only the node EvalLending asked for may lend, and what it reaches through parentheses.
  const bool lend = std::exchange(lend_, false);
  switch (n.kind) {
    case Node::Kind::kNumber:
      return Value::Number(formula_->Number(n));
    case Node::Kind::kText:
      return Value::Text(formula_->Text(n));
    case Node::Kind::kBoolean:
      return Value::Boolean(n.index != 0);
    case Node::Kind::kError:
      return ErrorValue(static_cast<ErrorCode>(n.index));
    case Node::Kind::kMissing:
      return Value();
    case Node::Kind::kParen:
      lend_ = lend;
      return Eval(formula_->Children(n)[0]);
    case Node::Kind::kRef: {
      // The reference is resolved against origin_, which EvalName sets to A1 while a name's
      // formula is evaluated.
      const RefSpec ref = ResolveRef(formula_->Ref(n), origin_);
      // A span yields one area per sheet the book lists between its ends. A span with no sheets
      // left gives #REF!.
      if (ref.IsSheetSpan()) {
        Reference span;
        for (SheetId s : book_.SheetSpan(ref.sheet, ref.last_sheet))
          span.areas.push_back(Area{s, ref.row0, ref.col0, ref.row1, ref.col1});
        if (span.areas.empty()) return ErrorValue(ErrorCode::kRef);
        return span;
      }
      SheetId sheet = ref.sheet == kHostSheet ? host_sheet_ : ref.sheet;
      if (!book_.FindSheet(sheet)) return ErrorValue(ErrorCode::kRef);
      return Reference{{Area{sheet, ref.row0, ref.col0, ref.row1, ref.col1}}};
    }
    case Node::Kind::kName:
      return EvalName(formula_->Text(n), n.aux);
    case Node::Kind::kFunction:
      return EvalFunction(n, lend);
    case Node::Kind::kUnary:
      return EvalUnary(n, lend);
    case Node::Kind::kBinary:
      // Only the root node may have its sum or difference snapped to 0 (see EvalBinary).
      return EvalBinary(n, index == formula_->root, lend);
    // An array constant keeps its column count in aux, and its rows are the children divided by
    // it. Each element is reduced to one value.
    case Node::Kind::kArray: {
      ArrayValue a;
      a.columns = static_cast<int>(n.aux);
      a.rows = a.columns ? static_cast<int>(n.child_count) / a.columns : 0;
      for (std::uint32_t c : formula_->Children(n)) a.values.push_back(ToScalar(Eval(c)));
      return a;
    }
  }
  return ErrorValue(ErrorCode::kValue);
}

// A name scoped to the sheet is preferred to a workbook-level one of the same spelling. Within
// each loop the last match in the list wins, because the loop does not stop early.
Operand Evaluator::EvalName(std::string_view name, SheetId sheet) {
  const DefinedName* found = nullptr;
  SheetId scope = sheet == kHostSheet ? host_sheet_ : sheet;
  for (const DefinedName& d : book_.Names())
    if (d.scope == scope && platform::EqualsNoCase(d.name, name)) found = &d;
  if (!found)
    for (const DefinedName& d : book_.Names())
      if (d.scope == kHostSheet && platform::EqualsNoCase(d.name, name)) found = &d;
  if (!found && book_.IsUnreadableName(name, scope)) unreadable_name_ = true;
  // More than 16 names nested inside one another also give #NAME?, which bounds the recursion
  // through chains of names.
  if (!found || active_names_.size() > 16) return ErrorValue(ErrorCode::kName);
  // A name reached again while it is being evaluated (directly, or through INDIRECT's text)
  // depends on itself: a circular reference.
  if (std::find(active_names_.begin(), active_names_.end(), found) != active_names_.end()) {
    circular_ = true;
    return ErrorValue(ErrorCode::kValue);
  }
  // The caller's formula and origin are saved and restored, so evaluation of the enclosing formula
  // resumes where it left off once the name's value is known.
  const Formula* saved = formula_;
  const CellAddress saved_origin = origin_;
  active_names_.push_back(found);
  formula_ = &found->formula;
  // A name's formula is kept as one of cell A1.
  origin_ = CellAddress{};
  Operand r = Eval(found->formula.root);
  formula_ = saved;
  origin_ = saved_origin;
  active_names_.pop_back();
  return r;
}

// The function is looked up by its text. Then the argument count is checked against the entry's
// bounds.
Operand Evaluator::EvalFunction(const Node& n, bool lend) {
  const FunctionEntry* entry = book_.Engine().Functions().Find(formula_->Text(n));
  if (!entry) {
    // A function files mark with a prefix, or one of the file format's own, exists in the
    // program that saved the file; any other is an add-in's or a macro's that is not there.
    if (static_cast<FunctionPrefix>(n.op) != FunctionPrefix::kNone ||
        IsFileFormatFunction(formula_->Text(n)))
      unknown_newer_function_ = true;
    return ErrorValue(ErrorCode::kName);
  }
  int count = static_cast<int>(n.child_count);
  if (count < entry->min_args || count > entry->max_args) return ErrorValue(ErrorCode::kValue);
  // Given a span of sheets it does not read (marked when the formula was read).
  if (n.aux != 0) return ErrorValue(ErrorCode::kValue);
  FunctionCall call(*this, formula_->Children(n), *entry);
  // The arguments that take a value are evaluated first: an array among them means the function
  // is applied to each element.
  bool lift = false;
  for (int i = 0; i < count; ++i) {
    // Missing arguments and those of other kinds stay unevaluated. The implementation evaluates
    // them through Arg when it needs them, and Lifted does so for branches.
    if (entry->KindOf(i) != ArgKind::kValue || call.IsMissing(i)) continue;
    call.Arg(i);
    std::optional<Operand>& slot = call.SlotAt(i).operand;
    // In array context a reference of more than one cell is read as an array, so the function is
    // applied to each of its cells.
    if (ArrayContext() && std::holds_alternative<Reference>(*slot))
      slot = ForLifting(std::move(*slot));
    lift = lift || std::holds_alternative<ArrayValue>(*slot);
  }
  return lift ? Lifted(call, lend) : entry->impl(call);
}

// Outside array context, and for a reference to a single cell, the operand is returned as it is. A
// reference of several areas becomes #VALUE! through Arrayed.
Operand Evaluator::ForLifting(Operand op) {
  const Reference* ref = std::get_if<Reference>(&op);
  if (!ref || !ArrayContext()) return op;
  if (ref->areas.size() == 1 && ref->areas[0].CellCount() == 1) return op;
  return Arrayed(std::move(op));
}

// The result takes the largest row and column counts among the array arguments. References among
// the other value arguments are reduced to one value each, once, before the loop. More than
// kMaxArrayCells cells gives #NUM!.
Operand Evaluator::Lifted(FunctionCall& call, bool lend) {
  const FunctionEntry& entry = call.function_;
  // Every argument that takes a value joins in, the branches too; the arrays are moved out of
  // their slots, which lend one element to each call (copied only where the function asks for
  // the argument as an operand).
  struct Lent {
    int argument;
    FunctionCall::Slot* slot;
    ArrayValue array;
  };
  std::vector<Lent> arrays;
  int rows = 1, columns = 1;
  for (int i = 0; i < call.Count(); ++i) {
    const ArgKind kind = entry.KindOf(i);
    if ((kind != ArgKind::kValue && kind != ArgKind::kBranch) || call.IsMissing(i)) continue;
    FunctionCall::Slot& slot = call.SlotAt(i);
    // Branch arguments were skipped by EvalFunction and are evaluated only here.
    if (kind == ArgKind::kBranch) slot.operand = ForLifting(call.Arg(i));
    Operand& op = *slot.operand;
    if (ArrayValue* a = std::get_if<ArrayValue>(&op)) {
      rows = std::max(rows, a->rows);
      columns = std::max(columns, a->columns);
      // After the move the slot's operand is no longer read as a Value. The element pointers set
      // below take its place.
      arrays.push_back({i, &slot, std::move(*a)});
    } else if (std::holds_alternative<Reference>(op)) {
      op = ToScalar(op);
    }
  }
  if (static_cast<long long>(rows) * columns > kMaxArrayCells) return ErrorValue(ErrorCode::kNum);
  const Value na = ErrorValue(ErrorCode::kNA);
  ArrayValue out{rows, columns, {}};
  out.values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  if (entry.element) {
    // A function of values alone is given each element's values directly.
    const Value missing;
    std::array<const Value*, kMaxElementArguments> values{};
    for (int i = 0; i < call.Count(); ++i) {
      const std::optional<Operand>& op = call.SlotAt(i).operand;
      // A missing argument points to the empty Value and a scalar to its own operand. An array
      // argument gets null here, which the loop replaces with each element.
      values[static_cast<std::size_t>(i)] = op ? std::get_if<Value>(&*op) : &missing;
    }
    std::optional<ArrayMemo::Key> key;
    if (memo_) {
      std::array<std::optional<ArrayMemo::Part>, kMaxElementArguments> parts;
      for (int i = 0; i < call.Count(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Scalars enter the key as one-value parts. Array arguments enter through PartOf, which
        // may leave the key absent.
        if (values[k]) parts[k] = ArrayMemo::Part{0, *values[k]};
      }
      for (const Lent& a : arrays)
        parts[static_cast<std::size_t>(a.argument)] = ArrayMemo::PartOf(a.array);
      key = MadeOf(ArrayMemo::Key::Kind::kFunction, 0, &entry,
                   std::span(parts.data(), static_cast<std::size_t>(call.Count())));
    }
    std::uint32_t number = 0;
    // number is filled even when nothing is found, so the result computed below is kept under it.
    if (auto kept = Remembered(key, number, lend)) return std::move(*kept);
    const std::span<const Value* const> arguments(values.data(),
                                                  static_cast<std::size_t>(call.Count()));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        for (const Lent& a : arrays)
          values[static_cast<std::size_t>(a.argument)] = &ElementAt(a.array, r, c, na);
        out.values.push_back(entry.element(arguments));
      }
    }
    Remember(number, out);
    return out;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (const Lent& a : arrays) {
        // With the operand reset and the element pointer set, ScalarRef reads the element
        // directly. Arg copies it only if the implementation asks for an operand.
        a.slot->operand.reset();
        a.slot->element = &ElementAt(a.array, r, c, na);
      }
      Operand result = entry.impl(call);
      // A reference or array returned for one element is reduced to one value for that position.
      if (Value* v = std::get_if<Value>(&result))
        out.values.push_back(std::move(*v));
      else
        out.values.push_back(ToScalar(result));
    }
  }
  return out;
}

// array_depth_ is raised only for this node's evaluation, so nested calls stack and restore it on
// the way out.
Operand Evaluator::EvalAsArray(std::uint32_t node) {
  ++array_depth_;
  Operand r = Eval(node);
  --array_depth_;
  return r;
}

// A reference of one area becomes its values; more areas give #VALUE!. Areas of at least
// kRememberedAreaCells cells get a memo key of the area itself. An area too large to read gives
// #NUM!. Operands that are not references pass through unchanged.
Operand Evaluator::Arrayed(Operand op, bool lend) {
  if (const Reference* ref = std::get_if<Reference>(&op)) {
    if (ref->areas.size() != 1) return ErrorValue(ErrorCode::kValue);
    const Area area = ref->areas[0];
    std::optional<ArrayMemo::Key> key;
    if (memo_ && area.CellCount() >= kRememberedAreaCells) {
      key.emplace();
      key->area = area;
    }
    std::uint32_t number = 0;
    if (auto kept = Remembered(key, number, lend)) return std::move(*kept);
    const std::size_t missing = missing_.size();
    const bool circular = circular_;
    auto values = AreaValues(area);
    if (!values) return ErrorValue(ErrorCode::kNum);
    // Values read from a formula still to be calculated are not the area's for this calculation.
    if (missing_.size() == missing && circular_ == circular) Remember(number, *values);
    return std::move(*values);
  }
  return op;
}

// number comes from the memo even on a miss, and Remember skips a zero number. With `lend`, a hit
// returns a shell of the right size with no values, and lent_ points at the memo's own array.
// Otherwise the caller gets a full copy.
std::optional<ArrayValue> Evaluator::Remembered(const std::optional<ArrayMemo::Key>& key,
                                                std::uint32_t& number, bool lend) {
  number = 0;
  if (!memo_ || !key) return std::nullopt;
  const ArrayMemo::Found found = memo_->Find(*key);
  number = found.number;
  if (!found.array) return std::nullopt;
  ArrayValue array = lend ? ArrayValue(found.array->rows, found.array->columns, {}) : *found.array;
  array.memo = MemoNumber(number);
  if (lend) lent_ = found.array;
  return array;
}

// Lending is allowed only when a memo exists and arrays are being evaluated. Otherwise the node is
// evaluated plainly and `lent` stays null.
Operand Evaluator::EvalLending(std::uint32_t node, const ArrayValue*& lent) {
  lent = nullptr;
  // Only arrays evaluated element by element are kept.
  if (!memo_ || !ArrayContext()) return Eval(node);
  lend_ = true;
  lent_ = nullptr;
  Operand op = Eval(node);
  lend_ = false;
  lent = std::exchange(lent_, nullptr);
  return op;
}

// The array carries its memo number so that later keys made from it (PartOf) can name it.
void Evaluator::Remember(std::uint32_t number, ArrayValue& array) {
  if (number == 0) return;
  array.memo = MemoNumber(number);
  memo_->Keep(number, array);
}

// In array context an operand that was not lent is turned into an array from its reference, and
// that array may itself be lent from the memo.
Operand Evaluator::EvalUnary(const Node& n, bool lend) {
  const ArrayValue* lent = nullptr;
  Operand op = EvalLending(formula_->Children(n)[0], lent);
  UnaryOp u = static_cast<UnaryOp>(n.op);
  if (ArrayContext() && !lent) {
    op = Arrayed(std::move(op), true);
    lent = std::exchange(lent_, nullptr);
  }
  if (ArrayValue* a = std::get_if<ArrayValue>(&op)) {
    std::optional<ArrayMemo::Key> key;
    if (memo_) {
      std::optional<ArrayMemo::Part> parts[] = {ArrayMemo::PartOf(op)};
      key = MadeOf(ArrayMemo::Key::Kind::kUnary, n.op, nullptr, parts);
    }
    std::uint32_t number = 0;
    if (auto kept = Remembered(key, number, lend)) return std::move(*kept);
    // The operand's memo number no longer describes the changed values, so it is cleared before
    // the results are written.
    a->memo = MemoNumber();
    // A lent operand arrived as an empty shell, so the results are appended while reading the
    // memo's array. An owned operand is rewritten in place.
    if (lent) {
      a->values.reserve(lent->values.size());
      for (const Value& v : lent->values) a->values.push_back(ApplyUnary(u, v));
    } else {
      for (Value& v : a->values) v = ApplyUnary(u, v);
    }
    Remember(number, *a);
    return op;
  }
  return ApplyUnary(u, ToScalar(op));
}

Operand Evaluator::EvalBinary(const Node& n, bool is_root, bool lend) {
  BinaryOp op = static_cast<BinaryOp>(n.op);
  const auto operands = formula_->Children(n);
  // An operand the memo keeps is read where it is kept.
  const ArrayValue* lent_a = nullptr;
  const ArrayValue* lent_b = nullptr;
  const bool arrays = ArrayContext();
  Operand a = arrays ? EvalLending(operands[0], lent_a) : Eval(operands[0]);
  Operand b = arrays ? EvalLending(operands[1], lent_b) : Eval(operands[1]);
  // Reference operators act on the references themselves, so they run before any reference is
  // turned into an array.
  if (op == BinaryOp::kRange || op == BinaryOp::kIntersect || op == BinaryOp::kUnion)
    return EvalRefOperator(op, a, b);
  if (arrays) {
    if (!lent_a) {
      a = Arrayed(std::move(a), true);
      lent_a = std::exchange(lent_, nullptr);
    }
    if (!lent_b) {
      b = Arrayed(std::move(b), true);
      lent_b = std::exchange(lent_, nullptr);
    }
  }
  // The arrays of the operands, and those of them this evaluation owns.
  ArrayValue* own_a = lent_a ? nullptr : std::get_if<ArrayValue>(&a);
  ArrayValue* own_b = lent_b ? nullptr : std::get_if<ArrayValue>(&b);
  const ArrayValue* aa = lent_a ? lent_a : own_a;
  const ArrayValue* ba = lent_b ? lent_b : own_b;
  if (aa || ba) {
    // The side that is not an array is reduced to one value once, not once per element.
    Value sa = aa ? Value() : ToScalar(a);
    Value sb = ba ? Value() : ToScalar(b);
    const int rows = std::max(aa ? aa->rows : 1, ba ? ba->rows : 1);
    const int columns = std::max(aa ? aa->columns : 1, ba ? ba->columns : 1);
    if (static_cast<long long>(rows) * columns > kMaxArrayCells) return ErrorValue(ErrorCode::kNum);
    std::optional<ArrayMemo::Key> key;
    if (memo_) {
      std::optional<ArrayMemo::Part> parts[] = {ArrayMemo::PartOf(a), ArrayMemo::PartOf(b)};
      key = MadeOf(ArrayMemo::Key::Kind::kBinary, n.op, nullptr, parts);
    }
    std::uint32_t number = 0;
    if (auto kept = Remembered(key, number, lend)) return std::move(*kept);
    // An operand of the result's size takes the result in place, each element read before it
    // is replaced.
    const auto fits = [&](const ArrayValue* x) {
      return x && x->rows == rows && x->columns == columns;
    };
    // The element of an operand at a position: where the operand has the result's size, its
    // element at the same index.
    const Value na = ErrorValue(ErrorCode::kNA);
    // When an operand has the result's size its element is at the same flat index k, which avoids
    // the broadcast lookup.
    const bool a_whole = fits(aa), b_whole = fits(ba);
    const auto element = [&](const ArrayValue* x, bool whole, const Value& single, std::size_t k,
                             int r, int c) -> const Value& {
      return !x ? single : whole ? x->values[k] : ElementAt(*x, r, c, na);
    };
    // Reusing an owned operand of the result's size avoids a second allocation. Each element is
    // read as an operand before it is overwritten.
    if ((own_a && a_whole) || (own_b && b_whole)) {
      const bool in_a = own_a && a_whole;
      ArrayValue& out = in_a ? *own_a : *own_b;
      out.memo = MemoNumber();
      std::size_t k = 0;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c, ++k) {
          Value& v = out.values[k];
          v = in_a ? ApplyScalar(op, v, element(ba, b_whole, sb, k, r, c))
                   : ApplyScalar(op, element(aa, a_whole, sa, k, r, c), v);
        }
      }
      Remember(number, out);
      return std::move(out);
    }
    ArrayValue out{rows, columns, {}};
    out.values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    std::size_t k = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c, ++k)
        out.values.push_back(
            ApplyScalar(op, element(aa, a_whole, sa, k, r, c), element(ba, b_whole, sb, k, r, c)));
    Remember(number, out);
    return out;
  }
  Value sa = ToScalar(a), sb = ToScalar(b);
  Value r = ApplyScalar(op, sa, sb);
  // The last operation of a formula: a sum or difference that is only binary noise relative to
  // its operands is 0, as the worksheet shows it (=0.5-0.4-0.1 is 0).
  if (is_root && (op == BinaryOp::kAdd || op == BinaryOp::kSub) && r.IsNumber() &&
      r.number() != 0) {
    // For =0.5-0.4-0.1 the root computes 0.09999999999999998 - 0.1, about -2.8e-17. The larger
    // operand is 0.1, and 2.8e-17 < 0.1*1e-15 = 1e-16, so the result is 0.
    double size =
        std::max(std::fabs(CoerceToNumber(sa).number()), std::fabs(CoerceToNumber(sb).number()));
    if (std::fabs(r.number()) < size * 1e-15) r = Value::Number(0);
  }
  return r;
}

// An error value on either side passes through. Anything else that is not a reference gives
// #VALUE!.
Operand Evaluator::EvalRefOperator(BinaryOp op, const Operand& a, const Operand& b) {
  if (const Value* v = std::get_if<Value>(&a); v && v->IsError()) return *v;
  if (const Value* v = std::get_if<Value>(&b); v && v->IsError()) return *v;
  const Reference* ra = std::get_if<Reference>(&a);
  const Reference* rb = std::get_if<Reference>(&b);
  if (!ra || !rb) return ErrorValue(ErrorCode::kValue);
  if (op == BinaryOp::kUnion) {
    Reference r = *ra;
    for (const Area& x : rb->areas) r.areas.push_back(x);
    return r;
  }
  // The range of two references is the box around every area of both. All areas must be on the
  // first area's sheet, or the result is #VALUE!.
  if (op == BinaryOp::kRange) {
    Area box = ra->areas[0];
    for (const auto* ref : {ra, rb}) {
      for (const Area& x : ref->areas) {
        if (x.sheet != box.sheet) return ErrorValue(ErrorCode::kValue);
        box.row0 = std::min(box.row0, x.row0);
        box.col0 = std::min(box.col0, x.col0);
        box.row1 = std::max(box.row1, x.row1);
        box.col1 = std::max(box.col1, x.col1);
      }
    }
    return Reference{{box}};
  }
  // Intersection keeps the overlap of each pair of areas on the same sheet, so A1:C3 B2:D4 gives
  // B2:C3. No overlap at all gives #NULL!.
  Reference r;
  for (const Area& x : ra->areas) {
    for (const Area& y : rb->areas) {
      if (x.sheet != y.sheet) continue;
      Area z{x.sheet, std::max(x.row0, y.row0), std::max(x.col0, y.col0), std::min(x.row1, y.row1),
             std::min(x.col1, y.col1)};
      if (z.row0 <= z.row1 && z.col0 <= z.col1) r.areas.push_back(z);
    }
  }
  if (r.areas.empty()) return ErrorValue(ErrorCode::kNull);
  return r;
}

std::optional<Reference> Evaluator::ReferenceFromText(std::string_view text, bool a1) {
  // The text is read in A1 or R1C1 notation relative to the host cell and sheet. Text that is no
  // reference is tried as a name.
  ParseContext ctx = book_.ParsingContext(a1 ? Notation::kA1 : Notation::kR1C1, host_, host_sheet_);
  if (auto parsed = ParseReferenceText(text, ctx)) {
    // A span of sheets is no reference a text can give.
    if (parsed->IsSheetSpan()) return std::nullopt;
    SheetId sheet = parsed->sheet == kHostSheet ? host_sheet_ : parsed->sheet;
    return Reference{{Area{sheet, parsed->row0, parsed->col0, parsed->row1, parsed->col1}}};
  }
  // A name is evaluated here, not afresh: the cells it reads and the names it passes through
  // count for this formula.
  Operand r = EvalName(text, kHostSheet);
  // A name whose value is not a reference gives no reference.
  if (Reference* ref = std::get_if<Reference>(&r)) return std::move(*ref);
  return std::nullopt;
}

// ---- FunctionCall ----

bool FunctionCall::IsMissing(int i) const {
  // An index beyond the call's arguments counts as missing, so optional trailing arguments read as
  // missing.
  if (i < 0 || i >= Count()) return true;
  return evaluator_.NodeAt(args_of_[static_cast<std::size_t>(i)]).kind == Node::Kind::kMissing;
}

// An argument is evaluated at most once and kept in its slot. An element lent by Lifted takes the
// place of evaluation, and array arguments are evaluated in array context.
const Operand& FunctionCall::Arg(int i) {
  Slot& slot = SlotAt(i);
  if (!slot.operand) {
    if (slot.element) {
      slot.operand = *slot.element;
    } else {
      const std::uint32_t node = args_of_[static_cast<std::size_t>(i)];
      slot.operand = function_.KindOf(i) == ArgKind::kArray ? evaluator_.EvalAsArray(node)
                                                            : evaluator_.Eval(node);
    }
  }
  return *slot.operand;
}

// The slot's own Value is returned without copying. Only a reference or array is reduced into
// scratch, so the result lives as long as the slot or scratch does.
const Value& FunctionCall::ScalarRef(int i, Value& scratch) {
  if (const Value* element = SlotAt(i).element) return *element;
  const Operand& op = Arg(i);
  if (const Value* v = std::get_if<Value>(&op)) return *v;
  scratch = evaluator_.ToScalar(op);
  return scratch;
}

Value FunctionCall::Scalar(int i) {
  if (IsMissing(i)) return Value();
  Value scratch;
  const Value& v = ScalarRef(i, scratch);
  // scratch is moved out when it holds the value; otherwise the slot's value is copied.
  return &v == &scratch ? std::move(scratch) : v;
}

Value FunctionCall::Number(int i, double missing) {
  if (IsMissing(i)) return Value::Number(missing);
  Value scratch;
  return CoerceToNumber(ScalarRef(i, scratch));
}

Value FunctionCall::Text(int i) {
  Value scratch;
  const Value& v = Text(i, scratch);
  return &v == &scratch ? std::move(scratch) : v;
}

const Value& FunctionCall::Text(int i, Value& scratch) {
  // A missing argument reads as the empty text.
  if (IsMissing(i)) return scratch = Value::Text("");
  return AsText(ScalarRef(i, scratch), scratch);
}

Value FunctionCall::Boolean(int i, bool missing) {
  if (IsMissing(i)) return Value::Boolean(missing);
  Value scratch;
  return CoerceToBoolean(ScalarRef(i, scratch));
}

// Null when the argument is missing or evaluated to something other than a reference.
const Reference* FunctionCall::Ref(int i) {
  if (IsMissing(i)) return nullptr;
  return std::get_if<Reference>(&Arg(i));
}

Value FunctionCall::ToScalar(const Operand& op) {
  return evaluator_.ToScalar(op);
}

Value FunctionCall::CellValue(SheetId sheet, int row, int col) {
  return evaluator_.CellValue(sheet, row, col);
}

const Formula* FunctionCall::CellFormula(SheetId sheet_id, int row, int col) {
  const Sheet* sheet = evaluator_.book().FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(row, col) : nullptr;
  if (!cell || !cell->HasFormula()) return nullptr;
  return evaluator_.book().FormulaAt(cell->formula).formula.get();
}

bool FunctionCall::RowHidden(SheetId sheet, int row) {
  return evaluator_.book().RowHidden(sheet, row);
}

bool FunctionCall::RowFiltered(SheetId sheet, int row) {
  return evaluator_.book().RowFiltered(sheet, row);
}

const std::string& FunctionCall::NumberFormatCode(SheetId sheet, int row, int col) {
  return evaluator_.book().GetNumberFormat(sheet, CellAddress{row, col});
}

std::string FunctionCall::SheetName(SheetId sheet_id) {
  const Sheet* sheet = evaluator_.book().FindSheet(sheet_id);
  return sheet ? sheet->Name() : std::string();
}

const std::string& FunctionCall::WorkbookName() {
  return evaluator_.book().WorkbookName();
}

const std::string& FunctionCall::WorkbookFilePath() {
  return evaluator_.book().FilePath();
}

std::optional<Area> FunctionCall::ArrayCellsAt(SheetId sheet, int row, int col) {
  return evaluator_.book().ArrayFormulaCells(sheet, CellAddress{row, col});
}

// The flag passed to f tells whether the value came from a cell. Empty cells of a reference are
// skipped, but values and array elements are all passed. f returns false to stop. A missing sheet
// gives one #REF! and ends the walk.
void FunctionCall::ForEachValue(const Operand& op,
                                const std::function<bool(const Value&, bool)>& f) {
  if (const Value* v = std::get_if<Value>(&op)) {
    f(*v, false);
    return;
  }
  if (const ArrayValue* a = std::get_if<ArrayValue>(&op)) {
    for (const Value& v : a->values)
      if (!f(v, false)) return;
    return;
  }
  bool go = true;
  for (const Area& area : std::get<Reference>(op).areas) {
    if (!evaluator_.book().FindSheet(area.sheet)) {
      f(Value::Error(ErrorCode::kRef), true);
      return;
    }
    // Once f has asked to stop, the rest of the area's cells are passed over through `go`.
    evaluator_.ForEachStored(area, [&](int, int, const Value& v) {
      if (go && !v.IsEmpty()) go = f(v, true);
    });
    if (!go) return;
  }
}

// Only cells that hold a value reach f, with their row and column.
void FunctionCall::ForEachCell(const Area& area,
                               const std::function<void(int, int, const Value&)>& f) {
  evaluator_.ForEachStored(area, [&](int r, int c, const Value& v) {
    if (!v.IsEmpty()) f(r, c, v);
  });
}

std::optional<ArrayValue> FunctionCall::AreaValues(const Area& area) {
  return evaluator_.AreaValues(area);
}

// Rows are cut to the sheet's last row, and at least the first row is kept.
Area FunctionCall::TrimToUsed(const Area& area) {
  Area used = area;
  if (const Sheet* sheet = evaluator_.book().FindSheet(area.sheet))
    used.row1 = std::max(area.row0, std::min(area.row1, sheet->LastRow()));
  return used;
}

// An area of more than 65536 rows is cut to the sheet's last row. One of more than 4096 columns is
// cut to 4096 columns, so whole-column and whole-row references stay small.
std::optional<ArrayValue> Evaluator::AreaValues(const Area& area) {
  ArrayValue a;
  Area used = area;
  if (const Sheet* sheet = book_.FindSheet(area.sheet)) {
    // Whole columns and rows are cut to the part of the sheet in use.
    if (area.Rows() > 65536) used.row1 = std::max(area.row0, std::min(area.row1, sheet->LastRow()));
    if (area.Columns() > 4096) used.col1 = std::min(area.col1, area.col0 + 4095);
  }
  // An area still too large yields nullopt, which Arrayed turns into #NUM!.
  if (used.CellCount() > kMaxArrayCells) return std::nullopt;
  a.rows = used.Rows();
  a.columns = used.Columns();
  a.values.assign(static_cast<std::size_t>(used.CellCount()), Value());
  // Each stored cell lands at (row - row0) * columns + (column - col0), and cells with nothing
  // stored stay empty.
  ForEachStored(used, [&](int r, int c, const Value& v) {
    a.values[static_cast<std::size_t>(r - used.row0) * static_cast<std::size_t>(a.columns) +
             static_cast<std::size_t>(c - used.col0)] = v;
  });
  return a;
}

// A single value becomes a 1x1 array. A reference of several areas gives nullopt.
std::optional<ArrayValue> FunctionCall::AsArray(const Operand& op) {
  if (const ArrayValue* a = std::get_if<ArrayValue>(&op)) return *a;
  if (const Value* v = std::get_if<Value>(&op)) return ArrayValue{1, 1, {*v}};
  const Reference& ref = std::get<Reference>(op);
  if (ref.areas.size() != 1) return std::nullopt;
  return AreaValues(ref.areas[0]);
}

bool FunctionCall::EvaluatingArrays() const {
  return evaluator_.ArrayContext();
}

RandomSource& FunctionCall::Random() {
  return evaluator_.Random();
}
double FunctionCall::NowSerial() const {
  return evaluator_.NowSerial();
}
CellAddress FunctionCall::Host() const {
  return evaluator_.Host();
}
SheetId FunctionCall::HostSheet() const {
  return evaluator_.HostSheet();
}
std::optional<Reference> FunctionCall::ReferenceFromText(std::string_view text, bool a1) {
  return evaluator_.ReferenceFromText(text, a1);
}

}  // namespace office::excel
