// Recalculation of a workbook of 100,000 formula cells: 20,000 rows of five formulas each, a
// random draw in column A and four formulas reading it (arithmetic, a running total chained down
// the whole column, a SUM over the row, and IF with ROUND, LEN and a VLOOKUP into a small table);
// and the same workbook opened from a package that stores no results, as scripts write them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "office/excel/calc/book.h"
#include "office/excel/files/xlsx_reader.h"
#include "scaled_workbook.h"

namespace {

constexpr int kRows = 20000;
using bench_files::kFormulaColumns;
using bench_files::RowFormula;

struct Workbook {
  office::excel::CalcEngine engine;
  office::excel::Book book{engine};
  office::excel::SheetId sheet = 0;
};

std::unique_ptr<Workbook> Build() {
  auto wb = std::make_unique<Workbook>();
  wb->engine.Random().Seed(1);
  wb->engine.SetCalculation(office::excel::CalculationMode::kManual);
  wb->sheet = wb->book.AddSheet("Sheet1");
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
  }
}
BENCHMARK(BM_CalculateAfterOneChange)->Unit(benchmark::kMicrosecond);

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
