// A question set on the demo title: 100 alternates of 30 questions (every set-up family among
// them), each question written as .doc, .docx and .rtf. The master is assembled outside the timing;
// the time is that of the question-set maker alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_title.h"
#include "documents/request_context.h"
#include "generator/question_request.h"
#include "packaging/web_ct_maker.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "shell/title_loading.h"
#include "ui/testing/scripted_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAlternates = 100;
const std::vector<std::string> kCodes = {
    "TQ01",   "TQ02", "FV01", "FV02", "FV03", "FV04", "FV05", "FV06",   "PV01",   "PV02",
    "PV03",   "PV04", "PV05", "PV06", "AN01", "AN02", "AN03", "AN04",   "AN05am", "AN05bm",
    "AN05cm", "BD01", "BD02", "BD03", "BD04", "CB01", "CB02", "CB05am", "CB05bm", "CB05cm"};

class DemoProgram {
 public:
  DemoProgram() {
    char pattern[] = "/tmp/packaging_bench.XXXXXX";
    folder_ = mkdtemp(pattern);
    program.SetProgramFolders(folder_);
    fs::create_directories(program.sDefaultDocDir);
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(program.sAppDataDir, shipped));
    }
    tools::WriteDemoTitle(program.sAppDataDir);
    shell::ReadLastTitleUsed(program);
    shell::LoadTestBank(program);
    program.sUserDocDir = program.sDefaultDocDir;
    program.excel_random_seed = 1;
    program.wdApp = program.StartWord();
    context = std::make_unique<generator::RequestContext>(documents::RequestContextOf(program));
  }
  ~DemoProgram() {
    program.wdApp.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::unique_ptr<generator::QuestionRequest> AssembledRequest() {
    auto request = std::make_unique<generator::QuestionRequest>(*context);
    request->webCTrequest(true);
    request->LinesBetweenQuestions(1);
    request->ShowProgress(true);
    request->CloseFiles(true);
    request->NewFileName("exam1.doc");
    request->NewFilePath(program.sUserDocDir + "/");
    request->NumberOfAlternates(kAlternates);
    for (const std::string& code : kCodes) request->QCodeList().Add(code);
    request->FindAndCopy(*request, program.oTestBank);
    return request;
  }

  ui::testing::ScriptedHost host;
  shell::Program program{host};
  std::unique_ptr<generator::RequestContext> context;

 private:
  std::string folder_;
};

void QuestionSet(benchmark::State& state) {
  DemoProgram demo;
  for (auto _ : state) {
    state.PauseTiming();
    auto request = demo.AssembledRequest();
    const std::size_t boxes = demo.host.Boxes().size();
    state.ResumeTiming();
    packaging::webCTmaker(*demo.context, *request, demo.program.oTestBank);
    if (demo.host.Boxes().size() != boxes) {
      state.SkipWithError(demo.host.Boxes().back().prompt.c_str());
      break;
    }
  }
  state.counters["per_alternate"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kAlternates,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(QuestionSet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
