// A document request on the demo title as the Make Document dialog runs it: 30 questions (every
// set-up family among them), 20 versions, each keyed and saved as a web copy. Reports the time
// of the whole request and per version; a second benchmark times the steps one by one.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_title.h"
#include "documents/request_context.h"
#include "generator/question_request.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "shell/title_loading.h"
#include "ui/testing/scripted_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVersions = 20;
const std::vector<std::string> kCodes = {
    "TQ01",   "TQ02", "FV01", "FV02", "FV03", "FV04", "FV05", "FV06",   "PV01",   "PV02",
    "PV03",   "PV04", "PV05", "PV06", "AN01", "AN02", "AN03", "AN04",   "AN05am", "AN05bm",
    "AN05cm", "BD01", "BD02", "BD03", "BD04", "CB01", "CB02", "CB05am", "CB05bm", "CB05cm"};

// The program on a data folder of its own holding the demo title.
class DemoProgram {
 public:
  DemoProgram() {
    char pattern[] = "/tmp/generator_bench.XXXXXX";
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
    context_ = std::make_unique<generator::RequestContext>(documents::RequestContextOf(program));
  }
  ~DemoProgram() {
    program.wdApp.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::unique_ptr<generator::QuestionRequest> NewRequest() {
    auto request = std::make_unique<generator::QuestionRequest>(*context_);
    request->LinesBetweenQuestions(1);
    request->ShowProgress(true);
    request->NumberOfVersions(kVersions);
    request->CloseFiles(true);
    request->NewFileName("exam1.doc");
    request->NewFilePath(program.sUserDocDir + "/");
    request->PromptUser(false);
    request->SaveLinks(false);
    for (const std::string& code : kCodes) request->QCodeList().Add(code);
    return request;
  }
  void KeyAndWebCopy(generator::QuestionRequest& request, int v) {
    request.NewFileName("exam1_Ver" + std::to_string(v) + ".doc");
    request.MakeKey(request);
    request.SaveDocAsHtm(request);
  }

  ui::testing::ScriptedHost host;
  shell::Program program{host};

 private:
  std::string folder_;
  std::unique_ptr<generator::RequestContext> context_;
};

void WholeRequest(benchmark::State& state) {
  DemoProgram demo;
  for (auto _ : state) {
    auto request = demo.NewRequest();
    request->FindAndCopy(*request, demo.program.oTestBank);
    request->RecalcNewDoc(*request, demo.program.oTestBank);
    for (int v = 1; v <= kVersions; ++v) demo.KeyAndWebCopy(*request, v);
    if (!request->ReturnCode().empty()) state.SkipWithError(request->ReturnCode().c_str());
  }
  state.counters["per_version"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kVersions,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps one by one: 0 assembling, 1 recalculating the versions, 2 their keys, 3 their web
// copies.
void Step(benchmark::State& state) {
  DemoProgram demo;
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto request = demo.NewRequest();
    if (step > 0) request->FindAndCopy(*request, demo.program.oTestBank);
    if (step > 1) request->RecalcNewDoc(*request, demo.program.oTestBank);
    if (step > 2) {
      for (int v = 1; v <= kVersions; ++v) {
        request->NewFileName("exam1_Ver" + std::to_string(v) + ".doc");
        request->MakeKey(*request);
      }
    }
    state.ResumeTiming();
    switch (step) {
      case 0:
        request->FindAndCopy(*request, demo.program.oTestBank);
        break;
      case 1:
        request->RecalcNewDoc(*request, demo.program.oTestBank);
        break;
      case 2:
        for (int v = 1; v <= kVersions; ++v) {
          request->NewFileName("exam1_Ver" + std::to_string(v) + ".doc");
          request->MakeKey(*request);
        }
        break;
      default:
        for (int v = 1; v <= kVersions; ++v) {
          request->NewFileName("exam1_Ver" + std::to_string(v) + ".doc");
          request->SaveDocAsHtm(*request);
        }
        break;
    }
  }
}
BENCHMARK(Step)->ArgName("step")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
