// Formulas as an exam analyzer's sheets hold them, each set calculated in full.
// - Item analysis, evaluated element by element: for each of 4 keys, 30 questions and 5 choices,
//   SUMPRODUCT of a key comparison with a comparison of one character cut from each of 1,000
//   answer texts; and for each key and question, a key comparison times a score comparison.
// - Answer scoring, one value each: 1,000 rows of 25 questions, each comparing the row's answer
//   character with its key's (looked up by the row's version) and giving the question's points.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_book.h"
#include "office/excel/calc/book.h"

namespace {

// Fills a book's sheet with its formulas and their data.
using Fill = void (*)(office::excel::Book& book, office::excel::SheetId s);

// A book filled by `fill`, calculated whole once an iteration; one result is read.
void CalculateInFull(benchmark::State& state, Fill fill, office::excel::CellAddress read,
                     long long items) {
  auto wb = bench_files::EmptyBook();
  fill(wb->book, wb->sheet);
  for (auto _ : state) {
    wb->book.CalculateFull();
    benchmark::DoNotOptimize(wb->book.GetValue(wb->sheet, read));
  }
  state.SetItemsProcessed(state.iterations() * items);
}

constexpr int kItemRows = 1000;
constexpr int kItemQuestions = 30;
constexpr int kKeys = 4;

void FillItemAnalysis(office::excel::Book& book, office::excel::SheetId s) {
  for (int r = 0; r < kItemRows; ++r) {
    book.SetValue(s, {r, 0}, office::excel::Value::Number(1 + r % 4));
    std::string answers;
    for (int q = 0; q < kItemQuestions; ++q)
      answers += static_cast<char>('1' + (r * 7 + q * 3) % 5);
    book.SetValue(s, {r, 1}, office::excel::Value::Text(answers));
    book.SetValue(s, {r, 2}, office::excel::Value::Number((r * 13) % 2));
  }
  const std::string keys = "$A$1:$A$" + std::to_string(kItemRows);
  const std::string answers = "$B$1:$B$" + std::to_string(kItemRows);
  const std::string scores = "$C$1:$C$" + std::to_string(kItemRows);
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = std::to_string(k + 1);
    for (int q = 0; q < kItemQuestions; ++q) {
      for (int c = 0; c < 5; ++c)
        book.SetFormula(s, {6 * k + c, 5 + q},
                        "=SUMPRODUCT((" + keys + "=" + key + ")*(MID(" + answers +
                            ",COLUMN()-5,1)=\"" + std::to_string(c + 1) + "\"))/" +
                            std::to_string(kItemRows));
      book.SetFormula(s, {6 * k + 5, 5 + q},
                      "=SUMPRODUCT((" + keys + "=" + key + ")*(" + scores + "=1))");
    }
  }
}

void BM_ItemAnalysisSumProducts(benchmark::State& state) {
  CalculateInFull(state, FillItemAnalysis, {0, 5},
                  static_cast<long long>(kKeys) * kItemQuestions * 6 * kItemRows);
}
BENCHMARK(BM_ItemAnalysisSumProducts)->Unit(benchmark::kMillisecond);

constexpr int kScoredRows = 1000;
constexpr int kScoredQuestions = 25;

void FillAnswerScoring(office::excel::Book& book, office::excel::SheetId s) {
  for (int k = 0; k < 4; ++k) {
    std::string key;
    for (int q = 0; q < kScoredQuestions; ++q) key += static_cast<char>('1' + (k + q) % 5);
    book.SetValue(s, {k, 11}, office::excel::Value::Text(key));
  }
  for (int q = 0; q < kScoredQuestions; ++q)
    book.SetValue(s, {4, 12 + q}, office::excel::Value::Number(1));
  for (int r = 10; r < 10 + kScoredRows; ++r) {
    const std::string row = std::to_string(r + 1);
    book.SetValue(s, {r, 1}, office::excel::Value::Number(1 + r % 4));
    std::string answers;
    for (int q = 0; q < kScoredQuestions; ++q) answers += static_cast<char>('1' + (r * 7 + q) % 5);
    book.SetValue(s, {r, 11}, office::excel::Value::Text(answers));
    const std::string key_answer = "MID(INDEX($L$1:$L$4,$B" + row + "),COLUMN()-12,1)";
    for (int q = 0; q < kScoredQuestions; ++q)
      book.SetFormula(s, {r, 12 + q},
                      "=IF($B" + row + "=0,\"\",IF(AND(TRIM(" + key_answer + ")<>\"\",MID($L" +
                          row + ",COLUMN()-12,1)=" + key_answer + "),M$5,0))");
  }
}

void BM_AnswerScoringFormulas(benchmark::State& state) {
  CalculateInFull(state, FillAnswerScoring, {10, 12},
                  static_cast<long long>(kScoredRows) * kScoredQuestions);
}
BENCHMARK(BM_AnswerScoringFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
