// Documents.Open and Workbooks.Open of what is no document or workbook file: a FIFO that no
// program writes, a device, a folder, a sparse file of 600 MB, and packages of zeros just under
// and far over the size the engines read. Each is refused (the last but one after a read) at once.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/word/object_model/application.h"
#include "peak_memory.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

struct HostileFile {
  const char* name;
  std::string path;
};

// "PK\3\4" and then zeros, sparse on the disk.
std::string ZerosPackage(const fs::path& folder, const std::string& name, std::uintmax_t size) {
  const std::string path = (folder / name).string();
  platform::WriteFileAtomically(path, "PK\x03\x04");
  fs::resize_file(path, size);
  return path;
}

const std::vector<HostileFile>& HostileFiles() {
  static const std::vector<HostileFile> files = [] {
    const fs::path folder = fs::temp_directory_path() / "corvane-hostile-input-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string fifo = (folder / "fifo").string();
    mkfifo(fifo.c_str(), 0600);
    fs::create_directories(folder / "folder");
    return std::vector<HostileFile>{
        {"fifo", fifo},
        {"device", "/dev/zero"},
        {"folder", (folder / "folder").string()},
        {"sparse_600MB", ZerosPackage(folder, "sparse", std::uintmax_t{600} << 20)},
        {"zeros_60MB", ZerosPackage(folder, "zeros_60", std::uintmax_t{60} << 20)},
        {"zeros_500MB", ZerosPackage(folder, "zeros_500", std::uintmax_t{500} << 20)},
    };
  }();
  return files;
}

void Files(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < HostileFiles().size(); ++k) b->Arg(static_cast<int64_t>(k));
  b->Unit(benchmark::kMillisecond);
}

template <class Open>
void Refuse(benchmark::State& state, Open&& open) {
  const HostileFile& file = HostileFiles()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(file.name);
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    try {
      open(file.path);
      state.SkipWithError("opened");
      break;
    } catch (const office::Error& e) {
      benchmark::DoNotOptimize(e.Number());
    }
  }
  hostile_input::ReportPeak(state, before);
}

void BM_DocumentsOpen(benchmark::State& state) {
  office::word::Application word;
  Refuse(state, [&](const std::string& path) { word.Documents().Open(path); });
}
BENCHMARK(BM_DocumentsOpen)->Apply(Files);

void BM_WorkbooksOpen(benchmark::State& state) {
  office::excel::Application xl;
  Refuse(state, [&](const std::string& path) { xl.Workbooks().Open(path); });
}
BENCHMARK(BM_WorkbooksOpen)->Apply(Files);

}  // namespace
