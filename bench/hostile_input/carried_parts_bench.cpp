// Copying the whole of a hostile document and pasting it into a new one, then saving that: what
// the copy carries (parts, lists, notes) costs time and memory in proportion to what it holds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "hostile_packages.h"
#include "office/word/object_model/word.h"
#include "peak_memory.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;
namespace word = office::word;

// Pastes the whole of the package into a new document and saves it, once per iteration.
void PasteAndSave(benchmark::State& state, const std::string& package, const char* name) {
  const fs::path folder = fs::temp_directory_path() / "corvane-carried-parts";
  fs::create_directories(folder);
  const std::string source_path = (folder / (std::string(name) + ".docx")).string();
  const std::string saved_path = (folder / (std::string(name) + "-pasted.docx")).string();
  platform::WriteFileAtomically(source_path, package);
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    word::Application app;
    word::Document source = app.Documents().Open(source_path);
    source.Content().Select();
    app.Selection().Copy();
    source.Close();
    word::Document target = app.Documents().Add();
    app.Selection().Paste();
    target.SaveAs(saved_path);
    target.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  hostile_input::ReportPeak(state, before);
  fs::remove_all(folder);
}

void BM_PasteChainOfParts(benchmark::State& state) {
  PasteAndSave(state, hostile_input::ChainOfParts(static_cast<int>(state.range(0))), "chain");
}
BENCHMARK(BM_PasteChainOfParts)->Arg(100)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_PasteManyPictures(benchmark::State& state) {
  PasteAndSave(state, hostile_input::ManyPictures(static_cast<int>(state.range(0))), "pictures");
}
BENCHMARK(BM_PasteManyPictures)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond);

void BM_PasteManyListsAndNotes(benchmark::State& state) {
  PasteAndSave(state, hostile_input::ManyListsAndNotes(static_cast<int>(state.range(0))), "lists");
}
BENCHMARK(BM_PasteManyListsAndNotes)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// The picture's size in megabytes (a document file may be 64 at most).
void BM_PasteBigPicture(benchmark::State& state) {
  PasteAndSave(state, hostile_input::BigPicture(static_cast<std::size_t>(state.range(0)) << 20),
               "big-picture");
}
BENCHMARK(BM_PasteBigPicture)->Arg(4)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
