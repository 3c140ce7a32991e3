// Four registrar class lists in the legacy binary workbook format (Excel 97-2003, as the
// registrar hands them out) read into the new roster's working workbook, as Make Roster reads
// them: each list converted through LibreOffice on its opening, one converter start per list,
// against all of them converted ahead in one converter run. The lists are made with LibreOffice
// from workbooks written here, 120 students each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "course/settings/class_lists.h"
#include "office/excel/object_model/application.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using office::excel::Application;
using office::excel::Value;

constexpr int kStudents = 120;
const std::vector<std::string> kSections = {"001", "002", "901", "902"};

// A folder of the benchmark's own holding the four legacy class lists, removed at the end.
class ClassListFolder {
 public:
  ClassListFolder() : folder_(platform::MakeTempFolder("corvane-class-lists-")) {
    const std::string sources = folder_ + "/sources";
    fs::create_directories(sources);
    for (const std::string& section : kSections) {
      Application excel;
      auto book = excel.Workbooks().Add();
      const char* headings[] = {"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL"};
      for (int c = 0; c < 7; ++c)
        excel.ActiveSheet().Cells(1, c + 1).Value(Value::Text(headings[c]));
      for (int r = 0; r < kStudents; ++r) {
        const std::string name = "S" + section + "-" + std::to_string(r);
        const std::string row[] = {
            "Fall 2026",      name, "F" + name, "M", std::to_string(900000 + r), section,
            name + "@uni.edu"};
        for (int c = 0; c < 7; ++c) {
          excel.ActiveSheet().Cells(r + 2, c + 1).Value(Value::Text(row[c]));
        }
      }
      book.SaveAs(sources + "/sec" + section + ".xlsx");
      files_.push_back("sec" + section + ".xls");
    }
    std::vector<std::string> args = {"soffice",
                                     "-env:UserInstallation=file://" + folder_ + "/profile",
                                     "--headless",
                                     "--convert-to",
                                     "xls:MS Excel 97",
                                     "--outdir",
                                     folder_};
    for (const std::string& section : kSections)
      args.push_back(sources + "/sec" + section + ".xlsx");
    if (platform::RunProgram(args, std::chrono::seconds(300)) != 0) {
      throw office::Error(office::err::kFileNotFound, "LibreOffice could not make the class lists");
    }
  }
  ~ClassListFolder() { fs::remove_all(folder_); }

  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::string folder_;
  std::vector<std::string> files_;
};

void Combine(benchmark::State& state, const ClassListFolder& lists, bool ahead) {
  for (auto _ : state) {
    Application excel;
    excel.DisplayAlerts(false);
    if (ahead) {
      course::ConvertClassListsAhead(excel, lists.Folder(), lists.Files(),
                                     [](const std::vector<std::string>&) {});
    }
    auto working = course::CombineClassLists(excel, lists.Folder(), lists.Files(), "Fall 2026");
    benchmark::DoNotOptimize(working.Name());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ClassListFolder lists;
  for (const bool ahead : {false, true}) {
    benchmark::RegisterBenchmark(
        ahead ? "OneConverterRunForAllLists" : "OneConverterStartPerList",
        [&lists, ahead](benchmark::State& state) { Combine(state, lists, ahead); })
        ->Unit(benchmark::kSecond)
        ->Iterations(3)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
