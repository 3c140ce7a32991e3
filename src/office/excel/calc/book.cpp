// The workbook container: sheets, cells, number formats, names and formulas; the dependency index
// and the recalculation do the rest.
#include "office/excel/calc/book.h"

#include <algorithm>
#include <cassert>

#include "office/excel/calc/date_serial.h"
#include "office/excel/calc/evaluator.h"
#include "office/excel/calc/failures.h"
#include "office/excel/calc/typed_text.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {

// A name is 1 to 255 bytes. It starts with a letter, an underscore, a backslash or any byte from
// 0x80 up (so UTF-8 text passes), and it may go on with digits, '.' and '?' as well.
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
  // A name that reads as a reference, or as TRUE or FALSE, would be parsed as that rather than as
  // the name.
  return !LooksLikeReference(name) && !platform::EqualsNoCase(name, "TRUE") &&
         !platform::EqualsNoCase(name, "FALSE");
}

}  // namespace

// format_codes_ and formats_ run in parallel, and slot 0 is General: a cell format of 0 means the
// cell has no format of its own.
Book::Book(CalcEngine& engine) : engine_(engine) {
  format_codes_.push_back("General");
  formats_.push_back(NumberFormat());
}

Book::~Book() = default;

// ---- Sheets ----

void Book::CheckSheetName(std::string_view name, const Sheet* except) const {
  // CharCount counts characters rather than bytes, so 31 characters of multi-byte text pass. A
  // name may not begin or end with an apostrophe.
  if (name.empty() || platform::CharCount(name) > 31 ||
      name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' ||
      name.back() == '\'')
    ThrowExcelFailure("That name is not valid for a sheet: " + std::string(name));
  // The `except` sheet is skipped, so renaming a sheet to its own name in other case passes.
  for (const auto& s : sheets_)
    if (s.get() != except && platform::EqualsNoCase(s->Name(), name))
      ThrowExcelFailure("That name is already taken: " + std::string(name));
}

SheetId Book::AddSheet(std::string_view name) {
  Settle();
  CheckSheetName(name, nullptr);
  // next_sheet_id_ only grows, so an id is never given to a second sheet.
  SheetId id = next_sheet_id_++;
  sheets_.push_back(std::make_unique<Sheet>(id, std::string(name)));
  return id;
}

void Book::RenameSheet(SheetId id, std::string_view name) {
  Sheet& sheet = SheetOrThrow(id);
  CheckSheetName(name, &sheet);
  sheet.SetName(std::string(name));
  // Formulas that name the sheet are written anew.
  ForgetFileTextNaming(id);
}

// Once file_text is cleared, AppendFileFormulaText writes the formula from its tree, which holds
// the new sheet name.
void Book::ForgetFileTextNaming(SheetId sheet) {
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    FormulaCell& fc = formulas_.At(static_cast<std::int32_t>(i));
    if (!fc.file_text.empty() && NamesSheet(*fc.formula, sheet)) fc.file_text = {};
  }
}

std::optional<SheetId> Book::FindSheet(std::string_view name) const {
  for (const auto& s : sheets_)
    if (platform::EqualsNoCase(s->Name(), name)) return s->Id();
  return std::nullopt;
}

// A missing sheet gives VB's "Subscript out of range", as an unknown item of a collection does.
Sheet& Book::SheetOrThrow(SheetId id) {
  Sheet* s = FindSheet(id);
  if (!s) throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  return *s;
}

Sheet& Book::SheetToWrite(SheetId id, CellAddress at) {
  // While a manual calculation waits, each constant written over a cell without a formula records
  // the cell's prior state, so CalculateWaiting can calculate from the values as they were. With
  // 100 formula slots, for example, up to 4,196 writes are recorded.
  if (calculation_waits_) {
    Sheet* sheet = SheetAsIs(id);
    const Cell* held = sheet ? sheet->Find(at.row, at.col) : nullptr;
    // Past a bound proportional to the formulas, the calculation is done rather than kept.
    const std::size_t bound = formulas_.SlotCount() + 4096;
    if (sheet && !(held && held->HasFormula()) && overwritten_.size() < bound) {
      overwritten_.push_back({id, at, held != nullptr, held ? held->value : Value()});
      return *sheet;
    }
  }
  return SheetOrThrow(id);
}

// ---- Cells ----

void Book::SetValue(SheetId sheet_id, CellAddress at, Value value) {
  Sheet& sheet = SheetToWrite(sheet_id, at);
  // Writing into a cell of an array formula releases the whole array first: its other cells become
  // empty.
  ReleaseArray(sheet_id, at);
  Cell* existing = sheet.Find(at.row, at.col);
  // Emptying a cell that has no format of its own erases it; a formatted cell stays stored with an
  // empty value.
  if (value.IsEmpty() && (!existing || existing->format == 0)) {
    if (existing) {
      DropFormula(*existing);
      sheet.Erase(at.row, at.col);
    }
  } else {
    Cell& cell = sheet.Ensure(at.row, at.col);
    DropFormula(cell);
    // With precision as displayed, a number is rounded by the cell's format as it is written.
    if (precision_as_displayed_ && value.IsNumber())
      value = Value::Number(formats_[cell.format].RoundAsDisplayed(value.number()));
    cell.value = std::move(value);
  }
  // Changed comes before AfterEdit, so the calculation that AfterEdit may start follows this
  // cell's dependents.
  Changed(sheet_id, at);
  AfterEdit();
}

void Book::SetFormula(SheetId sheet_id, CellAddress at, std::string_view text, Notation notation) {
  // Text without a leading '=' is typed by Enter as a value, which may still come back here.
  if (text.empty() || text[0] != '=') {
    Enter(sheet_id, at, text);
    return;
  }
  const std::int32_t id = InstallFormula(sheet_id, at, text.substr(1), notation);
  // Marked dirty so the new formula itself is calculated; Changed then reaches the formulas that
  // read its cell.
  recalculation_.MarkDirty(id);
  Changed(sheet_id, at);
  // Calculating by hand, the entered formula alone is calculated, from the cells as they stand.
  if (!loading_ && engine_.Calculation() == CalculationMode::kManual)
    recalculation_.CalculateEntered(id);
  AfterEdit();
}

void Book::PutFormula(SheetId sheet_id, CellAddress at, std::shared_ptr<const Formula> formula) {
  const std::int32_t id = InstallFormula(sheet_id, at, std::move(formula)).formula;
  recalculation_.MarkDirty(id);
  Changed(sheet_id, at);
  if (!loading_ && engine_.Calculation() == CalculationMode::kManual)
    recalculation_.CalculateEntered(id, entry_memo_ ? &*entry_memo_ : nullptr);
  AfterEdit();
}

void Book::LoadFormula(SheetId sheet_id, CellAddress at, std::string_view text, Value cached,
                       Notation notation) {
  // The sheet is checked before the text is kept or parsed.
  SheetOrThrow(sheet_id);
  // The tree first (a text that does not parse leaves the cell as it was): while loading, the
  // tree of a formula alike read before.
  const bool shaped = loading_ && notation == Notation::kA1;
  // A formula read in A1 notation keeps its text, which the shapes remember while loading.
  if (notation == Notation::kA1) text = formulas_.KeepFileText(text);
  std::shared_ptr<const Formula> tree;
  if (shaped) tree = loaded_shapes_.Find(sheet_id, at, text);
  if (!tree) {
    tree = SharedTree(ParseOrThrow(text, notation, sheet_id, at));
    if (shaped) loaded_shapes_.Keep(tree);
  }
  Cell& cell = InstallFormula(sheet_id, at, std::move(tree));
  const std::int32_t id = cell.formula;
  if (notation == Notation::kA1) formulas_.At(id).file_text = text;
  // A formula stored without its result (as scripts write them) waits for the next calculation.
  if (cached.IsEmpty()) recalculation_.MarkDirty(id);
  formulas_.At(id).keeps_stored = true;
  cell.value = std::move(cached);
}

void Book::EndLoad() {
  // loading_ is cleared only after Settle. The tree and shape tables serve only while loading, so
  // they are dropped here.
  Settle();
  loading_ = false;
  loaded_trees_.clear();
  loaded_shapes_.Clear();
  recalculation_.ForgetChanges();
  // Indexed before the first calculation that follows changes: a workbook only read, or only
  // calculated in full, never needs it.
  reindex_ = true;
  results_as_loaded_ = true;
  recalculation_.ChangedDirty();
}

void Book::CalculateAllNext() {
  Settle();
  recalculation_.ChangedAll();
}

Formula Book::ParseOrThrow(std::string_view text, Notation notation, SheetId sheet,
                           CellAddress at) const {
  std::string error;
  auto formula = ParseFormula(text, ParsingContext(notation, at, sheet), &error);
  // ParseFormula fills `error` when it gives nothing, and that text is passed on in the failure.
  if (!formula) ThrowExcelFailure("Application-defined or object-defined error (" + error + ")");
  return std::move(*formula);
}

std::shared_ptr<const Formula> Book::SharedTree(Formula formula) {
  // Outside loading each formula gets its own tree. While loading, trees are bucketed by
  // FormulaHash and compared in full, so hash collisions never merge different formulas.
  if (!loading_) return std::make_shared<const Formula>(std::move(formula));
  // Formulas alike in R1C1 notation (a filled column) share one tree.
  auto [it, added] = loaded_trees_.try_emplace(FormulaHash(formula));
  for (const auto& candidate : it->second)
    if (*candidate == formula) return candidate;
  return it->second.emplace_back(std::make_shared<const Formula>(std::move(formula)));
}

std::int32_t Book::AddFormulaSlot(Formula formula, SheetId sheet, CellAddress at) {
  return AddFormulaSlot(SharedTree(std::move(formula)), sheet, at);
}

std::int32_t Book::AddFormulaSlot(std::shared_ptr<const Formula> formula, SheetId sheet,
                                  CellAddress at) {
  const std::int32_t id = formulas_.Add(std::move(formula), sheet, at);
  // An index that is to be built afresh before the next calculation takes the formula then; so
  // does one that took many formulas one by one since it was built, as building costs less.
  if (!loading_ && !reindex_) {
    // For example, with 10,000 slots the index takes up to 6,024 formulas one by one (12,048 is
    // 10,000 + 2,048); after that, reindex_ is set and the rest wait for the rebuild.
    if (2 * ++added_since_index_ <= formulas_.SlotCount() + 2048)
      dependencies_.Add(id);
    else
      reindex_ = true;
  }
  // A volatile formula is listed, so each calculation takes it whether or not its inputs changed.
  if (formulas_.At(id).is_volatile) recalculation_.AddVolatile(id);
  return id;
}

std::int32_t Book::InstallFormula(SheetId sheet_id, CellAddress at, std::string_view text,
                                  Notation notation) {
  SheetOrThrow(sheet_id);
  return InstallFormula(sheet_id, at, SharedTree(ParseOrThrow(text, notation, sheet_id, at)))
      .formula;
}

Cell& Book::InstallFormula(SheetId sheet_id, CellAddress at, std::shared_ptr<const Formula> tree) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  // Most cells are new: only one that holds a formula has one to let go.
  Cell* cell = &sheet.Ensure(at.row, at.col);
  if (cell->HasFormula()) {
    // An array formula here is released as a whole; DropFormula handles single formulas only.
    ReleaseArray(sheet_id, at);
    // Looked up again: the erasing in ReleaseArray moves stored cells, which can leave the earlier
    // pointer stale.
    cell = sheet.Find(at.row, at.col);
    DropFormula(*cell);
  }
  cell->formula = AddFormulaSlot(std::move(tree), sheet_id, at);
  return *cell;
}

// ---- Array formulas ----

void Book::SetArrayFormula(SheetId sheet_id, const Area& cells, std::string_view text,
                           Notation notation) {
  if (text.empty() || text[0] != '=')
    ThrowExcelFailure("An array formula must begin with \"=\": " + std::string(text));
  const std::int32_t id = InstallArrayFormula(sheet_id, cells, text.substr(1), notation);
  recalculation_.MarkDirty(id);
  // Every cell of the rectangle is reported changed, since each now holds part of the array's
  // result.
  for (int r = cells.row0; r <= cells.row1; ++r)
    for (int c = cells.col0; c <= cells.col1; ++c) Changed(sheet_id, CellAddress{r, c});
  AfterEdit();
}

void Book::LoadArrayFormula(SheetId sheet, const Area& cells, std::string_view text,
                            Notation notation) {
  // Loading leaves the array unmarked: it keeps the results read with it.
  const std::int32_t id = InstallArrayFormula(sheet, cells, text, notation);
  FormulaCell& fc = formulas_.At(id);
  if (notation == Notation::kA1) fc.file_text = formulas_.KeepFileText(text);
  fc.keeps_stored = true;
}

void Book::SetFileMetadata(SheetId sheet_id, CellAddress at, std::uint32_t metadata) {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  // Metadata for a cell without a formula is dropped; FileMetadata then gives 0.
  if (cell && cell->HasFormula()) formulas_.SetFileMetadata(cell->formula, metadata);
}

std::uint32_t Book::FileMetadata(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  return cell && cell->HasFormula() ? formulas_.FileMetadata(cell->formula) : 0;
}

std::int32_t Book::InstallArrayFormula(SheetId sheet_id, const Area& cells, std::string_view text,
                                       Notation notation) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  // The rectangle must lie on the sheet with its corners in order; otherwise VB's generic error is
  // thrown before anything changes.
  if (cells.row0 < 0 || cells.col0 < 0 || cells.row0 > cells.row1 || cells.col0 > cells.col1 ||
      cells.row1 >= kMaxRows || cells.col1 >= kMaxColumns)
    ThrowExcelFailure("Application-defined or object-defined error");
  if (cells.CellCount() > kMaxArrayCells)
    ThrowExcelFailure("An array formula can fill at most 4,194,304 cells.");
  // A rectangle that cuts through an array formula reaching outside it is refused, as the
  // application refuses editing part of an array.
  if (HoldsPartOfArray(sheet_id, cells)) ThrowExcelFailure("You cannot change part of an array.");
  const CellAddress first{cells.row0, cells.col0};
  // Parsed before the sheet is touched, so a text that does not parse leaves every cell as it was.
  Formula formula = ParseOrThrow(text, notation, sheet_id, first);
  // The array formulas inside the rectangle go first, with their cells.
  std::vector<CellAddress> inside;
  // Only the anchor cell of each array (fc.at) is collected, so each array inside is released
  // once, and after the walk, since releasing erases cells.
  sheet.ForEachIn(cells.row0, cells.col0, cells.row1, cells.col1,
                  [&](int r, int c, const Cell& cell) {
                    if (cell.formula < 0) return;
                    const FormulaCell& fc = formulas_.At(cell.formula);
                    if (fc.IsArray() && fc.at == CellAddress{r, c}) inside.push_back(fc.at);
                  });
  for (CellAddress at : inside) ReleaseArray(sheet_id, at);
  // The slot is anchored at the top-left cell, the host its relative references are read from.
  const std::int32_t id = AddFormulaSlot(std::move(formula), sheet_id, first);
  FormulaCell& fc = formulas_.At(id);
  fc.array_rows = cells.Rows();
  fc.array_columns = cells.Columns();
  for (int r = cells.row0; r <= cells.row1; ++r) {
    for (int c = cells.col0; c <= cells.col1; ++c) {
      Cell& cell = sheet.Ensure(r, c);
      // The arrays inside are already released, so only single formulas remain here to be dropped.
      DropFormula(cell);
      cell.formula = id;
    }
  }
  return id;
}

void Book::ReleaseArray(SheetId sheet_id, CellAddress at) {
  Sheet* sheet = SheetAsIs(sheet_id);
  const Cell* held = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!held || held->formula < 0 || !formulas_.At(held->formula).IsArray()) return;
  const std::int32_t id = held->formula;
  const Area cells = formulas_.At(id).ArrayCells();
  std::vector<CellAddress> emptied;
  for (int r = cells.row0; r <= cells.row1; ++r) {
    for (int c = cells.col0; c <= cells.col1; ++c) {
      Cell* cell = sheet->Find(r, c);
      if (!cell || cell->formula != id) continue;
      cell->formula = -1;
      // The cell at `at` keeps its value, because the caller is about to write it; the array's
      // other cells are emptied.
      if (r == at.row && c == at.col) continue;
      cell->value = Value();
      emptied.push_back(CellAddress{r, c});
    }
  }
  // Emptied cells without a format of their own are no longer stored; taken from the bottom up,
  // each erase moves only the cells below the array.
  for (auto e = emptied.rbegin(); e != emptied.rend(); ++e) {
    if (sheet->Find(e->row, e->col)->format == 0) sheet->Erase(e->row, e->col);
    Changed(sheet_id, *e);
  }
  // The dependencies go before the slot, as in DropFormula.
  dependencies_.Remove(id);
  formulas_.Remove(id);
}

std::optional<Area> Book::ArrayFormulaCells(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!cell || !cell->HasFormula() || !formulas_.At(cell->formula).IsArray()) return std::nullopt;
  return formulas_.At(cell->formula).ArrayCells();
}

bool Book::HoldsPartOfArray(SheetId sheet_id, const Area& cells) const {
  // Array formulas stand as they are whether a calculation waits or not.
  const Sheet* sheet = SheetAsIs(sheet_id);
  if (!sheet) return false;
  bool part = false;
  sheet->ForEachIn(cells.row0, cells.col0, cells.row1, cells.col1, [&](int, int, const Cell& cell) {
    if (part || !cell.HasFormula()) return;
    const FormulaCell& fc = formulas_.At(cell.formula);
    if (!fc.IsArray()) return;
    const Area a = fc.ArrayCells();
    // For example, an array on rows 1-2 against cells on row 1 only gives a.row1 2 > 1, so the
    // edit would change part of an array.
    part = a.row0 < cells.row0 || a.col0 < cells.col0 || a.row1 > cells.row1 || a.col1 > cells.col1;
  });
  return part;
}

void Book::Enter(SheetId sheet_id, CellAddress at, std::string_view text) {
  // What is entered goes through SetValue, SetFormula or a format: each settles what it needs.
  Sheet* entered = SheetAsIs(sheet_id);
  if (!entered) throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  Sheet& sheet = *entered;
  const Cell* existing = sheet.Find(at.row, at.col);
  std::uint16_t format = existing ? existing->format : 0;
  // Under a text format, an '=' text is stored as text instead of as a formula.
  if (!text.empty() && text[0] == '=') {
    if (!formats_[format].IsTextFormat()) return SetFormula(sheet_id, at, text);
  }
  if (text.empty()) return ClearContents(sheet_id, at);
  if (formats_[format].IsTextFormat())
    return SetValue(sheet_id, at, Value::Text(std::string(text)));
  // A leading apostrophe forces text, and the apostrophe itself is not stored.
  if (text[0] == '\'') return SetValue(sheet_id, at, Value::Text(std::string(text.substr(1))));
  if (platform::EqualsNoCase(text, "TRUE") || platform::EqualsNoCase(text, "FALSE"))
    return SetValue(sheet_id, at, Value::Boolean(platform::EqualsNoCase(text, "TRUE")));
  if (auto e = ParseErrorText(text)) return SetValue(sheet_id, at, Value::Error(*e));
  // The clock's year is passed for typed dates that leave the year out.
  if (auto n = ParseTypedNumber(text, ClockYear(engine_.NowSerial()))) {
    // The format the typed text implies is given only to a cell without a format of its own; a
    // formatted cell keeps its format.
    if (format == 0 && !n->format.empty()) {
      Settle();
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
  // An unknown sheet reads as Empty here rather than throwing, as do the other getters.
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
  const FormulaCell& fc = formulas_.At(cell->formula);
  // Written relative to fc.at, the anchor, so every cell of an array formula gives the same text.
  return "=" + FormulaText(*fc.formula, notation, fc.at);
}

std::optional<std::string> Book::FileFormulaText(SheetId sheet_id, CellAddress at) const {
  std::string text;
  if (!AppendFileFormulaText(sheet_id, at, text)) return std::nullopt;
  return text;
}

bool Book::AppendFileFormulaText(SheetId sheet_id, CellAddress at, std::string& out) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!cell || !cell->HasFormula()) return false;
  const FormulaCell& fc = formulas_.At(cell->formula);
  if (!fc.file_text.empty()) {
    // A sheet that is gone is written as #REF!: only the formula knows where.
    bool sheets_stand = true;
    // The kept text is written only while every sheet the formula names still exists; otherwise
    // the text is written from the tree, which shows a deleted sheet as #REF!.
    ForEachSheetNamed(*fc.formula, [&](SheetId named) {
      sheets_stand = sheets_stand && FindSheet(named) != nullptr;
    });
    if (sheets_stand) {
      out += fc.file_text;
      return true;
    }
  }
  AppendFormulaText(out, *fc.formula, Notation::kA1, fc.at, SheetNames(), FunctionNames::kStored);
  return true;
}

std::string Book::GetText(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  if (!cell) return "";
  // The text is the value as the cell's own number format shows it.
  return formats_[cell->format].Format(cell->value);
}

std::uint16_t Book::FormatSlot(std::string_view code) {
  // An exact match of a known code is reused first. Any casing of General maps to slot 0 without
  // being stored.
  for (std::size_t i = 0; i < format_codes_.size(); ++i)
    if (format_codes_[i] == code) return static_cast<std::uint16_t>(i);
  if (platform::EqualsNoCase(code, "General")) return 0;
  auto parsed = NumberFormat::Parse(code);
  if (!parsed) ThrowExcelFailure("Unable to set the NumberFormat property: " + std::string(code));
  // The slots are 16-bit, so the list stops growing at 65,535 codes.
  if (format_codes_.size() >= 65535) ThrowExcelFailure("Too many different cell formats.");
  format_codes_.emplace_back(code);
  formats_.push_back(std::move(*parsed));
  return static_cast<std::uint16_t>(format_codes_.size() - 1);
}

void Book::SetNumberFormat(SheetId sheet_id, CellAddress at, std::string_view code) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  std::uint16_t slot = FormatSlot(code);
  Cell* cell = sheet.Find(at.row, at.col);
  // Setting General on a cell that is not stored creates no cell.
  if (!cell && slot == 0) return;
  sheet.Ensure(at.row, at.col).format = slot;
}

const std::string& Book::GetNumberFormat(SheetId sheet_id, CellAddress at) const {
  const Sheet* sheet = FindSheet(sheet_id);
  const Cell* cell = sheet ? sheet->Find(at.row, at.col) : nullptr;
  return format_codes_[cell ? cell->format : 0];
}

ParseContext Book::ParsingContext(Notation notation, CellAddress host, SheetId host_sheet) const {
  ParseContext ctx;
  ctx.notation = notation;
  ctx.host = host;
  ctx.find_sheet = [this](std::string_view name) { return FindSheet(name); };
  ctx.functions = &engine_.Functions();
  // Structured references resolve only when the book has tables; an empty table name means the
  // table around the host cell.
  if (!tables_.empty()) {
    ctx.find_table = [this, host, host_sheet](std::string_view name) {
      return name.empty() ? TableAt(host_sheet, host) : FindTable(name);
    };
  }
  return ctx;
}

const WorksheetTable* Book::FindTable(std::string_view name) const {
  for (const WorksheetTable& t : tables_)
    if (platform::EqualsNoCase(t.name, name)) return &t;
  return nullptr;
}

const WorksheetTable* Book::TableAt(SheetId sheet, CellAddress at) const {
  for (const WorksheetTable& t : tables_)
    if (t.Contains(sheet, at)) return &t;
  return nullptr;
}

std::string Book::FormulaText(const Formula& formula, Notation notation, CellAddress host) const {
  return WriteFormula(formula, notation, host, SheetNames());
}

std::function<std::string(SheetId)> Book::SheetNames() const {
  return [this](SheetId id) {
    const Sheet* s = FindSheet(id);
    return s ? s->Name() : std::string();
  };
}

// ---- Names ----

void Book::DefineName(std::string_view name, std::string_view refers_to, SheetId scope) {
  Settle();
  if (!ValidDefinedName(name))
    ThrowExcelFailure("The name that you entered is not valid: " + std::string(name));
  std::string_view text = refers_to;
  // The leading '=' is optional.
  if (!text.empty() && text[0] == '=') text.remove_prefix(1);
  std::string error;
  auto formula = ParseFormula(text, ParsingContext(Notation::kA1, CellAddress{}), &error);
  if (!formula)
    ThrowExcelFailure("The formula of the name " + std::string(name) + " is not valid (" + error +
                      ")");
  DefinedName def{std::string(name), scope, std::move(*formula)};
  bool replaced = false;
  for (DefinedName& d : names_) {
    // A name of the same scope, compared without case, is replaced in place, so names_ holds each
    // name once per scope.
    if (d.scope == scope && platform::EqualsNoCase(d.name, name)) {
      d = std::move(def);
      replaced = true;
      break;
    }
  }
  if (!replaced) names_.push_back(std::move(def));
  // While loading, the index is built after loading ends, so nothing is reindexed here.
  if (loading_) return;
  NamesChanged();
}

// Gives false when no name of that scope matches; only a deletion reindexes.
bool Book::DeleteName(std::string_view name, SheetId scope) {
  Settle();
  for (auto it = names_.begin(); it != names_.end(); ++it) {
    if (it->scope == scope && platform::EqualsNoCase(it->name, name)) {
      names_.erase(it);
      NamesChanged();
      return true;
    }
  }
  return false;
}

std::optional<std::string> Book::NameRefersTo(std::string_view name, SheetId scope,
                                              FunctionNames names) const {
  for (const DefinedName& d : names_) {
    if (d.scope == scope && platform::EqualsNoCase(d.name, name)) {
      return "=" + WriteFormula(d.formula, Notation::kA1, CellAddress{}, SheetNames(), names);
    }
  }
  return std::nullopt;
}

std::optional<Reference> Book::ResolveName(std::string_view name, SheetId from_sheet) {
  const Formula f = Formula::OfName(name);
  Evaluator ev(*this, from_sheet, CellAddress{}, std::nullopt);
  // The name is evaluated as a formula of the name alone. Only a name that gives a reference
  // yields a result; a name that gives a value yields nullopt.
  Operand r = ev.EvaluateOperand(f);
  if (const Reference* ref = std::get_if<Reference>(&r)) return *ref;
  return std::nullopt;
}

bool Book::IsUnreadableName(std::string_view name, SheetId from_sheet) const {
  // A name defined in the sheet's scope or book-wide takes precedence; only otherwise is a name
  // noted as unreadable for this sheet or the book reported.
  for (const DefinedName& d : names_)
    if ((d.scope == from_sheet || d.scope == kHostSheet) && platform::EqualsNoCase(d.name, name))
      return false;
  return std::any_of(unreadable_names_.begin(), unreadable_names_.end(), [&](const auto& noted) {
    return (noted.second == from_sheet || noted.second == kHostSheet) &&
           platform::EqualsNoCase(noted.first, name);
  });
}

// ---- Formulas and calculation ----

void Book::Reindex() {
  reindex_ = false;
  added_since_index_ = 0;
  dependencies_.Rebuild();
  recalculation_.ListVolatile();
}

void Book::NamesChanged() {
  // A name can stand in any formula, so the whole index is rebuilt and every formula is marked.
  Reindex();
  recalculation_.ChangedAll();
  AfterEdit();
}

void Book::DropFormula(Cell& cell) {
  if (cell.formula < 0) return;
  // An array formula occupies many cells, so it is released as a whole through ReleaseArray and
  // never through this method.
  assert(!formulas_.At(cell.formula).IsArray() && "an array formula is released as a whole");
  dependencies_.Remove(cell.formula);
  formulas_.Remove(cell.formula);
  cell.formula = -1;
}

bool Book::RowHidden(SheetId sheet, int row) const {
  const Sheet* s = SheetAsIs(sheet);
  return s && s->RowHidden(row);
}

bool Book::RowFiltered(SheetId sheet, int row) const {
  const Sheet* s = SheetAsIs(sheet);
  return s && s->RowFiltered(row);
}

void Book::SetRowsHidden(SheetId sheet_id, int row0, int row1, bool hidden, bool by_filter) {
  Sheet& sheet = SheetOrThrow(sheet_id);
  bool changed = false;
  for (int r = row0; r <= row1; ++r) {
    // Rows already in the asked state are skipped; if none change, nothing is reported.
    if (sheet.RowHidden(r) == hidden && sheet.RowFiltered(r) == (hidden && by_filter)) continue;
    sheet.SetRowHidden(r, hidden, by_filter);
    changed = true;
  }
  if (!changed || loading_) return;
  std::vector<CellAddress> cells;
  // Every stored cell of the rows is reported changed, so formulas reading those rows are
  // calculated again.
  sheet.ForEachIn(row0, 0, row1, kMaxColumns - 1, [&](int r, int c, const Cell&) {
    cells.push_back(CellAddress{r, c});
  });
  for (const CellAddress& at : cells) Changed(sheet_id, at);
  AfterEdit();
}

void Book::Changed(SheetId sheet, CellAddress at) {
  // The entry memo hears of changes even while loading; the recalculation follows changes only
  // after loading ends.
  if (entry_memo_) entry_memo_->Changed(sheet, at);
  if (!loading_) recalculation_.Changed(sheet, at);
}

void Book::AfterEdit() {
  if (loading_ || deferring_) return;
  // Semiautomatic differs from automatic only for data tables, which the engine does not have.
  if (engine_.Calculation() != CalculationMode::kManual) Calculate();
}

void Book::Calculate() {
  // A calculation that marks nothing (a workbook opened with every result stored) leaves the
  // indexing to the first one that has changes to follow.
  if (reindex_ && !NothingToMark()) Reindex();
  // A calculation still waiting is taken into this one: what the constants written since reach
  // is marked in addition, and the cells keep their new values.
  overwritten_.clear();
  recalculation_.MarkChanges();
  // Volatile formulas and add-in functions are calculated when asked for: the clock and the
  // random draws they read are those of this moment, and an add-in may do more than give a value.
  calculation_waits_ = !loading_ && engine_.Calculation() == CalculationMode::kManual &&
                       !recalculation_.HasVolatile() && !engine_.HasAddInFunctions();
  if (!calculation_waits_) recalculation_.CalculateMarked();
}

bool Book::NothingToMark() const {
  return recalculation_.NothingToFollow() &&
         std::none_of(names_.begin(), names_.end(),
                      [](const DefinedName& d) { return d.formula.is_volatile; });
}

// For example, A1 held 5 when the calculation began to wait, then was written 7 and then 9. The
// records hold 5 and 7, and `written` holds 9 twice. Replaying the records backwards puts 7, then
// 5, so A1 is 5 for the calculation; `written` then puts 9 back.
void Book::CalculateWaiting() {
  calculation_waits_ = false;
  // The cells written since take the values they had for the calculation, then their own again.
  std::vector<Overwritten> written;
  written.reserve(overwritten_.size());
  for (const Overwritten& o : overwritten_) {
    // Only cells without a formula were recorded, on sheets that stood at the time of writing.
    const Cell* cell = SheetAsIs(o.sheet)->Find(o.at.row, o.at.col);
    written.push_back({o.sheet, o.at, cell != nullptr, cell ? cell->value : Value()});
  }
  const auto put = [this](const Overwritten& o) {
    Sheet& sheet = *SheetAsIs(o.sheet);
    if (o.held)
      sheet.Ensure(o.at.row, o.at.col).value = o.value;
    else
      sheet.Erase(o.at.row, o.at.col);
  };
  // Backwards, so that a cell written twice ends with the value it had first.
  std::for_each(overwritten_.rbegin(), overwritten_.rend(), put);
  overwritten_.clear();
  recalculation_.CalculateMarked();
  std::for_each(written.begin(), written.end(), put);
}

void Book::CalculatePending() {
  Settle();
  ReindexIfStale();
  recalculation_.CalculatePending();
}

void Book::CalculateSheet(SheetId sheet) {
  Settle();
  ReindexIfStale();
  recalculation_.CalculateSheet(sheet);
}

void Book::CalculateFull() {
  Settle();
  // After a full calculation, the results no longer stand as they were loaded.
  results_as_loaded_ = false;
  recalculation_.CalculateFull();
}

void Book::CalculateFullRebuild() {
  Settle();
  // The index is rebuilt unconditionally before the full calculation.
  Reindex();
  CalculateFull();
}

void Book::SetPrecisionAsDisplayed(bool on) {
  Settle();
  // Turning the option on rounds each stored constant once, by its cell's format. Turning it off
  // leaves the constants as they were rounded.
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
  if (on != precision_as_displayed_) recalculation_.ChangedAll();
  precision_as_displayed_ = on;
}

std::size_t Book::DirtyFormulaCount() const {
  Settle();
  return recalculation_.DirtyCount();
}

}  // namespace office::excel
