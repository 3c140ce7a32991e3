// Wildcard matching: SEARCH of a pattern with stars over a long text that holds no match, and
// COUNTIF with a wildcard criterion over a long column of texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_book.h"

namespace {

using bench_files::EmptyBook;

void BM_SearchStarsOverLongText(benchmark::State& state) {
  auto wb = EmptyBook();
  wb->book.SetFormula(wb->sheet, {0, 1}, "=SEARCH(\"*aA*aAb\",REPT(\"a\",30101))");
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {0, 1}));
  }
}
BENCHMARK(BM_SearchStarsOverLongText)->Unit(benchmark::kMillisecond);

constexpr int kRows = 100000;

void BM_CountIfWildcardOverLongColumn(benchmark::State& state) {
  auto wb = EmptyBook();
  for (int r = 0; r < kRows; ++r) {
    wb->book.SetValue(wb->sheet, {r, 0},
                      office::excel::Value::Text("item " + std::to_string(r * 7919 % kRows) +
                                                 " of the stock list"));
  }
  wb->book.SetFormula(wb->sheet, {0, 1},
                      "=COUNTIF(A1:A" + std::to_string(kRows) + ",\"*7?1*stock*\")");
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {0, 1}));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CountIfWildcardOverLongColumn)->Unit(benchmark::kMillisecond);

}  // namespace
