// Formulas that score one answer each, as an exam analyzer's rows do: 1,000 rows of 25 questions,
// each comparing the row's answer character with its key's (looked up by the row's version) and
// giving the question's points.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_book.h"
#include "office/excel/calc/book.h"

namespace {

constexpr int kRows = 1000;
constexpr int kQuestions = 25;

std::unique_ptr<bench_files::BenchBook> Build() {
  auto wb = bench_files::EmptyBook();
  auto& book = wb->book;
  const office::excel::SheetId s = wb->sheet;
  for (int k = 0; k < 4; ++k) {
    std::string key;
    for (int q = 0; q < kQuestions; ++q) key += static_cast<char>('1' + (k + q) % 5);
    book.SetValue(s, {k, 11}, office::excel::Value::Text(key));
  }
  for (int q = 0; q < kQuestions; ++q)
    book.SetValue(s, {4, 12 + q}, office::excel::Value::Number(1));
  for (int r = 10; r < 10 + kRows; ++r) {
    const std::string row = std::to_string(r + 1);
    book.SetValue(s, {r, 1}, office::excel::Value::Number(1 + r % 4));
    std::string answers;
    for (int q = 0; q < kQuestions; ++q) answers += static_cast<char>('1' + (r * 7 + q) % 5);
    book.SetValue(s, {r, 11}, office::excel::Value::Text(answers));
    const std::string key_answer = "MID(INDEX($L$1:$L$4,$B" + row + "),COLUMN()-12,1)";
    for (int q = 0; q < kQuestions; ++q)
      book.SetFormula(s, {r, 12 + q},
                      "=IF($B" + row + "=0,\"\",IF(AND(TRIM(" + key_answer + ")<>\"\",MID($L" +
                          row + ",COLUMN()-12,1)=" + key_answer + "),M$5,0))");
  }
  return wb;
}

void BM_AnswerScoringFormulas(benchmark::State& state) {
  auto wb = Build();
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, {10, 12}));
  }
  state.SetItemsProcessed(state.iterations() * kRows * kQuestions);
}
BENCHMARK(BM_AnswerScoringFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
