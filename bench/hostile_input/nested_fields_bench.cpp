// Documents.Open, updating the automatic links as at every open, of a document whose fields nest
// thousands deep, each in the code of the one around it: QUOTE fields, or automatic LINK fields of
// which only the innermost few hundred have codes as short as real links'. The time grows with the
// fields, not with their square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "document_package.h"
#include "office/common/link_source.h"
#include "office/word/object_model/word.h"
#include "peak_memory.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

class AnyCell : public office::LinkSource {
 public:
  office::LinkAnswer Resolve(const office::LinkRequest&) override { return {"1", ""}; }
};

// The codes of the fields the documents nest.
constexpr const char* kCodes[] = {" QUOTE a ", " LINK Excel.Sheet.8 \"/x.xls\" \"S!R1C1\" \\a "};

// A package of one paragraph holding `depth` fields of one code nested in each other's codes.
std::string NestedFields(int depth, const std::string& code) {
  std::string body;
  for (int k = 0; k < depth; ++k) {
    body +=
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" +
        code + "</w:instrText></w:r>";
  }
  for (int k = 0; k < depth; ++k) {
    body +=
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  }
  return hostile_input::DocumentPackage(
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body><w:p>" +
      body + "</w:p></w:body></w:document>");
}

const std::string& NestedFieldsPath(int depth, int code) {
  static std::map<std::pair<int, int>, std::string> paths;
  std::string& path = paths[{depth, code}];
  if (path.empty()) {
    path = (fs::temp_directory_path() / ("corvane-nested-fields-" + std::to_string(depth) + "-" +
                                         std::to_string(code) + ".docx"))
               .string();
    platform::WriteFileAtomically(path, NestedFields(depth, kCodes[code]));
  }
  return path;
}

void BM_OpenNestedFields(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const int code = static_cast<int>(state.range(1));
  state.SetLabel(kCodes[code]);
  const std::string& path = NestedFieldsPath(depth, code);
  AnyCell source;
  const double before = hostile_input::PeakMegabytes();
  for (auto _ : state) {
    office::word::Application word;
    word.SetLinkSource(&source);
    word.Options().UpdateLinksAtOpen(true);
    office::word::Document doc = word.Documents().Open(path);
    if (doc.Fields().Count() != depth) state.SkipWithError("the document lost fields");
  }
  hostile_input::ReportPeak(state, before);
}
BENCHMARK(BM_OpenNestedFields)
    ->ArgsProduct({{5000, 10000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
