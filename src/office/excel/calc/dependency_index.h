// DependencyIndex: which formulas of a book read which cells, built from each formula's static
// references (names followed through), so that a change finds the formulas it affects without
// visiting the others.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/defined_name.h"
#include "office/excel/calc/formula_table.h"

namespace office::excel {

class DependencyIndex {
 public:
  // An index over the formulas of a table, following the names of a book; both must outlive it.
  DependencyIndex(FormulaTable& formulas, const std::vector<DefinedName>& names)
      : formulas_(formulas), names_(names) {}
  DependencyIndex(const DependencyIndex&) = delete;
  DependencyIndex& operator=(const DependencyIndex&) = delete;

  // Indexes the cells the formula in slot `id` (in use) reads, and marks it volatile when a
  // name it reads calls a volatile function.
  void Add(std::int32_t id);
  // Forgets what the formula in slot `id` reads: its entries go stale and are dropped later.
  void Remove(std::int32_t id);
  // Indexes every formula in use afresh (after names changed, or once a workbook is loaded).
  void Rebuild();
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
  bool Live(const Dependent& d) const {
    const FormulaCell& fc = formulas_.At(d.id);
    return fc.in_use && fc.generation == d.generation;
  }
  static std::uint64_t CellKey(SheetId sheet, int row, int col) {
    return (static_cast<std::uint64_t>(sheet) << 40) | (static_cast<std::uint64_t>(row) << 14) |
           static_cast<std::uint64_t>(col);
  }
  // The areas a formula of cell `origin` on sheet `host` reads, names followed through.
  void CollectPrecedents(const Formula& f, SheetId host, CellAddress origin, std::vector<Area>& out,
                         std::vector<const DefinedName*>& seen) const;
  void PruneAreaDependents();

  FormulaTable& formulas_;
  const std::vector<DefinedName>& names_;
  // Formulas reading a single cell (key: sheet, row, column) and those reading a larger area,
  // which are tested against each change.
  std::unordered_map<std::uint64_t, std::vector<Dependent>> cell_dependents_;
  std::vector<std::pair<Area, Dependent>> area_dependents_;
  std::size_t area_dependents_pruned_at_ = 0;
};

template <class F>
long long DependencyIndex::ForEachReader(SheetId sheet, CellAddress at, F&& f) const {
  long long examined = 0;
  auto it = cell_dependents_.find(CellKey(sheet, at.row, at.col));
  if (it != cell_dependents_.end()) {
    examined += static_cast<long long>(it->second.size());
    for (const Dependent& d : it->second)
      if (Live(d)) f(d.id);
  }
  examined += static_cast<long long>(area_dependents_.size());
  for (const auto& [area, dep] : area_dependents_)
    if (area.sheet == sheet && area.Contains(at.row, at.col) && Live(dep)) f(dep.id);
  return examined;
}

}  // namespace office::excel
