// The text of formulas written for a file against the text the worksheet shows: function names
// are written with the prefix their nodes carry, so a file's text costs what the shown one does
// however many functions a formula calls.
#include <benchmark/benchmark.h>

#include <string>

#include "office/excel/calc/formula.h"

namespace {

using office::excel::FunctionNames;

// A gradebook's kind of formula: many calls, older and newer functions mixed.
const office::excel::Formula& Gradebook() {
  static const office::excel::Formula formula = *office::excel::ParseFormula(
      "IFERROR(ROUND(AVERAGE(C2:K2)*0.6+MAX(L2:M2)*0.4,1),0)+IF(ISBLANK(N2),0,"
      "STDEV.S(C2:K2))+_xlfn.XLOOKUP(A2,P2:P40,Q2:Q40,\"\")&TEXTJOIN(\",\",TRUE,C2:E2)&"
      "COUNTIFS(C2:K2,\">=50\",C1:K1,\"quiz*\")&_xlfn._xlws.SORT(C2:K2)&VLOOKUP(B2,R:S,2,FALSE)",
      {});
  return formula;
}

void WriteFormulas(benchmark::State& state, FunctionNames names) {
  const office::excel::Formula& formula = Gradebook();
  std::string out;
  for (auto _ : state) {
    out.clear();
    office::excel::AppendFormulaText(out, formula, office::excel::Notation::kA1, {1, 0}, {}, names);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_FormulaTextShown(benchmark::State& state) {
  WriteFormulas(state, FunctionNames::kShown);
}
void BM_FormulaTextForAFile(benchmark::State& state) {
  WriteFormulas(state, FunctionNames::kStored);
}
BENCHMARK(BM_FormulaTextShown);
BENCHMARK(BM_FormulaTextForAFile);

}  // namespace
