// Recalculation of a workbook of 100,000 formula cells: 20,000 rows of five formulas each, a
// random draw in column A and four formulas reading it (arithmetic, a running total chained down
// the whole column, a SUM over the row, and IF with ROUND, LEN and a VLOOKUP into a small table);
// and the same workbook opened from a package that stores no results, as scripts write them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"
#include "office/excel/files/xlsx_reader.h"

namespace {

constexpr int kRows = 20000;
constexpr int kFormulaColumns = 5;

// The formula of a row (0-based) and column (0 to 4), without "=".
std::string RowFormula(int r, int col) {
  const std::string row = std::to_string(r + 1);
  switch (col) {
    case 0:
      return "RAND()";
    case 1:
      return "A" + row + "*2+1";
    case 2:
      return r == 0 ? "B1" : "C" + std::to_string(r) + "+B" + row;
    case 3:
      return "SUM(A" + row + ":C" + row + ")";
    default:
      return "IF(B" + row + ">2,ROUND(B" + row + ",2),LEN(VLOOKUP(A" + row + ",$J$1:$K$10,2)))";
  }
}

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

// The same workbook as an .xlsx package whose formulas carry no stored result.
std::string UncalculatedPackage() {
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const char* columns[] = {"A", "B", "C", "D", "E"};
  std::string data;
  for (int r = 0; r < kRows; ++r) {
    const std::string row = std::to_string(r + 1);
    data += "<row r=\"" + row + "\">";
    for (int col = 0; col < kFormulaColumns; ++col)
      data +=
          std::string("<c r=\"") + columns[col] + row + "\"><f>" + RowFormula(r, col) + "</f></c>";
    if (r < 10) {
      data += "<c r=\"J" + row + "\"><v>" + std::to_string(r / 10.0) + "</v></c>";
      data += "<c r=\"K" + row + "\" t=\"inlineStr\"><is><t>band " + std::to_string(r) +
              "</t></is></c>";
    }
    data += "</row>";
  }
  return office::WriteZip(
      {{"[Content_Types].xml",
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
       {"_rels/.rels", rels + R"(<Relationship Id="rId1" Type=")" + type +
                           R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
       {"xl/workbook.xml",
        "<workbook" + ns +
            R"(><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        rels + R"(<Relationship Id="rId1" Type=")" + type +
            R"(worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns + "><sheetData>" + data + "</sheetData></worksheet>"}},
      1004);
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
  const std::string bytes = UncalculatedPackage();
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
