// The filing of formulas that read large areas: a changed cell finds exactly the areas holding
// it, in the order they were added, on and across the edges of tiles, for areas too wide to file
// by tile, and after stale entries are pruned.
#include "office/excel/calc/area_readers.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace office::excel {
namespace {

std::vector<std::int32_t> Found(const AreaReaders& readers, SheetId sheet, int row, int col) {
  std::vector<std::int32_t> ids;
  readers.ForEachHolding(sheet, row, col,
                         [&](const AreaReaders::Entry& e) { ids.push_back(e.id); });
  return ids;
}

std::vector<std::int32_t> Holding(const std::vector<Area>& areas, const std::vector<bool>& kept,
                                  SheetId sheet, int row, int col) {
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (kept[i] && areas[i].sheet == sheet && areas[i].Contains(row, col))
      ids.push_back(static_cast<std::int32_t>(i));
  }
  return ids;
}

TEST(AreaReadersTest, AChangedCellFindsTheAreasHoldingItInTheOrderTheyCame) {
  std::vector<Area> areas = {
      {1, 0, 0, 63, 15},      // one tile exactly
      {1, 63, 15, 64, 16},    // the corner of four tiles
      {1, 10, 2, 4009, 2},    // a column of a roster
      {1, 70, 20, 70, 200},   // a row across many columns
      {1, 0, 3, 1048575, 3},  // a whole column: too many tiles
      {2, 0, 0, 63, 15},      // the same cells of another sheet
      {1, 13, 2, 63, 3},      // a lookup table
  };
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    std::uniform_int_distribution<int> row(0, 5000), col(0, 300), size(0, 200);
    const int r = row(random), c = col(random);
    areas.push_back({1, r, c, r + size(random), c + size(random) / 8});
  }
  AreaReaders readers;
  for (std::size_t i = 0; i < areas.size(); ++i)
    readers.Add(areas[i], static_cast<std::int32_t>(i), 0);
  std::vector<bool> kept(areas.size(), true);
  const std::vector<std::pair<int, int>> edges = {{0, 0},    {63, 15},    {64, 16},  {63, 16},
                                                  {64, 15},  {4009, 2},   {4010, 2}, {70, 200},
                                                  {70, 201}, {900000, 3}, {13, 2},   {12, 2}};
  auto check = [&] {
    for (const auto& [r, c] : edges) {
      for (const SheetId sheet : {1u, 2u}) {
        EXPECT_EQ(Found(readers, sheet, r, c), Holding(areas, kept, sheet, r, c))
            << "sheet " << sheet << " row " << r << " column " << c;
      }
    }
    std::uniform_int_distribution<int> row(0, 5300), col(0, 340);
    for (int probe = 0; probe < 2000; ++probe) {
      const int r = row(random), c = col(random);
      EXPECT_EQ(Found(readers, 1, r, c), Holding(areas, kept, 1, r, c)) << r << "," << c;
    }
  };
  check();
  for (std::size_t i = 0; i < areas.size(); i += 3) kept[i] = false;
  readers.Prune([&](const AreaReaders::Entry& e) { return !kept[static_cast<std::size_t>(e.id)]; });
  check();
}

}  // namespace
}  // namespace office::excel
