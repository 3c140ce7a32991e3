// The question set of packaging_bench made through the Qt host, its progress window shown and
// drawn as the program draws it: what the windows cost beside the work. Without a display the
// offscreen platform draws them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "demo_program.h"
#include "generator/question_request.h"
#include "packaging/web_ct_maker.h"
#include "ui/qt/qt_host.h"

namespace {

using bench_demo::DemoProgram;

constexpr int kAlternates = 100;

void QuestionSetShown(benchmark::State& state) {
  ui::qt::QtHost host;
  DemoProgram demo("shown_question_set_bench", host);
  for (auto _ : state) {
    state.PauseTiming();
    auto request = demo.Request();
    request->webCTrequest(true);
    request->NumberOfAlternates(kAlternates);
    request->FindAndCopy(*request, demo.program.oTestBank);
    state.ResumeTiming();
    packaging::webCTmaker(*demo.context, *request, demo.program.oTestBank);
  }
  state.counters["per_alternate"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kAlternates,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(QuestionSetShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
