// The whole-process side of the office-suite comparison: writes the scaled files, or puts one
// file through the cycle the program gives it (a workbook: open, calculate every formula, save; a
// document: open, update its LINK fields, save), so that a timer around the process measures what
// a timer around the office suite's conversion measures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "scaled_workbook.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWorkbookRows[] = {2000, 20000, 200000};

int Usage() {
  std::fprintf(stderr,
               "usage: office_cycle make FOLDER\n"
               "       office_cycle xlsx IN OUT\n");
  return 2;
}

void MakeFiles(const fs::path& folder) {
  fs::create_directories(folder);
  for (int rows : kWorkbookRows) {
    const auto name = "workbook-" + std::to_string(rows * bench_files::kFormulaColumns) + ".xlsx";
    platform::WriteFileAtomically((folder / name).string(),
                                  bench_files::UncalculatedWorkbook(rows));
  }
}

void CycleWorkbook(const std::string& in, const std::string& out) {
  office::excel::Application xl;
  office::excel::Workbook wb = xl.Workbooks().Open(in);
  wb.SaveAs(out);
  wb.Close(false);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  try {
    if (verb == "make" && argc == 3) {
      MakeFiles(argv[2]);
    } else if (verb == "xlsx" && argc == 4) {
      CycleWorkbook(fs::absolute(argv[2]).string(), fs::absolute(argv[3]).string());
    } else {
      return Usage();
    }
  } catch (const office::Error& e) {
    std::fprintf(stderr, "office_cycle: error %ld: %s\n", e.Number(), e.Description().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "office_cycle: %s\n", e.what());
    return 1;
  }
  return 0;
}
