// A document part whose root declares 100,000 or a million namespace prefixes, every tenth used by
// an element the engine keeps as the file has it (a mark in a run of its own paragraph), opened and
// opened and saved. Ten times the declarations costs about ten times the time.
#include <benchmark/benchmark.h>

#include <string>

#include "office/common/zip_package.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "peak_memory.h"
#include "platform/error.h"

namespace {

constexpr char kWord[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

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
  const office::ZipParts parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           std::string(kRel) + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", document},
  };
  return office::WriteZip(parts, office::err::kFileCorrupt);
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
