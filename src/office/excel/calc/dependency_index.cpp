// The dependency index: small areas entered cell by cell in a hash map, larger ones in a list,
// stale entries of rewritten formulas dropped as the index grows.
#include "office/excel/calc/dependency_index.h"

#include <algorithm>

#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Areas up to this many cells are indexed cell by cell; larger ones are tested against changes.
constexpr long long kSmallArea = 64;

}  // namespace

void DependencyIndex::CollectPrecedents(const Formula& f, SheetId host, CellAddress origin,
                                        std::vector<Area>& out,
                                        std::vector<const DefinedName*>& seen) const {
  ForEachReference(f, origin, [&](const RefSpec& r) {
    SheetId s = r.sheet == kHostSheet ? host : r.sheet;
    out.push_back(Area{s, r.row0, r.col0, r.row1, r.col1});
  });
  if (names_.empty()) return;
  for (const Node& n : f.nodes) {
    if (n.kind == Node::Kind::kName) {
      SheetId scope = n.aux == kHostSheet ? host : n.aux;
      for (const DefinedName& d : names_) {
        if ((d.scope != scope && d.scope != kHostSheet) ||
            !platform::EqualsNoCase(d.name, f.Text(n)))
          continue;
        // Each name is followed once, so names that use names cost what they hold.
        if (std::find(seen.begin(), seen.end(), &d) != seen.end()) continue;
        seen.push_back(&d);
        CollectPrecedents(d.formula, host, CellAddress{}, out, seen);
      }
    }
  }
}

void DependencyIndex::Add(std::int32_t id) {
  FormulaCell& fc = formulas_.At(id);
  std::vector<Area> areas;
  std::vector<const DefinedName*> seen;
  CollectPrecedents(*fc.formula, fc.sheet, fc.at, areas, seen);
  fc.is_volatile = fc.formula->is_volatile ||
                   std::any_of(seen.begin(), seen.end(),
                               [](const DefinedName* d) { return d->formula.is_volatile; });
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

void DependencyIndex::PruneAreaDependents() {
  std::erase_if(area_dependents_, [this](const auto& e) { return !Live(e.second); });
  area_dependents_pruned_at_ = area_dependents_.size();
}

void DependencyIndex::Remove(std::int32_t id) {
  ++formulas_.At(id).generation;
}

void DependencyIndex::Rebuild() {
  cell_dependents_.clear();
  area_dependents_.clear();
  area_dependents_pruned_at_ = 0;
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const auto id = static_cast<std::int32_t>(i);
    if (!formulas_.At(id).in_use) continue;
    Remove(id);
    Add(id);
  }
}

}  // namespace office::excel
