// Sheets added at a position, copied with their cells and names, and deleted.
#include <algorithm>
#include <cassert>

#include "office/excel/calc/book.h"
#include "office/excel/calc/failures.h"

namespace office::excel {
namespace {

// Points the references of a formula to `from` at `to` (names qualified by the sheet included);
// a span of sheets stays the span it was, and a table reference the table it names.
void Retarget(Formula& formula, SheetId from, SheetId to) {
  std::vector<bool> of_table(formula.refs.size());
  for (const Node& node : formula.nodes)
    if (node.kind == Node::Kind::kRef && formula.TableText(node)) of_table[node.index] = true;
  for (std::size_t i = 0; i < formula.refs.size(); ++i) {
    RefSpec& ref = formula.refs[i];
    if (ref.sheet == from && !ref.IsSheetSpan() && !of_table[i]) ref.sheet = to;
  }
  for (Node& node : formula.nodes)
    if (node.kind == Node::Kind::kName && node.aux == from) node.aux = to;
}

}  // namespace

SheetId Book::InsertSheet(std::string_view name, int position) {
  Settle();
  assert(position >= 0 && position <= SheetCount() && "no such sheet position");
  const SheetId id = AddSheet(name);
  std::rotate(sheets_.begin() + position, sheets_.end() - 1, sheets_.end());
  // A sheet put inside a span of sheets is read by the references through it.
  if (HasSheetSpans()) NamesChanged();
  return id;
}

bool Book::HasSheetSpans() const {
  auto spans = [](const Formula& f) {
    return std::any_of(f.refs.begin(), f.refs.end(),
                       [](const RefSpec& r) { return r.IsSheetSpan(); });
  };
  if (std::any_of(names_.begin(), names_.end(),
                  [&](const DefinedName& d) { return spans(d.formula); }))
    return true;
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const FormulaCell& fc = formulas_.At(static_cast<std::int32_t>(i));
    if (fc.in_use && spans(*fc.formula)) return true;
  }
  return false;
}

void Book::NarrowSpansEndingAt(SheetId id) {
  if (!HasSheetSpans()) return;
  const auto position = [&](SheetId sheet) {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
      if (sheets_[i]->Id() == sheet) return static_cast<int>(i);
    return -1;
  };
  const int gone = position(id);
  ReReferenceAll(
      [&](std::int32_t, SheetId, RefSpec& ref) {
        if (!ref.IsSheetSpan() || (ref.sheet != id && ref.last_sheet != id)) return true;
        SheetId& end = ref.sheet == id ? ref.sheet : ref.last_sheet;
        const SheetId other = ref.sheet == id ? ref.last_sheet : ref.sheet;
        const int toward = position(other);
        if (toward < 0 || gone < 0) return true;
        // The end moves one sheet toward the other; a span left with one sheet reads that sheet.
        end = sheets_[static_cast<std::size_t>(gone + (toward > gone ? 1 : -1))]->Id();
        if (ref.sheet == ref.last_sheet) ref.last_sheet = kHostSheet;
        return true;
      },
      nullptr);
}

SheetId Book::CopySheet(SheetId source_id, std::string_view name, int position) {
  Settle();
  const Sheet& source = SheetOrThrow(source_id);
  const SheetId id = InsertSheet(name, position);
  Sheet& copy = *FindSheet(id);
  // Constants and formats first; then the formulas, each parsed once into its own slot.
  struct Copied {
    CellAddress at;
    std::int32_t slot;
  };
  std::vector<Copied> formulas;
  copy.SetHiddenRows(source.HiddenRows(), source.FilteredRows());
  source.ForEachIn(0, 0, kMaxRows - 1, kMaxColumns - 1, [&](int r, int c, const Cell& cell) {
    Cell& to = copy.Ensure(r, c);
    to.value = cell.value;
    to.format = cell.format;
    if (cell.HasFormula()) formulas.push_back({CellAddress{r, c}, cell.formula});
  });
  for (const Copied& f : formulas) {
    // Adding a slot may move the table: what the copy needs of the original is taken first.
    const FormulaCell& from = formulas_.At(f.slot);
    const bool array = from.IsArray();
    const int array_rows = from.array_rows, array_columns = from.array_columns;
    // An array formula is copied once, from its first cell, over all its cells.
    if (array && !(from.at == f.at)) continue;
    // A formula that does not name the sheet shares its tree with the original.
    std::shared_ptr<const Formula> tree = from.formula;
    if (NamesSheet(*tree, source_id)) {
      Formula formula = *tree;
      Retarget(formula, source_id, id);
      tree = std::make_shared<const Formula>(std::move(formula));
    }
    const std::int32_t slot = AddFormulaSlot(std::move(tree), id, f.at);
    if (array) {
      FormulaCell& fc = formulas_.At(slot);
      fc.array_rows = array_rows;
      fc.array_columns = array_columns;
      const Area cells = fc.ArrayCells();
      for (int r = cells.row0; r <= cells.row1; ++r)
        for (int c = cells.col0; c <= cells.col1; ++c) copy.Ensure(r, c).formula = slot;
    } else {
      copy.Ensure(f.at.row, f.at.col).formula = slot;
    }
    recalculation_.MarkDirty(slot);
  }
  std::vector<DefinedName> local;
  for (const DefinedName& d : names_) {
    if (d.scope != source_id) continue;
    DefinedName n = d;
    n.scope = id;
    Retarget(n.formula, source_id, id);
    local.push_back(std::move(n));
  }
  // What reads through a span of sheets the copy stands in reads the copied cells too.
  if (!local.empty() || HasSheetSpans()) {
    names_.insert(names_.end(), local.begin(), local.end());
    NamesChanged();
  } else {
    AfterEdit();
  }
  return id;
}

void Book::DeleteSheet(SheetId id) {
  Settle();
  Sheet& sheet = SheetOrThrow(id);
  std::vector<std::int32_t> slots;
  sheet.ForEachCell([&](int, int, Cell& cell) {
    if (cell.HasFormula()) slots.push_back(cell.formula);
  });
  // An array formula's cells share one slot.
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  for (std::int32_t slot : slots) {
    dependencies_.Remove(slot);
    formulas_.Remove(slot);
  }
  std::erase_if(names_, [&](const DefinedName& d) { return d.scope == id; });
  std::erase_if(tables_, [&](const WorksheetTable& t) { return t.sheet == id; });
  // References through a span of sheets ending at it end at the sheet beside it, inside the span.
  NarrowSpansEndingAt(id);
  std::erase_if(sheets_, [&](const std::unique_ptr<Sheet>& s) { return s->Id() == id; });
  // Formulas that read the sheet are written from their trees, the sheet as #REF!.
  ForgetFileTextNaming(id);
  // What read the sheet now reads #REF!: everything is indexed and calculated afresh.
  NamesChanged();
}

}  // namespace office::excel
