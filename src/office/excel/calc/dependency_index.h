// DependencyIndex: which formulas of a book read which cells, built from each formula's static
// references (names followed through), so that a change finds the formulas it affects without
// visiting the others; and, once asked, which read at or beyond a line of a sheet, so that an
// insert or removal of cells finds the formulas it can change.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "office/excel/calc/area_readers.h"
#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/defined_name.h"
#include "office/excel/calc/formula_table.h"
#include "office/excel/calc/reach_index.h"
#include "office/excel/calc/sheet.h"

namespace office::excel {

class DependencyIndex {
 public:
  // An index over the formulas of a table, following the names of a book and reading spans of
  // its sheets in their order; all three must outlive it.
  DependencyIndex(FormulaTable& formulas, const std::vector<DefinedName>& names,
                  const std::vector<std::unique_ptr<Sheet>>& sheets)
      : formulas_(formulas), names_(names), sheets_(sheets) {}
  DependencyIndex(const DependencyIndex&) = delete;
  DependencyIndex& operator=(const DependencyIndex&) = delete;

  // Indexes the cells the formula in slot `id` (in use) reads, and marks it volatile when a
  // name it reads calls a volatile function.
  void Add(std::int32_t id);
  // Forgets what the formula in slot `id` reads: its entries go stale and are dropped later.
  void Remove(std::int32_t id);
  // Indexes every formula in use afresh (after names changed, or once a workbook is loaded).
  void Rebuild();
  // The formulas (in use, each once, in slot order) reading cells of `sheet` at or beyond line
  // `first` along rows (`rows`) or columns whose lines across overlap band0..band1: those an
  // insert or removal of cells there can change. The first call after a rebuild files the
  // formulas by the lines they reach, which Add then keeps up.
  std::vector<std::int32_t> Reaching(SheetId sheet, bool rows, int first, int band0, int band1);
  // Calls f(id) for every formula indexed as reading the cell, those reading it alone first;
  // returns how many index entries were examined (the cost of the look-up). f must not change
  // the index.
  template <class F>
  long long ForEachReader(SheetId sheet, CellAddress at, F&& f) const;

 private:
  // An entry of the index; stale once its formula's generation moved on.
  struct Dependent {
    std::int32_t id;
    std::uint32_t generation;
  };
  // The entries of one cell made by the last Rebuild: a run of bulk_ (those still kept of it).
  struct Run {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // A place of the table of cells with runs: the cell's key and its run, or a free place.
  struct Place {
    std::uint64_t key = 0;
    std::uint32_t run = kFree;
  };
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

  bool Live(const Dependent& d) const {
    const FormulaCell& fc = formulas_.At(d.id);
    return fc.in_use && fc.generation == d.generation;
  }
  static std::uint64_t CellKey(SheetId sheet, int row, int col) {
    return (static_cast<std::uint64_t>(sheet) << 40) | (static_cast<std::uint64_t>(row) << 14) |
           static_cast<std::uint64_t>(col);
  }
  // The place of the table where a key is or would go (the table has a free place).
  std::size_t PlaceOf(std::uint64_t key) const {
    const std::size_t mask = places_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    while (places_[i].run != kFree && places_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  // The run the last Rebuild made for a cell, or null when it made none.
  const Run* FindRun(std::uint64_t key) const {
    if (places_.empty()) return nullptr;
    const Place& p = places_[PlaceOf(key)];
    return p.run == kFree ? nullptr : &runs_[p.run];
  }
  Run* FindRun(std::uint64_t key) {
    return const_cast<Run*>(static_cast<const DependencyIndex*>(this)->FindRun(key));
  }
  // The number of the run of a cell, made (empty) when there is none yet; grows the table.
  std::uint32_t RunOf(std::uint64_t key);
  // The areas a formula of cell `origin` on sheet `host` reads, names followed through.
  void CollectPrecedents(const Formula& f, SheetId host, CellAddress origin, std::vector<Area>& out,
                         std::vector<const DefinedName*>& seen) const;
  // Collects what the formula in slot `id` reads into `areas` and marks it volatile as Add says.
  void Precedents(std::int32_t id, std::vector<Area>& areas,
                  std::vector<const DefinedName*>& seen) const;
  void AddAreaDependent(const Area& area, Dependent dep);
  void PruneAreaDependents();

  bool Live(const ReachIndex::Reader& r) const { return Live(Dependent{r.id, r.generation}); }
  // Files the areas of a formula in the reach index, once it is kept.
  void AddReach(std::int32_t id, const std::vector<Area>& areas);

  FormulaTable& formulas_;
  const std::vector<DefinedName>& names_;
  const std::vector<std::unique_ptr<Sheet>>& sheets_;
  // Formulas reading a single cell: the runs the last Rebuild made, found through a table of
  // places (a power of two of them, at most half taken), then those added since, by cell key.
  std::vector<Place> places_;
  int shift_ = 64;  // a key's place is the top bits of its hash: 64 less the table's bits
  std::vector<Run> runs_;
  std::vector<Dependent> bulk_;
  std::unordered_map<std::uint64_t, std::vector<Dependent>> cell_dependents_;
  // Formulas reading a larger area, which are tested against each change on the area's tiles.
  AreaReaders area_dependents_;
  std::size_t area_dependents_pruned_at_ = 0;
  // The areas each formula reads by the lines they reach; kept only once asked for since the last
  // rebuild (a workbook that is only calculated never needs it).
  ReachIndex reach_;
  bool reach_kept_ = false;
};

template <class F>
long long DependencyIndex::ForEachReader(SheetId sheet, CellAddress at, F&& f) const {
  long long examined = 0;
  const std::uint64_t key = CellKey(sheet, at.row, at.col);
  if (const Run* run = FindRun(key)) {
    examined += run->count;
    for (std::uint32_t i = run->first; i < run->first + run->count; ++i)
      if (Live(bulk_[i])) f(bulk_[i].id);
  }
  if (!cell_dependents_.empty()) {
    auto it = cell_dependents_.find(key);
    if (it != cell_dependents_.end()) {
      examined += static_cast<long long>(it->second.size());
      for (const Dependent& d : it->second)
        if (Live(d)) f(d.id);
    }
  }
  examined +=
      area_dependents_.ForEachHolding(sheet, at.row, at.col, [&](const AreaReaders::Entry& e) {
        if (Live(Dependent{e.id, e.generation})) f(e.id);
      });
  return examined;
}

}  // namespace office::excel
