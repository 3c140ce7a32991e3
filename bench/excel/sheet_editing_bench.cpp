// Editing sheets through the object model as the course side does: a student block of 100
// columns (a number, formulas reading their row, names over its columns, totals below) grown by
// 1,000 row inserts at its second row, each filled down from the row above, then calculated; a
// small block grown one inserted row at a time while the book holds many formulas elsewhere; and
// a 1,000-row roster calculated 1,000 times, each time after one changed score.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"

namespace {

using office::excel::Application;
using office::excel::Value;

constexpr int kBlockColumns = 100;
constexpr int kInserts = 1000;
constexpr int kRosterRows = 1000;
constexpr int kScores = 8;

std::string Letters(int column) {
  return office::excel::ColumnLetters(column);
}

// The block in rows 8 and 9: column A a number, every other column a formula on the cell to its
// left and $A$8; a name over each tenth column; a total under each column in row 10.
void BuildBlock(Application& xl) {
  office::excel::Workbook wb = xl.Workbooks().Add();
  xl.Calculation(-4135);
  for (int r = 8; r <= 9; ++r) {
    const std::string row = std::to_string(r);
    xl.Range("A" + row).Value(Value::Number(r));
    for (int c = 1; c < kBlockColumns; ++c)
      xl.Range(Letters(c) + row).Formula("=" + Letters(c - 1) + row + "+$A$8");
  }
  for (int c = 0; c < kBlockColumns; ++c) {
    const std::string column = Letters(c);
    xl.Range(column + "10").Formula("=SUM(" + column + "8:" + column + "9)");
    if (c % 10 == 0) wb.Names().Add("col_" + column, "=Sheet1!$" + column + "$8:$" + column + "$9");
  }
  xl.Calculate();
}

void BM_InsertRowsWithFillDown(benchmark::State& state) {
  std::unique_ptr<Application> app;
  for (auto _ : state) {
    state.PauseTiming();
    app = std::make_unique<Application>();
    Application& xl = *app;
    BuildBlock(xl);
    state.ResumeTiming();
    for (int i = 0; i < kInserts; ++i) {
      xl.Rows("9:9").Select();
      xl.Selection().Insert(-4121);
      xl.Selection().FillDown();
    }
    xl.Calculate();
    benchmark::DoNotOptimize(xl.Range("col_A").Count());
  }
  state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertRowsWithFillDown)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kBesideRows = 2000;
constexpr int kOtherSheetRows = 3000;

// Sheet1 A1:C12 the block: a number, its double and a running total, with totals in row 14;
// beside it (F:H) and on a second sheet, rows of formulas reading their own rows: 10,000 formulas
// that no insert into the block moves or reads.
void BuildBusyBook(Application& xl) {
  office::excel::Workbook wb = xl.Workbooks().Add();
  office::excel::Worksheet block = xl.ActiveSheet();
  for (int r = 1; r <= 12; ++r) {
    const std::string row = std::to_string(r);
    block.Cells(r, 1).Value(Value::Number(r));
    block.Cells(r, 2).Formula("=A" + row + "*2");
    block.Cells(r, 3).Formula("=SUM($B$1:B" + row + ")");
  }
  for (const char* column : {"A", "B", "C"})
    xl.Range(std::string(column) + "14")
        .Formula("=SUM(" + std::string(column) + "1:" + column + "12)");
  for (int r = 1; r <= kBesideRows; ++r) {
    const std::string row = std::to_string(r);
    block.Cells(r, 6).Value(Value::Number(r % 37));
    block.Cells(r, 7).Formula("=F" + row + "*2+$F$1");
    block.Cells(r, 8).Formula("=G" + row + "+F" + row);
  }
  office::excel::Worksheet other = wb.Worksheets().Add();
  for (int r = 1; r <= kOtherSheetRows; ++r) {
    const std::string row = std::to_string(r);
    other.Cells(r, 1).Value(Value::Number(r % 41));
    other.Cells(r, 2).Formula("=A" + row + "*3+$A$1");
    other.Cells(r, 3).Formula("=B" + row + "-A" + row);
  }
  block.Activate();
}

void BM_InsertRowsIntoSmallBlock(benchmark::State& state) {
  const int inserts = static_cast<int>(state.range(0));
  std::unique_ptr<Application> app;
  for (auto _ : state) {
    state.PauseTiming();
    app = std::make_unique<Application>();
    Application& xl = *app;
    BuildBusyBook(xl);
    office::excel::Worksheet block = xl.ActiveSheet();
    state.ResumeTiming();
    for (int i = 0; i < inserts; ++i) block.Range("A5:C5").Insert(-4121);
    benchmark::DoNotOptimize(block.Cells(14 + inserts, 3).Value());
  }
  state.SetComplexityN(inserts);
  state.SetItemsProcessed(state.iterations() * inserts);
}
BENCHMARK(BM_InsertRowsIntoSmallBlock)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// Row 1 the maximum points, rows 2 to 1,001 the students: a name, eight scores, their total, the
// total as a share of the maximum and a letter grade looked up in a five-row table; under them
// the average of every score column and of the totals.
void BuildRoster(Application& xl) {
  xl.Workbooks().Add();
  xl.Calculation(-4135);
  office::excel::Worksheet sheet = xl.ActiveSheet();
  const std::string last = std::to_string(kRosterRows + 1);
  const std::string total = Letters(kScores + 1), share = Letters(kScores + 2);
  sheet.Cells(1, kScores + 2).Value(Value::Number(kScores * 100));
  const char* grades[] = {"F", "D", "C", "B", "A"};
  for (int g = 0; g < 5; ++g) {
    sheet.Cells(g + 1, 20).Value(Value::Number(g == 0 ? 0 : 0.5 + 0.1 * g));
    sheet.Cells(g + 1, 21).Value(Value::Text(grades[g]));
  }
  for (int r = 2; r <= kRosterRows + 1; ++r) {
    const std::string row = std::to_string(r);
    sheet.Cells(r, 1).Value(Value::Text("student " + row));
    for (int c = 2; c < 2 + kScores; ++c) sheet.Cells(r, c).Value(Value::Number((r * c) % 97));
    sheet.Cells(r, kScores + 2).Formula("=SUM(B" + row + ":" + Letters(kScores) + row + ")");
    sheet.Cells(r, kScores + 3).Formula("=" + total + row + "/$" + total + "$1");
    sheet.Cells(r, kScores + 4).Formula("=VLOOKUP(" + share + row + ",$T$1:$U$5,2)");
  }
  for (int c = 2; c <= kScores + 2; ++c) {
    const std::string column = Letters(c - 1);
    sheet.Cells(kRosterRows + 3, c).Formula("=AVERAGE(" + column + "2:" + column + last + ")");
  }
  xl.Calculate();
}

void BM_RosterCalculateAfterOneChange(benchmark::State& state) {
  Application xl;
  BuildRoster(xl);
  office::excel::Worksheet sheet = xl.ActiveSheet();
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i, ++n) {
      sheet.Cells(2 + n % kRosterRows, 2 + n % kScores).Value(Value::Number(n % 101));
      xl.Calculate();
    }
    benchmark::DoNotOptimize(sheet.Cells(kRosterRows + 3, kScores + 2).Value());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RosterCalculateAfterOneChange)->Unit(benchmark::kMillisecond);

}  // namespace
