// The counter the hostile-input benchmarks report beside their time: how far a benchmark raised
// the process's peak memory.
#pragma once

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace hostile_input {

// The peak memory of the process so far, in megabytes.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Sets the counter "peak_MB_more": how many megabytes above the peak before (`before`, from
// PeakMegabytes) the benchmark took the process.
inline void ReportPeak(benchmark::State& state, double before) {
  state.counters["peak_MB_more"] = PeakMegabytes() - before;
}

}  // namespace hostile_input
