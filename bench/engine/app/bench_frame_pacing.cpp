// Frame pacing of the app loop: 600 paced offscreen frames (real GL through the software
// rasteriser, no vsync) should have a median interval of 16.7 ms. Reported, not asserted.
// Also the bare cost of a headless frame with an empty tree.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/app/app_runner.hpp"

namespace {

void BM_OffscreenPacedFrames(benchmark::State& state) {
  engine::AppRunResult result;
  for (auto _ : state) {
    engine::AppRunOptions options;
    options.mode = engine::RunMode::Offscreen;
    options.max_frames = std::uint64_t(state.range(0));
    engine::AppRunner runner(options);
    result = runner.run();
    if (!result.started) {
      state.SkipWithError(result.error.c_str());
      return;
    }
  }
  auto intervals = result.frame_intervals_ms;
  std::sort(intervals.begin(), intervals.end());
  const auto at = [&](double q) {
    return intervals[std::size_t(q * double(intervals.size() - 1))];
  };
  state.counters["median_ms"] = result.median_frame_interval_ms();
  state.counters["p05_ms"] = at(0.05);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = intervals.back();
}
BENCHMARK(BM_OffscreenPacedFrames)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrames(benchmark::State& state) {
  for (auto _ : state) {
    engine::AppRunOptions options;
    options.mode = engine::RunMode::Headless;
    options.max_frames = std::uint64_t(state.range(0));
    engine::AppRunner runner(options);
    benchmark::DoNotOptimize(runner.run().frames);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrames)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
