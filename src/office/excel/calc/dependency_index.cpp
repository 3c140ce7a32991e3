// The dependency index: small areas entered cell by cell, larger ones by the tiles they cover,
// stale entries of rewritten formulas dropped as the index grows. A rebuild enters every cell's
// formulas as one run of a shared list, counted first and then placed, so that indexing a whole
// workbook costs a few passes over its references rather than a list per cell grown one entry at a
// time.
#include "office/excel/calc/dependency_index.h"

#include <algorithm>
#include <bit>

#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Areas up to this many cells are indexed cell by cell; larger ones are tested against the changes
// on their tiles.
constexpr long long kSmallArea = 64;

}  // namespace

void DependencyIndex::CollectPrecedents(const Formula& f, SheetId host, CellAddress origin,
                                        std::vector<Area>& out,
                                        std::vector<const DefinedName*>& seen) const {
  ForEachReference(f, origin, [&](const RefSpec& r) {
    if (r.IsSheetSpan()) {
      for (SheetId s : SheetsBetween(sheets_, r.sheet, r.last_sheet))
        out.push_back(Area{s, r.row0, r.col0, r.row1, r.col1});
      return;
    }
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

void DependencyIndex::Precedents(std::int32_t id, std::vector<Area>& areas,
                                 std::vector<const DefinedName*>& seen) const {
  FormulaCell& fc = formulas_.At(id);
  areas.clear();
  seen.clear();
  CollectPrecedents(*fc.formula, fc.sheet, fc.at, areas, seen);
  fc.is_volatile = fc.formula->is_volatile ||
                   std::any_of(seen.begin(), seen.end(),
                               [](const DefinedName* d) { return d->formula.is_volatile; });
}

void DependencyIndex::AddAreaDependent(const Area& area, Dependent dep) {
  area_dependents_.Add(area, dep.id, dep.generation);
}

void DependencyIndex::Add(std::int32_t id) {
  std::vector<Area> areas;
  std::vector<const DefinedName*> seen;
  Precedents(id, areas, seen);
  const Dependent dep{id, formulas_.At(id).generation};
  for (const Area& a : areas) {
    if (a.CellCount() <= kSmallArea) {
      for (int r = a.row0; r <= a.row1; ++r) {
        for (int c = a.col0; c <= a.col1; ++c) {
          const std::uint64_t key = CellKey(a.sheet, r, c);
          auto& list = cell_dependents_[key];
          Run* run = FindRun(key);
          // Drop stale entries now and then so that rewritten formulas do not pile up; a cell's
          // entries are its run from the last rebuild followed by those added since.
          const std::size_t size = list.size() + (run ? run->count : 0);
          if (size >= 8 && (size & (size - 1)) == 0) {
            if (run) {
              const auto first = bulk_.begin() + run->first;
              const auto kept = std::remove_if(first, first + run->count,
                                               [this](const Dependent& d) { return !Live(d); });
              run->count = static_cast<std::uint32_t>(kept - first);
            }
            std::erase_if(list, [this](const Dependent& d) { return !Live(d); });
          }
          list.push_back(dep);
        }
      }
    } else {
      AddAreaDependent(a, dep);
    }
  }
  if (area_dependents_.Size() > 2 * area_dependents_pruned_at_ + 64) PruneAreaDependents();
  AddReach(id, areas);
}

void DependencyIndex::AddReach(std::int32_t id, const std::vector<Area>& areas) {
  if (!reach_kept_) return;
  const ReachIndex::Reader reader{id, formulas_.At(id).generation};
  for (const Area& a : areas) reach_.Add(a, reader);
  reach_.PruneNowAndThen([this](const ReachIndex::Reader& r) { return Live(r); });
}

std::vector<std::int32_t> DependencyIndex::Reaching(SheetId sheet, bool rows, int first, int band0,
                                                    int band1) {
  if (!reach_kept_) {
    reach_kept_ = true;
    std::vector<Area> areas;
    std::vector<const DefinedName*> seen;
    for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
      const auto id = static_cast<std::int32_t>(i);
      if (!formulas_.At(id).in_use) continue;
      Precedents(id, areas, seen);
      AddReach(id, areas);
    }
  }
  std::vector<std::int32_t> found;
  reach_.ForEachReaching(
      sheet, rows, first, band0, band1, [this](const ReachIndex::Reader& r) { return Live(r); },
      [&](std::int32_t id) { found.push_back(id); });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void DependencyIndex::PruneAreaDependents() {
  area_dependents_.Prune([this](const AreaReaders::Entry& e) {
    return !Live(Dependent{e.id, e.generation});
  });
  area_dependents_pruned_at_ = area_dependents_.Size();
}

void DependencyIndex::Remove(std::int32_t id) {
  ++formulas_.At(id).generation;
}

std::uint32_t DependencyIndex::RunOf(std::uint64_t key) {
  if (2 * (runs_.size() + 1) > places_.size()) {
    // At most half the places are taken: twice as many, each key placed again.
    std::vector<Place> old = std::move(places_);
    places_.assign(std::max<std::size_t>(64, 2 * old.size()), Place{});
    shift_ = 64 - std::countr_zero(places_.size());
    for (const Place& p : old)
      if (p.run != kFree) places_[PlaceOf(p.key)] = p;
  }
  Place& place = places_[PlaceOf(key)];
  if (place.run == kFree) {
    place.key = key;
    place.run = static_cast<std::uint32_t>(runs_.size());
    runs_.emplace_back();
  }
  return place.run;
}

void DependencyIndex::Rebuild() {
  places_.clear();
  shift_ = 64;
  runs_.clear();
  bulk_.clear();
  cell_dependents_.clear();
  area_dependents_.Clear();
  area_dependents_pruned_at_ = 0;
  reach_.Clear();
  reach_kept_ = false;
  // First the cells each formula reads, counted by cell, in the order the formulas come; then the
  // formulas placed in their cells' runs in that same order.
  std::vector<std::uint32_t> cell_runs;  // each entry's run, formula after formula
  std::vector<std::uint32_t> entries(formulas_.SlotCount());
  std::vector<Area> areas;
  std::vector<const DefinedName*> seen;
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const auto id = static_cast<std::int32_t>(i);
    if (!formulas_.At(id).in_use) continue;
    Remove(id);
    Precedents(id, areas, seen);
    const Dependent dep{id, formulas_.At(id).generation};
    const std::size_t before = cell_runs.size();
    for (const Area& a : areas) {
      if (a.CellCount() <= kSmallArea) {
        for (int r = a.row0; r <= a.row1; ++r) {
          for (int c = a.col0; c <= a.col1; ++c) {
            const std::uint32_t run = RunOf(CellKey(a.sheet, r, c));
            ++runs_[run].count;
            cell_runs.push_back(run);
          }
        }
      } else {
        AddAreaDependent(a, dep);
      }
    }
    entries[i] = static_cast<std::uint32_t>(cell_runs.size() - before);
    // Every entry made here is live, so pruning would drop none: only the size it was due at moves.
    if (area_dependents_.Size() > 2 * area_dependents_pruned_at_ + 64)
      area_dependents_pruned_at_ = area_dependents_.Size();
  }
  std::uint32_t first = 0;
  for (Run& run : runs_) {
    run.first = first;
    first += run.count;
    run.count = 0;
  }
  bulk_.resize(cell_runs.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < formulas_.SlotCount(); ++i) {
    const auto id = static_cast<std::int32_t>(i);
    if (!formulas_.At(id).in_use) continue;
    const Dependent dep{id, formulas_.At(id).generation};
    for (std::uint32_t k = 0; k < entries[i]; ++k) {
      Run& run = runs_[cell_runs[next++]];
      bulk_[run.first + run.count++] = dep;
    }
  }
}

}  // namespace office::excel
