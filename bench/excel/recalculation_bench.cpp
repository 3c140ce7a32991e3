// Recalculation of a workbook of 100,000 formula cells: 20,000 rows of five formulas each, a
// random draw in column A and four formulas reading it (arithmetic, a running total chained down
// the whole column, a SUM over the row, and IF with ROUND, LEN and a VLOOKUP into a small table);
// the same workbook opened from a package that stores no results, as scripts write them; and the
// cell store under edits out of row order: 200,000 cells of a column cleared top to bottom,
// written bottom to top, and read from a file whose rows are stored bottom to top.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_book.h"
#include "office/excel/calc/book.h"
#include "office/excel/files/xlsx_reader.h"
#include "scaled_workbook.h"

namespace {

constexpr int kRows = 20000;
using bench_files::kFormulaColumns;
using bench_files::RowFormula;

using bench_files::EmptyBook;

std::unique_ptr<bench_files::BenchBook> Build() {
  auto wb = EmptyBook();
  wb->engine.Random().Seed(1);
  auto& book = wb->book;
  office::excel::SheetId s = wb->sheet;
  for (int k = 0; k < 10; ++k) {
    book.SetValue(s, {k, 9}, office::excel::Value::Number(k / 10.0));
    book.SetValue(s, {k, 10}, office::excel::Value::Text("band " + std::to_string(k)));
  }
  for (int r = 0; r < kRows; ++r)
    for (int col = 0; col < kFormulaColumns; ++col)
      book.SetFormula(s, {r, col}, "=" + RowFormula(r, col));
  return wb;
}

// Calculate after the random draws changed: every formula depends on them.
void BM_Calculate100kFormulas(benchmark::State& state) {
  auto wb = Build();
  wb->book.Calculate();
  for (auto _ : state) {
    wb->book.Calculate();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {kRows - 1, 2}));
  }
  state.SetItemsProcessed(state.iterations() * kRows * 5);
}
BENCHMARK(BM_Calculate100kFormulas)->Unit(benchmark::kMillisecond);

// A full recalculation (every formula marked dirty first).
void BM_CalculateFull100kFormulas(benchmark::State& state) {
  auto wb = Build();
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {kRows - 1, 2}));
  }
  state.SetItemsProcessed(state.iterations() * kRows * 5);
}
BENCHMARK(BM_CalculateFull100kFormulas)->Unit(benchmark::kMillisecond);

// Changing one constant the table reads: only its dependents are recalculated.
void BM_CalculateAfterOneChange(benchmark::State& state) {
  auto wb = Build();
  for (int r = 0; r < kRows; ++r)  // no volatile cells: constants in column A
    wb->book.SetValue(wb->sheet, {r, 0}, office::excel::Value::Number(r % 10 / 10.0));
  wb->book.Calculate();
  double x = 0;
  for (auto _ : state) {
    x += 1;
    wb->book.SetValue(wb->sheet, {kRows - 1, 0}, office::excel::Value::Number(x));
    wb->book.Calculate();
    // Reading a result makes a calculation that waits for a read happen inside the timing.
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {kRows - 1, 2}));
  }
}
BENCHMARK(BM_CalculateAfterOneChange)->Unit(benchmark::kMicrosecond);

constexpr int kColumnCells = 200000;

// Clearing A1:A200000 cell by cell from the top, as a range's ClearContents walks it.
void BM_ClearColumnTopDown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto wb = EmptyBook();
    for (int r = 0; r < kColumnCells; ++r)
      wb->book.SetValue(wb->sheet, {r, 0}, office::excel::Value::Number(r));
    state.ResumeTiming();
    for (int r = 0; r < kColumnCells; ++r) wb->book.ClearContents(wb->sheet, {r, 0});
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {kColumnCells - 1, 0}));
  }
  state.SetItemsProcessed(state.iterations() * kColumnCells);
}
BENCHMARK(BM_ClearColumnTopDown)->Unit(benchmark::kMillisecond);

// Writing 200,000 values into column A from the bottom up.
void BM_WriteColumnBottomUp(benchmark::State& state) {
  for (auto _ : state) {
    auto wb = EmptyBook();
    for (int r = kColumnCells - 1; r >= 0; --r)
      wb->book.SetValue(wb->sheet, {r, 0}, office::excel::Value::Number(r));
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {0, 0}));
  }
  state.SetItemsProcessed(state.iterations() * kColumnCells);
}
BENCHMARK(BM_WriteColumnBottomUp)->Unit(benchmark::kMillisecond);

// Opening a package whose sheet stores 200,000 rows of two cells from the last row to the first.
void BM_OpenRowsStoredBottomUp(benchmark::State& state) {
  std::string data;
  for (int r = kColumnCells; r >= 1; --r) {
    const std::string row = std::to_string(r);
    data += "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + row + "</v></c><c r=\"B" + row +
            "\"><v>1.5</v></c></row>";
  }
  const std::string package = bench_files::OneSheetWorkbook(data);
  office::excel::CalcEngine engine;
  for (auto _ : state) {
    office::excel::WorkbookContent content = office::excel::ReadXlsx(package, engine);
    benchmark::DoNotOptimize(content.book->SheetCount());
  }
  state.SetItemsProcessed(state.iterations() * kColumnCells * 2);
}
BENCHMARK(BM_OpenRowsStoredBottomUp)->Unit(benchmark::kMillisecond);

// Entering the 100,000 formulas (parsing and dependency registration).
void BM_Enter100kFormulas(benchmark::State& state) {
  for (auto _ : state) {
    auto wb = Build();
    benchmark::DoNotOptimize(wb.get());
  }
}
BENCHMARK(BM_Enter100kFormulas)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the workbook stored without results (reading the package and parsing the formulas)
// and calculating every formula, as an open in automatic calculation does.
void BM_OpenUncalculated100kFormulas(benchmark::State& state) {
  const std::string bytes = bench_files::UncalculatedWorkbook(kRows);
  for (auto _ : state) {
    office::excel::CalcEngine engine;
    engine.Random().Seed(1);
    office::excel::WorkbookContent content = office::excel::ReadXlsx(bytes, engine);
    office::excel::Book& book = *content.book;
    const office::excel::SheetId sheet = book.SheetAt(0).Id();
    book.Calculate();
    if (!book.GetValue(sheet, {kRows - 1, 2}).IsNumber() || book.DirtyFormulaCount() != 0)
      state.SkipWithError("the workbook was not calculated");
  }
  state.SetItemsProcessed(state.iterations() * kRows * kFormulaColumns);
}
BENCHMARK(BM_OpenUncalculated100kFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
