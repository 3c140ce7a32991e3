// A question set on the demo title: 100 alternates of 30 questions (every set-up family among
// them), each question written as .doc, .docx and .rtf. The master is assembled outside the timing;
// the time is that of the question-set maker alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "demo_program.h"
#include "generator/question_request.h"
#include "packaging/web_ct_maker.h"

namespace {

using bench_demo::DemoProgram;

constexpr int kAlternates = 100;

std::unique_ptr<generator::QuestionRequest> AssembledRequest(DemoProgram& demo) {
  auto request = demo.Request();
  request->webCTrequest(true);
  request->NumberOfAlternates(kAlternates);
  request->FindAndCopy(*request, demo.program.oTestBank);
  return request;
}

void QuestionSet(benchmark::State& state) {
  DemoProgram demo("packaging_bench");
  for (auto _ : state) {
    state.PauseTiming();
    auto request = AssembledRequest(demo);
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
