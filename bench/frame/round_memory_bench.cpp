// The memory of a long round: the real game node playing offscreen for a minute (unpaced, as
// fast as frames go, and paced to 60 Hz), with the usual two frames in flight. RSS is sampled
// every second; the label holds the curve every 5 s, the counters its peak and how much it
// grew after the first 10 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_settings.hpp"
#include "frame_stats.hpp"
#include "round_run.hpp"

namespace frame_bench {
namespace {

void BM_RoundMemory(benchmark::State& state, bool paced, int look_case) {
  std::vector<double> curve;  // MB, one a second
  double peak = 0;
  for (auto _ : state) {
    curve.clear();
    const double start = monotonic_seconds();
    RoundRunOptions options;
    options.play_frames = 0;
    options.max_seconds = bench_settings().memory_seconds;
    options.settle_frames = bench_settings().settle_frames;
    options.pace = paced;
    options.fixed_delta = false;
    options.frames_in_flight = 2;
    options.draw_unchanged_frames = false;
    options.observer = [&](engine::SceneTree&, std::uint64_t, bool) {
      const double mb = resident_mb();
      peak = std::max(peak, mb);
      if (monotonic_seconds() - start >= double(curve.size())) curve.push_back(mb);
    };
    const RoundRun run = run_round(frame_cases()[std::size_t(look_case)], options);
    if (!run.result.started) return state.SkipWithError(run.result.error.c_str());
    state.counters["frames"] = double(run.result.frames);
    state.counters["moves"] = run.moves;
  }
  std::string label = "RSS MB every 5 s:";
  for (std::size_t i = 0; i < curve.size(); i += 5) {
    char text[16];
    std::snprintf(text, sizeof text, " %.0f", curve[i]);
    label += text;
  }
  state.SetLabel(label);
  const double at10 = curve.size() > 10 ? curve[10] : (curve.empty() ? 0 : curve.back());
  state.counters["peak_mb"] = peak;
  state.counters["grew_after_10s_mb"] = curve.empty() ? 0 : curve.back() - at10;
}

const bool registered = [] {
  // Porzellan, and the toybox and plush looks with their large pictures.
  benchmark::RegisterBenchmark("RoundMemory/unpaced", BM_RoundMemory, false, 1)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("RoundMemory/paced", BM_RoundMemory, true, 1)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("RoundMemory/graphit-toybox/unpaced", BM_RoundMemory, false, 0)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("RoundMemory/pluesch/unpaced", BM_RoundMemory, false, 4)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
}  // namespace frame_bench
