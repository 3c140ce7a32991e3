// Formulas that evaluate whole columns element by element, as an item analysis does: for each of
// 4 keys, 30 questions and 5 choices, SUMPRODUCT of a key comparison with a comparison of one
// character cut from each of 1,000 answer texts; and for each key and question, a key comparison
// times a score comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_book.h"
#include "office/excel/calc/book.h"

namespace {

constexpr int kRows = 1000;
constexpr int kQuestions = 30;
constexpr int kKeys = 4;

std::unique_ptr<bench_files::BenchBook> Build() {
  auto wb = bench_files::EmptyBook();
  auto& book = wb->book;
  const office::excel::SheetId s = wb->sheet;
  for (int r = 0; r < kRows; ++r) {
    book.SetValue(s, {r, 0}, office::excel::Value::Number(1 + r % 4));
    std::string answers;
    for (int q = 0; q < kQuestions; ++q) answers += static_cast<char>('1' + (r * 7 + q * 3) % 5);
    book.SetValue(s, {r, 1}, office::excel::Value::Text(answers));
    book.SetValue(s, {r, 2}, office::excel::Value::Number((r * 13) % 2));
  }
  const std::string keys = "$A$1:$A$" + std::to_string(kRows);
  const std::string answers = "$B$1:$B$" + std::to_string(kRows);
  const std::string scores = "$C$1:$C$" + std::to_string(kRows);
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = std::to_string(k + 1);
    for (int q = 0; q < kQuestions; ++q) {
      for (int c = 0; c < 5; ++c)
        book.SetFormula(s, {6 * k + c, 5 + q},
                        "=SUMPRODUCT((" + keys + "=" + key + ")*(MID(" + answers +
                            ",COLUMN()-5,1)=\"" + std::to_string(c + 1) + "\"))/" +
                            std::to_string(kRows));
      book.SetFormula(s, {6 * k + 5, 5 + q},
                      "=SUMPRODUCT((" + keys + "=" + key + ")*(" + scores + "=1))");
    }
  }
  return wb;
}

void BM_ItemAnalysisSumProducts(benchmark::State& state) {
  auto wb = Build();
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {0, 5}));
  }
  state.SetItemsProcessed(state.iterations() * kKeys * kQuestions * 6 * kRows);
}
BENCHMARK(BM_ItemAnalysisSumProducts)->Unit(benchmark::kMillisecond);

}  // namespace
