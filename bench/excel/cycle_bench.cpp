// Scaled workbooks of 10,000, 100,000 and 1,000,000 formulas stored without results: the whole
// cycle a teacher's gradebook goes through (open, calculate every formula, save) and a pure full
// recalculation, with their growth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "office/common/zip_package.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "scaled_workbook.h"

namespace {

namespace fs = std::filesystem;

// The package of a size, written once per run into the temporary folder.
const std::string& WorkbookPath(int rows) {
  static std::map<int, std::string> paths;
  auto [it, added] = paths.try_emplace(rows);
  if (added) {
    it->second =
        (fs::temp_directory_path() / ("corvane-cycle-" + std::to_string(rows) + ".xlsx")).string();
    platform::WriteFileAtomically(it->second, bench_files::UncalculatedWorkbook(rows));
  }
  return it->second;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_OpenCalculateSave(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& path = WorkbookPath(rows);
  const std::string saved = path + ".saved.xlsx";
  for (auto _ : state) {
    office::excel::Application xl;
    office::excel::Workbook wb = xl.Workbooks().Open(path);
    wb.SaveAs(saved);
    wb.Close(false);
  }
  state.SetComplexityN(rows * bench_files::kFormulaColumns);
  state.SetItemsProcessed(state.iterations() * rows * bench_files::kFormulaColumns);
}
BENCHMARK(BM_OpenCalculateSave)->Apply(Sizes);

void BM_PureFullRecalculation(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  office::excel::Application xl;
  xl.Workbooks().Open(WorkbookPath(rows));
  for (auto _ : state) xl.CalculateFull();
  state.SetComplexityN(rows * bench_files::kFormulaColumns);
  state.SetItemsProcessed(state.iterations() * rows * bench_files::kFormulaColumns);
}
BENCHMARK(BM_PureFullRecalculation)->Apply(Sizes);

}  // namespace

// Reading a workbook file into the engine (nothing calculated), beside the floor of reading:
// unpacking the package and parsing each of its parts with pugixml, nothing more.
void BM_Read(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string bytes = platform::ReadWholeFile(WorkbookPath(rows));
  // The application's engine, made once as the application makes it: reading leaves it as it was.
  office::excel::CalcEngine engine;
  for (auto _ : state) {
    benchmark::DoNotOptimize(office::excel::ReadXlsx(bytes, engine));
  }
  state.SetComplexityN(rows * bench_files::kFormulaColumns);
}
BENCHMARK(BM_Read)->Apply(Sizes);

void BM_ReadingFloor(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string bytes = platform::ReadWholeFile(WorkbookPath(rows));
  for (auto _ : state) {
    // The limits the workbook reader opens packages with: a million-formula sheet passes them.
    const office::ZipLimits limits{.unpacked = std::size_t{1} << 29, .tags_per_entry = 16'000'000};
    for (const auto& [name, part] : office::ReadZip(bytes, office::err::kExcelFailure, limits)) {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_buffer(part.data(), part.size()));
    }
  }
  state.SetComplexityN(rows * bench_files::kFormulaColumns);
}
BENCHMARK(BM_ReadingFloor)->Apply(Sizes);
