// A document part whose root declares 100,000 or a million namespace prefixes, every tenth used by
// an element the engine keeps as the file has it (a mark in a run of its own paragraph), opened and
// opened and saved. Ten times the declarations costs about ten times the time.
#include <benchmark/benchmark.h>

#include <string>

#include "document_package.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "peak_memory.h"

namespace {

constexpr char kWord[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A package whose document part declares `declarations` prefixes on its root and uses every tenth
// in a paragraph of its own.
std::string ManyDeclarations(int declarations) {
  std::string document = "<w:document xmlns:w=\"" + std::string(kWord) + "\"";
  for (int k = 0; k < declarations; ++k)
    document += " xmlns:p" + std::to_string(k) + "=\"urn:p" + std::to_string(k) + "\"";
  document += "><w:body>";
  for (int k = 0; k < declarations; k += 10) {
    const std::string prefix = "p" + std::to_string(k);
    document += "<w:p><w:r><w:t>Question " + std::to_string(k) + "</w:t></w:r><w:r><" + prefix +
                ":mark " + prefix + ":kind=\"lab\"/></w:r></w:p>";
  }
  document += "</w:body></w:document>";
  return hostile_input::DocumentPackage(document);
}

void Open(benchmark::State& state, bool save) {
  const int declarations = static_cast<int>(state.range(0));
  const std::string package = ManyDeclarations(declarations);
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    office::word::DocumentModel model = office::word::ReadDocx(package);
    if (save) benchmark::DoNotOptimize(office::word::WriteDocx(model).size());
  }
  hostile_input::ReportPeak(state, before);
}

void BM_OpenDocumentOfManyDeclarations(benchmark::State& state) {
  Open(state, false);
}
BENCHMARK(BM_OpenDocumentOfManyDeclarations)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_OpenAndSaveDocumentOfManyDeclarations(benchmark::State& state) {
  Open(state, true);
}
BENCHMARK(BM_OpenAndSaveDocumentOfManyDeclarations)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
