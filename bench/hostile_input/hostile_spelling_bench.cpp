// Workbooks and downloads spelled to cost the engines: a sheet part declaring 100,000 namespace
// prefixes (opened, and opened and saved), a sheet of a million cells spelled with a prefix against
// the same sheet spelled without one, and text downloads holding one field of megabytes of "/" or
// of doubled quotes. Each grows with the file, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "office/common/zip_package.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/files/text_reader.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "peak_memory.h"
#include "platform/error.h"

namespace {

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package of one sheet whose part is `sheet`.
std::string OneSheet(const std::string& sheet) {
  const office::ZipParts parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           std::string(kRel) + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" + kRel +
                              "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           std::string(kRel) + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  return office::WriteZip(parts, office::err::kExcelFailure);
}

// Rows of ten numbers, `cells` in all, their elements under `prefix` ("x:" or "").
std::string Rows(int cells, const std::string& prefix) {
  std::string rows;
  const std::string row = "<" + prefix + "row", c = "<" + prefix + "c><" + prefix + "v>",
                    c_end = "</" + prefix + "v></" + prefix + "c>",
                    row_end = "</" + prefix + "row>";
  for (int k = 0; k < cells; ++k) {
    if (k % 10 == 0) rows += row + " r=\"" + std::to_string(k / 10 + 1) + "\">";
    rows += c + std::to_string(k) + c_end;
    if (k % 10 == 9) rows += row_end;
  }
  if (cells % 10 != 0) rows += row_end;
  return rows;
}

// A sheet of `cells` numbers whose root declares `declarations` prefixes of namespaces of their
// own besides the main one under "x", the rows and cells spelled with "x".
std::string ManyDeclarations(int cells, int declarations) {
  std::string root = "<x:worksheet xmlns:x=\"" + std::string(kMain) + "\"";
  for (int k = 0; k < declarations; ++k)
    root += " xmlns:p" + std::to_string(k) + "=\"urn:p" + std::to_string(k) + "\"";
  return OneSheet(root + "><x:sheetData>" + Rows(cells, "x:") + "</x:sheetData></x:worksheet>");
}

void Open(benchmark::State& state, const std::string& package, bool save) {
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    office::excel::CalcEngine engine;
    office::excel::WorkbookContent content = office::excel::ReadXlsx(package, engine);
    if (save) benchmark::DoNotOptimize(office::excel::WriteXlsx(content).size());
  }
  hostile_input::ReportPeak(state, before);
}

// 200,000 cells (open) or 20,000 (open and save) under 50,000 or 100,000 declarations: the time
// grows about as the declarations do, not as their square.
void BM_OpenSheetOfManyDeclarations(benchmark::State& state) {
  Open(state, ManyDeclarations(200'000, static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_OpenSheetOfManyDeclarations)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_OpenAndSaveSheetOfManyDeclarations(benchmark::State& state) {
  Open(state, ManyDeclarations(20'000, static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_OpenAndSaveSheetOfManyDeclarations)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// A million cells, spelled without a prefix (0) or with one for the whole part (1).
void BM_OpenMillionCells(benchmark::State& state) {
  const bool prefixed = state.range(0) == 1;
  state.SetLabel(prefixed ? "x: prefix" : "no prefix");
  static const std::string plain =
      OneSheet("<worksheet xmlns=\"" + std::string(kMain) + "\"><sheetData>" + Rows(1'000'000, "") +
               "</sheetData></worksheet>");
  static const std::string spelled =
      OneSheet("<x:worksheet xmlns:x=\"" + std::string(kMain) + "\"><x:sheetData>" +
               Rows(1'000'000, "x:") + "</x:sheetData></x:worksheet>");
  Open(state, prefixed ? spelled : plain, false);
}
BENCHMARK(BM_OpenMillionCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A CSV download of one line: a field of 10 MB of "/" (0) or one of 20 MB of doubled quotes (1).
void BM_ReadDownloadWithHugeField(benchmark::State& state) {
  const bool quotes = state.range(0) == 1;
  state.SetLabel(quotes ? "20 MB of doubled quotes" : "10 MB of /");
  const std::string text = quotes ? "\"" + std::string(std::size_t{20} << 20, '"') + "\",1\n"
                                  : std::string(std::size_t{10} << 20, '/') + ",1\n";
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    office::excel::CalcEngine engine;
    office::excel::WorkbookContent content = office::excel::ReadTextWorkbook(
        office::excel::DecodeTextFile(text), office::excel::TextLayout{','}, "download", engine);
    benchmark::DoNotOptimize(content.book.get());
  }
  hostile_input::ReportPeak(state, before);
}
BENCHMARK(BM_ReadDownloadWithHugeField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
