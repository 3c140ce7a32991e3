// The workbook container: sheets, cells, names, the dependency index and the recalculation
// scheduler.
#include "office/excel/calc/book.h"

#include <algorithm>
#include <functional>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/evaluator.h"
#include "office/excel/calc/typed_text.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {

// Areas up to this many cells are indexed cell by cell; larger ones are tested against changes.
constexpr long long kSmallArea = 64;

std::uint64_t CellKey(SheetId sheet, int row, int col) {
  return (static_cast<std::uint64_t>(sheet) << 40) | (static_cast<std::uint64_t>(row) << 14) |
         static_cast<std::uint64_t>(col);
}

[[noreturn]] void Fail(std::string description) {
  throw office::Error(office::err::kExcelFailure, std::move(description));
}

bool ValidDefinedName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  unsigned char c0 = static_cast<unsigned char>(name[0]);
  if (!((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z') || c0 == '_' || c0 == '\\' ||
        c0 >= 0x80))
    return false;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '\\' || c == '?' || c >= 0x80;
    if (!ok) return false;
  }
  return !LooksLikeReference(name) && !platform::EqualsNoCase(name, "TRUE") &&
         !platform::EqualsNoCase(name, "FALSE");
}

}  // namespace

Book::Book(CalcEngine& engine) : engine_(engine) {
  format_codes_.push_back("General");
  formats_.push_back(NumberFormat());
}

Book::~Book() = default;

// ---- Sheets ----

void Book::CheckSheetName(std::string_view name, const Sheet* except) const {
  if (name.empty() || platform::CharCount(name) > 31 ||
      name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' ||
      name.back() == '\'')
    Fail("That name is not valid for a sheet: " + std::string(name));
  for (const auto& s : sheets_)
    if (s.get() != except && platform::EqualsNoCase(s->Name(), name))
      Fail("That name is already taken: " + std::string(name));
}

SheetId Book::AddSheet(std::string_view name) {
  CheckSheetName(name, nullptr);
  SheetId id = next_sheet_id_++;
  sheets_.push_back(std::make_unique<Sheet>(id, std::string(name)));
  return id;
}

void Book::RenameSheet(SheetId id, std::string_view name) {
  Sheet& sheet = SheetOrThrow(id);
  CheckSheetName(name, &sheet);
  sheet.SetName(std::string(name));
}

Sheet* Book::FindSheet(SheetId id) {
  for (auto& s : sheets_)
    if (s->Id() == id) return s.get();
  return nullptr;
}

const Sheet* Book::FindSheet(SheetId id) const {
  for (const auto& s : sheets_)
    if (s->Id() == id) return s.get();
  return nullptr;
}

std::optional<SheetId> Book::FindSheet(std::string_view name) const {
  for (const auto& s : sheets_)
    if (platform::EqualsNoCase(s->Name(), name)) return s->Id();
  return std::nullopt;
}

Sheet& Book::SheetOrThrow(SheetId id) {
  Sheet* s = FindSheet(id);
  if (!s) throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  return *s;
}

// ---- Cells ----

void Book::SetValue(SheetId sheet_id, CellAddress at, Value value) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  Cell* existing = sheet.Find(at.row, at.col);
  if (value.IsEmpty() && (!existing || existing->format == 0)) {
    if (existing) {
      DropFormula(*existing);
      sheet.Erase(at.row, at.col);
    }
  } else {
    Cell& cell = sheet.Ensure(at.row, at.col);
    DropFormula(cell);
    if (precision_as_displayed_ && value.IsNumber())
      value = Value::Number(formats_[cell.format].RoundAsDisplayed(value.number()));
    cell.value = std::move(value);
  }
  Changed(sheet_id, at);
  AfterEdit();
}

void Book::SetFormula(SheetId sheet_id, CellAddress at, std::string_view text, Notation notation) {
  if (text.empty() || text[0] != '=') {
    Enter(sheet_id, at, text);
    return;
  }
  const std::int32_t id = InstallFormula(sheet_id, at, text.substr(1), notation);
  MarkDirty(id);
  Changed(sheet_id, at);
  AfterEdit();
}

void Book::LoadFormula(SheetId sheet_id, CellAddress at, std::string_view text, Value cached,
                       Notation notation) {
  InstallFormula(sheet_id, at, text, notation);
  FindSheet(sheet_id)->Find(at.row, at.col)->value = std::move(cached);
}

void Book::EndLoad() {
  loading_ = false;
  changes_.clear();
  all_changed_ = false;
  RebuildDependencies();
}

std::int32_t Book::InstallFormula(SheetId sheet_id, CellAddress at, std::string_view text,
                                  Notation notation) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  std::string error;
  auto formula = ParseFormula(text, ParsingContext(notation, at), &error);
  if (!formula) Fail("Application-defined or object-defined error (" + error + ")");
  Cell& cell = sheet.Ensure(at.row, at.col);
  DropFormula(cell);
  std::int32_t id;
  if (!free_formulas_.empty()) {
    id = free_formulas_.back();
    free_formulas_.pop_back();
  } else {
    id = static_cast<std::int32_t>(formulas_.size());
    formulas_.emplace_back();
  }
  FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
  fc.formula = std::move(*formula);
  fc.sheet = sheet_id;
  fc.at = at;
  fc.in_use = true;
  fc.dirty = false;
  fc.state = 0;
  cell.formula = id;
  if (fc.formula.is_volatile) volatile_ids_.push_back(id);
  if (!loading_) Register(id);
  return id;
}

void Book::Enter(SheetId sheet_id, CellAddress at, std::string_view text) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  const Cell* existing = sheet.Find(at.row, at.col);
  std::uint16_t format = existing ? existing->format : 0;
  if (!text.empty() && text[0] == '=') {
    if (!formats_[format].IsTextFormat()) return SetFormula(sheet_id, at, text);
  }
  if (text.empty()) return ClearContents(sheet_id, at);
  if (formats_[format].IsTextFormat())
    return SetValue(sheet_id, at, Value::Text(std::string(text)));
  if (text[0] == '\'') return SetValue(sheet_id, at, Value::Text(std::string(text.substr(1))));
  if (platform::EqualsNoCase(text, "TRUE") || platform::EqualsNoCase(text, "FALSE"))
    return SetValue(sheet_id, at, Value::Boolean(platform::EqualsNoCase(text, "TRUE")));
  if (auto e = ParseErrorText(text)) return SetValue(sheet_id, at, Value::Error(*e));
  int year = SerialToDate(std::max(0.0, std::min(engine_.NowSerial(), kMaxDateSerial))).year;
  if (auto n = ParseTypedNumber(text, year)) {
    if (format == 0 && !n->format.empty()) {
      Cell& cell = sheet.Ensure(at.row, at.col);
      cell.format = FormatSlot(n->format);
    }
    return SetValue(sheet_id, at, Value::Number(n->number));
  }
  SetValue(sheet_id, at, Value::Text(std::string(text)));
}

void Book::ClearContents(SheetId sheet_id, CellAddress at) {
  SetValue(sheet_id, at, Value());
}

Value Book::GetValue(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  if (!sheet) return Value();
  const Cell* cell = sheet->Find(at.row, at.col);
  return cell ? cell->value : Value();
}

bool Book::HasFormula(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  return cell && cell->HasFormula();
}

std::optional<std::string> Book::GetFormula(SheetId sheet_id, CellAddress at,
                                            Notation notation) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!cell || !cell->HasFormula()) return std::nullopt;
  const FormulaCell& fc = formulas_[static_cast<std::size_t>(cell->formula)];
  return "=" + FormulaText(fc.formula, notation, at);
}

std::string Book::GetText(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!cell) return "";
  return formats_[cell->format].Format(cell->value);
}

std::uint16_t Book::FormatSlot(std::string_view code) {
  for (std::size_t i = 0; i < format_codes_.size(); ++i)
    if (format_codes_[i] == code) return static_cast<std::uint16_t>(i);
  if (platform::EqualsNoCase(code, "General")) return 0;
  auto parsed = NumberFormat::Parse(code);
  if (!parsed) Fail("Unable to set the NumberFormat property: " + std::string(code));
  if (format_codes_.size() >= 65535) Fail("Too many different cell formats.");
  format_codes_.emplace_back(code);
  formats_.push_back(std::move(*parsed));
  return static_cast<std::uint16_t>(format_codes_.size() - 1);
}

void Book::SetNumberFormat(SheetId sheet_id, CellAddress at, std::string_view code) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  std::uint16_t slot = FormatSlot(code);
  Cell* cell = sheet.Find(at.row, at.col);
  if (!cell && slot == 0) return;
  sheet.Ensure(at.row, at.col).format = slot;
}

const std::string& Book::GetNumberFormat(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  return format_codes_[cell ? cell->format : 0];
}

ParseContext Book::ParsingContext(Notation notation, CellAddress host) const {
  ParseContext ctx;
  ctx.notation = notation;
  ctx.host = host;
  ctx.find_sheet = [this](std::string_view name) { return FindSheet(name); };
  ctx.functions = &engine_.Functions();
  return ctx;
}

std::string Book::FormulaText(const Formula& formula, Notation notation, CellAddress host) const {
  return WriteFormula(formula, notation, host, [this](SheetId id) {
    const Sheet* s = FindSheet(id);
    return s ? s->Name() : std::string();
  });
}

// ---- Names ----

void Book::DefineName(std::string_view name, std::string_view refers_to, SheetId scope) {
  if (!ValidDefinedName(name)) Fail("The name that you entered is not valid: " + std::string(name));
  std::string_view text = refers_to;
  if (!text.empty() && text[0] == '=') text.remove_prefix(1);
  std::string error;
  auto formula = ParseFormula(text, ParsingContext(Notation::kA1, CellAddress{}), &error);
  if (!formula)
    Fail("The formula of the name " + std::string(name) + " is not valid (" + error + ")");
  DefinedName def{std::string(name), scope, std::move(*formula)};
  bool replaced = false;
  for (DefinedName& d : names_) {
    if (d.scope == scope && platform::EqualsNoCase(d.name, name)) {
      d = std::move(def);
      replaced = true;
      break;
    }
  }
  if (!replaced) names_.push_back(std::move(def));
  if (loading_) return;
  RebuildDependencies();
  all_changed_ = true;
  AfterEdit();
}

bool Book::DeleteName(std::string_view name, SheetId scope) {
  for (auto it = names_.begin(); it != names_.end(); ++it) {
    if (it->scope == scope && platform::EqualsNoCase(it->name, name)) {
      names_.erase(it);
      RebuildDependencies();
      all_changed_ = true;
      AfterEdit();
      return true;
    }
  }
  return false;
}

std::optional<std::string> Book::NameRefersTo(std::string_view name, SheetId scope) const {
  for (const DefinedName& d : names_) {
    if (d.scope == scope && platform::EqualsNoCase(d.name, name)) {
      return "=" + FormulaText(d.formula, Notation::kA1, CellAddress{});
    }
  }
  return std::nullopt;
}

std::optional<Reference> Book::ResolveName(std::string_view name, SheetId from_sheet) {
  Formula f;
  Node n;
  n.kind = Node::Kind::kName;
  n.text = std::string(name);
  f.nodes.push_back(n);
  Evaluator ev(*this, from_sheet, CellAddress{}, std::nullopt);
  Operand r = ev.EvaluateOperand(f);
  if (const Reference* ref = std::get_if<Reference>(&r)) return *ref;
  return std::nullopt;
}

// ---- Dependencies ----

void Book::CollectPrecedents(const Formula& f, SheetId host, std::vector<Area>& out,
                             std::vector<const DefinedName*>& seen) const {
  for (const Node& n : f.nodes) {
    if (n.kind == Node::Kind::kRef) {
      SheetId s = n.ref.sheet == kHostSheet ? host : n.ref.sheet;
      out.push_back(Area{s, n.ref.row0, n.ref.col0, n.ref.row1, n.ref.col1});
    } else if (n.kind == Node::Kind::kName) {
      SheetId scope = n.ref.sheet == kHostSheet ? host : n.ref.sheet;
      for (const DefinedName& d : names_) {
        if ((d.scope != scope && d.scope != kHostSheet) || !platform::EqualsNoCase(d.name, n.text))
          continue;
        // Each name is followed once, so names that use names cost what they hold.
        if (std::find(seen.begin(), seen.end(), &d) != seen.end()) continue;
        seen.push_back(&d);
        CollectPrecedents(d.formula, host, out, seen);
      }
    }
  }
}

void Book::Register(std::int32_t id) {
  FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
  std::vector<Area> areas;
  std::vector<const DefinedName*> seen;
  CollectPrecedents(fc.formula, fc.sheet, areas, seen);
  Dependent dep{id, fc.generation};
  for (const Area& a : areas) {
    if (a.CellCount() <= kSmallArea) {
      for (int r = a.row0; r <= a.row1; ++r) {
        for (int c = a.col0; c <= a.col1; ++c) {
          auto& list = cell_dependents_[CellKey(a.sheet, r, c)];
          // Drop stale entries now and then so that rewritten formulas do not pile up.
          if (list.size() >= 8 && (list.size() & (list.size() - 1)) == 0)
            std::erase_if(list, [this](const Dependent& d) { return !Live(d); });
          list.push_back(dep);
        }
      }
    } else {
      area_dependents_.push_back({a, dep});
    }
  }
  if (area_dependents_.size() > 2 * area_dependents_pruned_at_ + 64) PruneAreaDependents();
}

void Book::PruneAreaDependents() {
  std::erase_if(area_dependents_, [this](const auto& e) { return !Live(e.second); });
  area_dependents_pruned_at_ = area_dependents_.size();
}

void Book::Unregister(std::int32_t id) {
  ++formulas_[static_cast<std::size_t>(id)].generation;
}

void Book::RebuildDependencies() {
  cell_dependents_.clear();
  area_dependents_.clear();
  area_dependents_pruned_at_ = 0;
  for (std::size_t i = 0; i < formulas_.size(); ++i) {
    if (!formulas_[i].in_use) continue;
    ++formulas_[i].generation;
    Register(static_cast<std::int32_t>(i));
  }
}

void Book::DropFormula(Cell& cell) {
  if (cell.formula < 0) return;
  Unregister(cell.formula);
  FormulaCell& fc = formulas_[static_cast<std::size_t>(cell.formula)];
  fc.in_use = false;
  fc.dirty = false;
  fc.formula = Formula{};
  free_formulas_.push_back(cell.formula);
  cell.formula = -1;
}

// ---- Calculation ----

void Book::Changed(SheetId sheet, CellAddress at) {
  if (all_changed_ || loading_) return;
  changes_.push_back({sheet, at});
  if (changes_.size() > 4 * formulas_.size() + 4096) {
    all_changed_ = true;
    changes_.clear();
  }
}

void Book::AfterEdit() {
  if (loading_) return;
  // Semiautomatic differs from automatic only for data tables, which the engine does not have.
  if (engine_.Calculation() != CalculationMode::kManual) Calculate();
}

void Book::MarkDirty(std::int32_t id) {
  FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
  fc.dirty = true;
  if (!fc.listed) {
    fc.listed = true;
    dirty_ids_.push_back(id);
  }
}

void Book::MarkAllDirty() {
  for (std::size_t i = 0; i < formulas_.size(); ++i)
    if (formulas_[i].in_use) MarkDirty(static_cast<std::int32_t>(i));
}

void Book::Propagate(std::optional<SheetId> volatile_sheet) {
  if (all_changed_) {
    MarkAllDirty();
    all_changed_ = false;
    changes_.clear();
    return;
  }
  std::vector<std::pair<SheetId, CellAddress>> work;
  work.swap(changes_);
  // Slots freed or reused since they were listed drop out of the volatile list here.
  std::erase_if(volatile_ids_, [this](std::int32_t id) {
    const FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    return !fc.in_use || !fc.formula.is_volatile;
  });
  std::sort(volatile_ids_.begin(), volatile_ids_.end());
  volatile_ids_.erase(std::unique(volatile_ids_.begin(), volatile_ids_.end()), volatile_ids_.end());
  for (std::int32_t id : volatile_ids_) {
    const FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    if (volatile_sheet && fc.sheet != *volatile_sheet) continue;
    MarkDirty(id);
    work.push_back({fc.sheet, fc.at});
  }
  // A change to a cell makes every formula reading it dirty, and so on down the chain. The work is
  // bounded: past the budget, everything is simply recalculated.
  long long budget = 16LL * static_cast<long long>(formulas_.size()) + 100000;
  auto mark = [&](const Dependent& d) {
    if (!Live(d)) return;
    FormulaCell& fc = formulas_[static_cast<std::size_t>(d.id)];
    if (fc.dirty) return;
    MarkDirty(d.id);
    work.push_back({fc.sheet, fc.at});
  };
  while (!work.empty()) {
    auto [sheet, at] = work.back();
    work.pop_back();
    auto it = cell_dependents_.find(CellKey(sheet, at.row, at.col));
    if (it != cell_dependents_.end()) {
      budget -= static_cast<long long>(it->second.size());
      for (std::size_t k = 0; k < it->second.size(); ++k) mark(it->second[k]);
    }
    budget -= static_cast<long long>(area_dependents_.size());
    for (std::size_t k = 0; k < area_dependents_.size(); ++k) {
      const auto& [area, dep] = area_dependents_[k];
      if (area.sheet == sheet && area.Contains(at.row, at.col)) mark(dep);
    }
    if (budget < 0) {
      MarkAllDirty();
      return;
    }
  }
}

Value Book::StoredResult(const FormulaCell& fc, Value v) const {
  if (precision_as_displayed_ && v.IsNumber()) {
    const Sheet* sheet = FindSheet(fc.sheet);
    const Cell* cell = sheet ? sheet->Find(fc.at.row, fc.at.col) : nullptr;
    if (cell) return Value::Number(formats_[cell->format].RoundAsDisplayed(v.number()));
  }
  return v;
}

void Book::Run(std::optional<SheetId> only_sheet) {
  // Depth-first over an explicit stack: a formula that read cells still to be calculated goes
  // back on the stack above them and is evaluated again once they are done; one that read a
  // formula waiting for it is part of a circular chain and gets #VALUE!.
  // Formulas are mostly entered in the order they depend on each other: starting with the oldest
  // saves most re-evaluations.
  std::vector<std::int32_t> stack;
  for (std::int32_t id : dirty_ids_) {
    const FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    if (fc.in_use && fc.dirty && (!only_sheet || fc.sheet == *only_sheet)) stack.push_back(id);
  }
  std::sort(stack.begin(), stack.end(), std::greater<>());
  while (!stack.empty()) {
    std::int32_t id = stack.back();
    FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    if (!fc.dirty || !fc.in_use) {
      stack.pop_back();
      continue;
    }
    fc.state = 1;
    Evaluator ev(*this, fc.sheet, fc.at, only_sheet);
    Value v = ev.EvaluateFormula(fc.formula);
    if (!ev.Circular() && !ev.Missing().empty()) {
      for (std::int32_t m : ev.Missing()) stack.push_back(m);
      continue;
    }
    if (ev.Circular()) v = Value::Error(ErrorCode::kValue);
    // The evaluation may have grown the sheet's storage: find the cell afresh.
    FormulaCell& done = formulas_[static_cast<std::size_t>(id)];
    if (Sheet* sheet = FindSheet(done.sheet)) {
      if (Cell* cell = sheet->Find(done.at.row, done.at.col)) cell->value = StoredResult(done, v);
    }
    done.dirty = false;
    done.state = 0;
    stack.pop_back();
  }
  // What is still to be calculated (on other sheets) stays listed.
  std::erase_if(dirty_ids_, [this](std::int32_t id) {
    FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    fc.listed = fc.in_use && fc.dirty;
    return !fc.listed;
  });
}

void Book::Calculate() {
  Propagate(std::nullopt);
  Run(std::nullopt);
}

void Book::CalculateSheet(SheetId sheet) {
  Propagate(sheet);
  Run(sheet);
}

void Book::CalculateFull() {
  changes_.clear();
  all_changed_ = false;
  MarkAllDirty();
  Run(std::nullopt);
}

void Book::SetPrecisionAsDisplayed(bool on) {
  if (on && !precision_as_displayed_) {
    for (auto& sheet : sheets_) {
      sheet->ForEachCell([&](int row, int col, Cell& cell) {
        if (cell.HasFormula() || !cell.value.IsNumber()) return;
        double rounded = formats_[cell.format].RoundAsDisplayed(cell.value.number());
        if (rounded != cell.value.number()) {
          cell.value = Value::Number(rounded);
          Changed(sheet->Id(), CellAddress{row, col});
        }
      });
    }
  }
  // Every formula result is stored afresh, rounded or in full.
  if (on != precision_as_displayed_) all_changed_ = true;
  precision_as_displayed_ = on;
}

std::size_t Book::DirtyFormulaCount() const {
  std::size_t n = 0;
  for (std::int32_t id : dirty_ids_) {
    const FormulaCell& fc = formulas_[static_cast<std::size_t>(id)];
    if (fc.in_use && fc.dirty) ++n;
  }
  return n;
}

}  // namespace office::excel
