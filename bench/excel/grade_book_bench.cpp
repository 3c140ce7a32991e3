// Opening a grade book and its first calculation: a row per student of five scores and seven
// formulas that call functions with references to the row (SUM, AVERAGE, MAX and MIN, COUNTIF,
// COUNT, ROUND of the average, a VLOOKUP of the letter grade in a small table), stored without
// results, as scripts write them, so that the calculation after the open computes every formula.
#include <benchmark/benchmark.h>

#include <string>

#include "office/excel/calc/book.h"
#include "office/excel/files/xlsx_reader.h"
#include "scaled_workbook.h"

namespace {

constexpr int kScores = 5;
constexpr int kFormulas = 7;
// The letter grade from each lowest average.
constexpr const char* kBands[][2] = {
    {"0", "F"}, {"60", "D"}, {"70", "C"}, {"80", "B"}, {"90", "A"}};

// The score of a student (0-based) in a test (0 to 4): from 35 to 99.
int Score(int student, int test) {
  return 35 + (student * 7 + test * 13) % 65;
}

// Row r (1-based) of a student's cells: name, scores in B:F, formulas in G:M, and in the first
// rows the grade table in O1:P5.
std::string StudentRow(int r) {
  const std::string n = std::to_string(r);
  const std::string scores = "B" + n + ":F" + n;
  std::string row = "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Student " + n +
                    "</t></is></c>";
  for (int t = 0; t < kScores; ++t)
    row += "<c r=\"" + std::string(1, static_cast<char>('B' + t)) + n + "\"><v>" +
           std::to_string(Score(r - 1, t)) + "</v></c>";
  const std::string formulas[kFormulas] = {
      "SUM(" + scores + ")",
      "AVERAGE(" + scores + ")",
      "MAX(" + scores + ")-MIN(" + scores + ")",
      "COUNTIF(" + scores + ",\"&gt;=60\")",
      "ROUND(H" + n + ",1)",
      "VLOOKUP(H" + n + ",$O$1:$P$5,2,TRUE)",
      "IF(AND(COUNT(" + scores + ")=5,H" + n + "&gt;=60),\"pass\",\"fail\")",
  };
  for (int f = 0; f < kFormulas; ++f)
    row += "<c r=\"" + std::string(1, static_cast<char>('G' + f)) + n + "\"><f>" + formulas[f] +
           "</f></c>";
  if (r <= 5)
    row += "<c r=\"O" + n + "\"><v>" + kBands[r - 1][0] + "</v></c><c r=\"P" + n +
           "\" t=\"inlineStr\"><is><t>" + kBands[r - 1][1] + "</t></is></c>";
  return row + "</row>";
}

std::string GradeBook(int students) {
  std::string data;
  data.reserve(static_cast<std::size_t>(students) * 700);
  for (int r = 1; r <= students; ++r) data += StudentRow(r);
  return bench_files::OneSheetWorkbook(data);
}

// Opening the book and calculating every formula, as an open in automatic calculation does.
void BM_OpenGradeBook(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const std::string bytes = GradeBook(students);
  const int last = students - 1;
  double expected = 0;
  for (int t = 0; t < kScores; ++t) expected += Score(last, t);
  for (auto _ : state) {
    office::excel::CalcEngine engine;
    office::excel::WorkbookContent content = office::excel::ReadXlsx(bytes, engine);
    office::excel::Book& book = *content.book;
    book.Calculate();
    const office::excel::SheetId sheet = book.SheetAt(0).Id();
    const office::excel::Value total = book.GetValue(sheet, {last, 6});
    if (!total.IsNumber() || total.number() != expected ||
        !book.GetValue(sheet, {last, 11}).IsText())
      state.SkipWithError("the grade book was not calculated");
  }
  state.SetItemsProcessed(state.iterations() * students * kFormulas);
}
BENCHMARK(BM_OpenGradeBook)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
