// A document request on the demo title as the Make Document dialog runs it: 30 questions (every
// set-up family among them), 20 versions, each keyed and saved as a web copy. Reports the time
// of the whole request and per version; a second benchmark times the steps one by one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "demo_program.h"
#include "generator/question_request.h"

namespace {

using bench_demo::DemoProgram;

constexpr int kVersions = 20;

std::unique_ptr<generator::QuestionRequest> NewRequest(DemoProgram& demo) {
  auto request = demo.Request();
  request->NumberOfVersions(kVersions);
  request->PromptUser(false);
  request->SaveLinks(false);
  return request;
}

void KeyAndWebCopy(generator::QuestionRequest& request, int v) {
  request.NewFileName("exam1_Ver" + std::to_string(v) + ".doc");
  request.MakeKey(request);
  request.SaveDocAsHtm(request);
}

void WholeRequest(benchmark::State& state) {
  DemoProgram demo("generator_bench");
  for (auto _ : state) {
    auto request = NewRequest(demo);
    request->FindAndCopy(*request, demo.program.oTestBank);
    request->RecalcNewDoc(*request, demo.program.oTestBank);
    for (int v = 1; v <= kVersions; ++v) KeyAndWebCopy(*request, v);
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
  DemoProgram demo("generator_bench");
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto request = NewRequest(demo);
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
