// Numbers as text and decimal digits: saving and opening a workbook of 100,000 cells (the number
// text of every value, then the deflated package), recalculating formulas that round, and the
// value text of numbers (Range.Text, "&", formulas written back).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"
#include "office/excel/calc/value.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"

namespace {

using office::excel::Value;

constexpr int kRows = 20000;

// The numbers a sheet holds: decimals as typed and results of arithmetic on them.
double TypedNumber(int r) {
  return (r % 1000) / 8.0 + r;
}
double ComputedNumber(int r) {
  return TypedNumber(r) * 1.07 / 3;
}

// A calculated workbook of 100,000 cells in 20,000 rows: a typed number, a computed one, a
// formula reading both, a label and a formula summing the row.
struct Content {
  office::excel::CalcEngine engine;
  office::excel::WorkbookContent content{engine};
};

std::unique_ptr<Content> Build() {
  auto c = std::make_unique<Content>();
  office::excel::Book& book = *c->content.book;
  const office::excel::SheetId s = book.AddSheet("Sheet1");
  for (int r = 0; r < kRows; ++r) {
    const std::string row = std::to_string(r + 1);
    book.SetValue(s, {r, 0}, Value::Number(TypedNumber(r)));
    book.SetValue(s, {r, 1}, Value::Number(ComputedNumber(r)));
    book.SetFormula(s, {r, 2}, "=A" + row + "/B" + row);
    book.SetValue(s, {r, 3}, Value::Text("item " + std::to_string(r % 500)));
    book.SetFormula(s, {r, 4}, "=SUM(A" + row + ":C" + row + ")");
  }
  book.Calculate();
  return c;
}

void BM_Save100kCells(benchmark::State& state) {
  auto c = Build();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string package = office::excel::WriteXlsx(c->content);
    bytes = package.size();
    benchmark::DoNotOptimize(package.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kRows * 5);
}
BENCHMARK(BM_Save100kCells)->Unit(benchmark::kMillisecond);

// The compression alone: the parts of that workbook's package deflated into a ZIP archive.
void BM_Zip100kCellPackage(benchmark::State& state) {
  const office::ZipParts parts = office::ReadZip(office::excel::WriteXlsx(Build()->content), 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string package = office::WriteZip(parts, 1);
    bytes = package.size();
    benchmark::DoNotOptimize(package.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Zip100kCellPackage)->Unit(benchmark::kMillisecond);

void BM_Open100kCells(benchmark::State& state) {
  const std::string package = office::excel::WriteXlsx(Build()->content);
  for (auto _ : state) {
    office::excel::CalcEngine engine;
    office::excel::WorkbookContent content = office::excel::ReadXlsx(package, engine);
    benchmark::DoNotOptimize(content.book.get());
  }
  state.SetItemsProcessed(state.iterations() * kRows * 5);
}
BENCHMARK(BM_Open100kCells)->Unit(benchmark::kMillisecond);

// A full recalculation of 100,000 formulas of the ROUND family over computed numbers.
void BM_CalculateFull100kRoundings(benchmark::State& state) {
  office::excel::CalcEngine engine;
  office::excel::Book book(engine);
  engine.SetCalculation(office::excel::CalculationMode::kManual);
  const office::excel::SheetId s = book.AddSheet("Sheet1");
  for (int r = 0; r < kRows; ++r) {
    const std::string a = "A" + std::to_string(r + 1);
    book.SetValue(s, {r, 0}, Value::Number(ComputedNumber(r)));
    book.SetFormula(s, {r, 1}, "=ROUND(" + a + ",2)");
    book.SetFormula(s, {r, 2}, "=ROUND(" + a + "*1.19,-1)");
    book.SetFormula(s, {r, 3}, "=ROUNDUP(" + a + "/7,3)");
    book.SetFormula(s, {r, 4}, "=ROUNDDOWN(" + a + ",0)");
    book.SetFormula(s, {r, 5}, "=ROUND(" + a + "*" + a + ",4)");
  }
  for (auto _ : state) {
    book.CalculateFull();
    benchmark::DoNotOptimize(book.GetValue(s, {kRows - 1, 5}));
  }
  state.SetItemsProcessed(state.iterations() * kRows * 5);
}
BENCHMARK(BM_CalculateFull100kRoundings)->Unit(benchmark::kMillisecond);

// The value text of 100,000 numbers, half typed and half computed.
void BM_NumberToText100k(benchmark::State& state) {
  std::vector<double> numbers;
  for (int r = 0; r < kRows * 5 / 2; ++r) {
    numbers.push_back(TypedNumber(r));
    numbers.push_back(ComputedNumber(r));
  }
  for (auto _ : state) {
    std::size_t length = 0;
    for (double n : numbers) length += office::excel::NumberToText(n).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(numbers.size()));
}
BENCHMARK(BM_NumberToText100k)->Unit(benchmark::kMillisecond);

}  // namespace
