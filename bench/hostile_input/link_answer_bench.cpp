// A link to a whole sheet whose cells in use reach its first and its last cell: refused as too
// large for a link's answer, from the workbook open in a watched application and from the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbook_link_source.h"
#include "office/excel/object_model/workbooks.h"
#include "peak_memory.h"

namespace {

namespace fs = std::filesystem;

void BM_LinkToAWholeSheet(benchmark::State& state) {
  const bool from_disk = state.range(0) != 0;
  state.SetLabel(from_disk ? "file on disk" : "open workbook");
  const std::string path = (fs::temp_directory_path() / "corvane-link-corners.xlsx").string();
  office::excel::Application xl;
  office::excel::Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(office::excel::Value::Number(1));
  xl.Range("XFD1048576").Value(office::excel::Value::Number(2));
  wb.SaveAs(path);
  if (from_disk) wb.Close();
  office::excel::WorkbookLinkSource source;
  source.Watch(xl);
  const office::LinkRequest request{"Excel.Sheet.8", path, "", "Sheet1!R1C1:R1048576C16384"};
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    const office::LinkAnswer answer = source.Resolve(request);
    if (answer.text) state.SkipWithError("answered");
  }
  hostile_input::ReportPeak(state, before);
  fs::remove(path);
}
BENCHMARK(BM_LinkToAWholeSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
