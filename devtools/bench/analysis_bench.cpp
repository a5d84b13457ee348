/*
 * Times the analysis of one generated two-minute lap and the comparison of two. The traces are
 * made before the loops, so generating them is not counted.
 */
#include <benchmark/benchmark.h>

#include "analysis/analyze_lap.h"
#include "analysis/compare.h"
#include "analysis/testing/traces.h"

namespace corvane::analysis {
namespace {

using testing::two_minute_lap;

LapAnalysis analyze(const LapTrace& trace) {
  return analyze_lap(trace, 1, true, trace.time.back(), 2.5);
}

// Goal: within 2 ms.
void analysis_analyze_lap(benchmark::State& state) {
  const LapTrace trace = two_minute_lap(300);
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyze(trace));
  }
  // The number of samples in the trace, to read the time against.
  state.counters["points"] = static_cast<double>(trace.time.size());
}
BENCHMARK(analysis_analyze_lap)->Unit(benchmark::kMillisecond);

// Goal: within 5 ms. A comparison analyses both laps afresh.
void analysis_compare_laps(benchmark::State& state) {
  const LapTrace a = two_minute_lap(300);
  const LapTrace b = two_minute_lap(320);
  for (auto _ : state) {
    // Both calls of analyze are inside the timed loop, so the figure covers two analyses and the
    // comparison.
    benchmark::DoNotOptimize(compare_laps(a, analyze(a), b, analyze(b)));
  }
}
BENCHMARK(analysis_compare_laps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane::analysis
