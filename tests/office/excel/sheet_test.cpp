// The sheet's cell store against a plain ordered map: cells added and removed in every row order
// are found where they were put and visited column by column, rows ascending.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "office/excel/calc/sheet.h"

namespace office::excel {
namespace {

using Model = std::map<std::pair<int, int>, double>;  // (column, row) -> value

// Every cell of the sheet, visited through ForEachIn over the rectangle, in visiting order.
std::vector<std::pair<std::pair<int, int>, double>> Visit(const Sheet& sheet, int row0, int col0,
                                                          int row1, int col1) {
  std::vector<std::pair<std::pair<int, int>, double>> seen;
  sheet.ForEachIn(row0, col0, row1, col1, [&](int row, int col, const Cell& cell) {
    seen.push_back({{col, row}, cell.value.number()});
  });
  return seen;
}

void ExpectSame(const Sheet& sheet, const Model& model, std::mt19937& random) {
  // The whole sheet, and some rectangles, in model order (column, then row).
  const std::vector<std::pair<std::pair<int, int>, double>> all(model.begin(), model.end());
  EXPECT_EQ(Visit(sheet, 0, 0, kMaxRows - 1, kMaxColumns - 1), all);
  for (int n = 0; n < 20; ++n) {
    const int r0 = static_cast<int>(random() % 5000), r1 = r0 + static_cast<int>(random() % 900);
    const int c0 = static_cast<int>(random() % 3), c1 = c0 + static_cast<int>(random() % 2);
    std::vector<std::pair<std::pair<int, int>, double>> expected;
    for (const auto& [at, v] : model)
      if (at.first >= c0 && at.first <= c1 && at.second >= r0 && at.second <= r1)
        expected.push_back({at, v});
    EXPECT_EQ(Visit(sheet, r0, c0, r1, c1), expected) << r0 << ":" << r1;
  }
  for (const auto& [at, v] : model) {
    const Cell* cell = sheet.Find(at.second, at.first);
    ASSERT_NE(cell, nullptr) << at.second << "," << at.first;
    EXPECT_EQ(cell->value.number(), v);
  }
  for (int n = 0; n < 500; ++n) {
    const int row = static_cast<int>(random() % 5200), col = static_cast<int>(random() % 4);
    EXPECT_EQ(sheet.Find(row, col) != nullptr, model.count({col, row}) == 1) << row << "," << col;
  }
  int last_row = -1, last_col = -1;
  for (const auto& [at, v] : model) {
    last_row = std::max(last_row, at.second);
    last_col = std::max(last_col, at.first);
  }
  EXPECT_EQ(sheet.LastRow(), last_row);
  EXPECT_EQ(sheet.LastColumn(), last_col);
}

enum class Order { kTopDown, kBottomUp, kRandom, kFromTheMiddle, kEvenThenOdd };

std::vector<int> Rows(Order order, int count, std::mt19937& random) {
  std::vector<int> rows;
  for (int r = 0; r < count; ++r) rows.push_back(r);
  if (order == Order::kBottomUp) std::reverse(rows.begin(), rows.end());
  if (order == Order::kRandom) std::shuffle(rows.begin(), rows.end(), random);
  if (order == Order::kFromTheMiddle) {  // alternately just above and just below the middle
    std::vector<int> middle;
    for (int k = 0; k < count; ++k) middle.push_back(count / 2 + (k % 2 ? (k + 1) / 2 : -k / 2));
    rows = middle;
  }
  if (order == Order::kEvenThenOdd) {  // the odd rows, shuffled, land inside full runs
    auto odd = std::stable_partition(rows.begin(), rows.end(), [](int r) { return r % 2 == 0; });
    std::shuffle(odd, rows.end(), random);
  }
  return rows;
}

// The order cells are written in, and the order they are cleared in.
struct OrderCase {
  Order fill, clear;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  constexpr const char* kNames[] = {"top down", "bottom up", "random", "from the middle",
                                    "even then odd"};
  *out << "filled " << kNames[static_cast<int>(c.fill)] << ", cleared "
       << kNames[static_cast<int>(c.clear)];
}

class SheetOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Cells written in one order and cleared in another, with rewrites of cells already stored and
// removals of cells never stored in between; the store agrees with the map at every stage.
TEST_P(SheetOrderTest, AgreesWithAnOrderedMap) {
  const auto [fill, clear] = GetParam();
  std::mt19937 random(7);
  Sheet sheet(1, "S");
  Model model;
  constexpr int kRows = 5000;
  for (int col : {0, 2}) {
    for (int row : Rows(fill, kRows, random)) {
      const double v = row * 10 + col;
      sheet.Ensure(row, col).value = Value::Number(v);
      model[{col, row}] = v;
    }
  }
  ExpectSame(sheet, model, random);
  for (int n = 0; n < 300; ++n) {  // rewrites land on the cells that are there
    const int row = static_cast<int>(random() % kRows);
    sheet.Ensure(row, 2).value = Value::Number(-row);
    model[{2, row}] = -row;
    sheet.Erase(row, 1);  // never stored
  }
  ExpectSame(sheet, model, random);
  int step = 0;
  for (int row : Rows(clear, kRows, random)) {
    if (row % 3 == 0) continue;  // every third row stays
    sheet.Erase(row, 0);
    sheet.Erase(row, 2);
    model.erase({0, row});
    model.erase({2, row});
    if (++step % 1100 == 0) ExpectSame(sheet, model, random);
  }
  ExpectSame(sheet, model, random);
  for (int row : Rows(fill, kRows, random)) {  // and filled again around what stayed
    sheet.Ensure(row, 0).value = Value::Number(row + 0.5);
    model[{0, row}] = row + 0.5;
  }
  ExpectSame(sheet, model, random);
}

INSTANTIATE_TEST_SUITE_P(Orders, SheetOrderTest,
                         ::testing::Values(OrderCase{Order::kTopDown, Order::kTopDown},
                                           OrderCase{Order::kBottomUp, Order::kTopDown},
                                           OrderCase{Order::kTopDown, Order::kBottomUp},
                                           OrderCase{Order::kRandom, Order::kRandom},
                                           OrderCase{Order::kFromTheMiddle, Order::kRandom},
                                           OrderCase{Order::kRandom, Order::kFromTheMiddle},
                                           OrderCase{Order::kEvenThenOdd, Order::kEvenThenOdd}));

TEST(SheetTest, EmptySheetAndCellsOffTheStore) {
  Sheet sheet(1, "S");
  EXPECT_EQ(sheet.LastRow(), -1);
  EXPECT_EQ(sheet.LastColumn(), -1);
  EXPECT_EQ(sheet.Find(0, 0), nullptr);
  EXPECT_EQ(sheet.Find(0, -1), nullptr);
  sheet.Erase(3, 5);
  sheet.Ensure(kMaxRows - 1, 4).value = Value::Number(1);
  sheet.Erase(kMaxRows - 1, 4);
  EXPECT_EQ(sheet.LastRow(), -1);  // a column whose cells are all gone holds none
  EXPECT_EQ(sheet.LastColumn(), -1);
  EXPECT_EQ(sheet.Find(kMaxRows - 1, 4), nullptr);
}

}  // namespace
}  // namespace office::excel
