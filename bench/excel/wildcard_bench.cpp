// Wildcard matching: SEARCH of a pattern with stars over a long text that holds no match, and
// COUNTIF, MATCH, VLOOKUP and HLOOKUP with one wildcard pattern over a long column (or row) of
// texts, which the lookups should read at the speed COUNTIF does.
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
// As many columns as a row holds, for the row lookup.
constexpr int kColumns = 16384;

std::string StockText(int i, int count) {
  return "item " + std::to_string(i * 7919 % count) + " of the stock list";
}

// A column of texts in A (or a row of them in row 2), with `formula` in B1 calculated in each
// round. The lookups' pattern matches no text, so that they read every cell, as COUNTIF does.
void CalculateOverTexts(benchmark::State& state, const std::string& formula, bool in_a_row) {
  auto wb = EmptyBook();
  const int count = in_a_row ? kColumns : kRows;
  for (int i = 0; i < count; ++i) {
    const office::excel::CellAddress at =
        in_a_row ? office::excel::CellAddress{1, i} : office::excel::CellAddress{i, 0};
    wb->book.SetValue(wb->sheet, at, office::excel::Value::Text(StockText(i, count)));
  }
  wb->book.SetFormula(wb->sheet, {0, 1}, formula);
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {0, 1}));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

const std::string kColumn = "A1:A" + std::to_string(kRows);
const std::string kRow = "A2:XFD2";
const std::string kPattern = "\"*7?1*stocks*\"";

void BM_CountIfWildcardOverLongColumn(benchmark::State& state) {
  CalculateOverTexts(state, "=COUNTIF(" + kColumn + "," + kPattern + ")", false);
}
BENCHMARK(BM_CountIfWildcardOverLongColumn)->Unit(benchmark::kMillisecond);

void BM_MatchWildcardOverLongColumn(benchmark::State& state) {
  CalculateOverTexts(state, "=MATCH(" + kPattern + "," + kColumn + ",0)", false);
}
BENCHMARK(BM_MatchWildcardOverLongColumn)->Unit(benchmark::kMillisecond);

void BM_VLookupWildcardOverLongColumn(benchmark::State& state) {
  CalculateOverTexts(state, "=VLOOKUP(" + kPattern + "," + kColumn + ",1,FALSE)", false);
}
BENCHMARK(BM_VLookupWildcardOverLongColumn)->Unit(benchmark::kMillisecond);

void BM_CountIfWildcardOverLongRow(benchmark::State& state) {
  CalculateOverTexts(state, "=COUNTIF(" + kRow + "," + kPattern + ")", true);
}
BENCHMARK(BM_CountIfWildcardOverLongRow)->Unit(benchmark::kMillisecond);

void BM_HLookupWildcardOverLongRow(benchmark::State& state) {
  CalculateOverTexts(state, "=HLOOKUP(" + kPattern + "," + kRow + ",1,FALSE)", true);
}
BENCHMARK(BM_HLookupWildcardOverLongRow)->Unit(benchmark::kMillisecond);

}  // namespace
