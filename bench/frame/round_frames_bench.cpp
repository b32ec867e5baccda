// The frame cost of a round: every case of frame_cases() played through the real game node
// offscreen at 720 x 1280 and 1080 x 2400, each frame waited for until the rasteriser is done,
// beside a plain-clear frame of the same size measured in the same run.
//
// Counters: p50, p95, p99 and max frame in ms, the plain clear's p50 (clear_ms) and the
// round's p50 as a multiple of it (x_clear), the most draw calls of a frame, the triangles the
// rasteriser set up per frame at p50 and p99 (tris_p50, tris_p99: as steady as the code,
// whatever the machine's load), and the CPU time per frame in play of the whole process
// (cpu_ms) and of the thread that runs the game (main_cpu_ms): steadier than wall time on a
// loaded machine.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_settings.hpp"
#include "frame_stats.hpp"
#include "round_run.hpp"

namespace frame_bench {
namespace {

constexpr engine::Vector2i kSizes[] = {{720, 1280}, {1080, 2400}};

void BM_RoundFrame(benchmark::State& state, const FrameCase& c, engine::Vector2i size) {
  FrameFigures round, clear, triangles;
  int draw_calls = 0;
  double cpu_ms = 0, main_cpu_ms = 0;
  for (auto _ : state) {
    clear = frame_figures(plain_clear_frames(size, 200));
    RoundRunOptions options;
    options.size = size;
    options.frame_log = bench_settings().frame_log;
    options.draw_times = bench_settings().draw_times;
    options.draw_times_slowest = bench_settings().draw_times_slowest;
    options.draw_times_from = bench_settings().draw_times_from;
    options.draw_times_to = bench_settings().draw_times_to;
    options.gl_calls = bench_settings().gl_calls;
    options.settle_frames = bench_settings().settle_frames;
    options.hide = bench_settings().hide;
    const RoundRun run = run_round(c, options);
    if (!run.result.started) return state.SkipWithError(run.result.error.c_str());
    if (run.first_play_frame == 0) {
      return state.SkipWithError(c.clay_3d ? "the clay view never showed" : "the round never started");
    }
    if (run.clay_frames_without_view > 0) {
      const std::string error =
          "the clay view did not draw " + std::to_string(run.clay_frames_without_view) + " frames of play";
      return state.SkipWithError(error.c_str());
    }
    round = frame_figures(run.play_frame_ms());
    draw_calls = run.max_draw_calls;
    triangles = frame_figures(run.play_triangles);
    cpu_ms = run.process_cpu_ms_per_frame;
    main_cpu_ms = run.main_cpu_ms_per_frame;
  }
  state.counters["p50_ms"] = round.p50;
  state.counters["p95_ms"] = round.p95;
  state.counters["p99_ms"] = round.p99;
  state.counters["max_ms"] = round.max;
  state.counters["clear_ms"] = clear.p50;
  state.counters["x_clear"] = clear.p50 > 0 ? round.p50 / clear.p50 : 0;
  state.counters["draw_calls"] = draw_calls;
  state.counters["tris_p50"] = triangles.p50;
  state.counters["tris_p99"] = triangles.p99;
  state.counters["cpu_ms"] = cpu_ms;
  state.counters["main_cpu_ms"] = main_cpu_ms;
}

const bool registered = [] {
  for (const engine::Vector2i size : kSizes) {
    for (const FrameCase& c : frame_cases()) {
      const std::string name = "RoundFrame/" + c.name + "/" + std::to_string(size.x) + "x" +
                               std::to_string(size.y);
      benchmark::RegisterBenchmark(name.c_str(), BM_RoundFrame, c, size)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace frame_bench
