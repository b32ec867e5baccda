// The cost of rest: the game in a real window (under a virtual display: run with DISPLAY set,
// e.g. through xvfb-run) on the static home page and on a settled board. Counters: the share
// of one core the whole process used over the measured seconds, the frames drawn in them, and
// how many frames after an input the next drawn frame came (1: the very next).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_settings.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/scene_frame_renderer.hpp"
#include "frame_stats.hpp"
#include "round_run.hpp"

namespace frame_bench {
namespace {

// Time from the start to the measured rest: the home page right away; the board after its
// three moves, their animations and the score count.
double settle_seconds(bool board) { return board ? 9 : 4; }

void BM_IdleCpu(benchmark::State& state, bool board) {
  if (std::getenv("DISPLAY") == nullptr)
    return state.SkipWithError("no DISPLAY: run under a virtual display (xvfb-run)");
  double core_share = 0, frames_drawn = 0, resume_frames = -1;
  for (auto _ : state) {
    const double start = monotonic_seconds();
    double measure_from = 0, cpu_from = 0;
    std::uint64_t drawn_from = 0, input_frame = 0, drawn_at_input = 0;
    RoundRunOptions options;
    options.mode = engine::RunMode::Window;
    options.play_frames = 0;
    options.pace = true;
    options.fixed_delta = false;
    options.frames_in_flight = 2;
    options.draw_unchanged_frames = false;
    options.max_moves = board ? 3 : 0;
    options.observer = [&](engine::SceneTree& tree, std::uint64_t frame, bool playing) {
      const double now = monotonic_seconds();
      if (board && !playing) return;
      if (measure_from == 0 && now - start >= settle_seconds(board)) {
        measure_from = now;
        cpu_from = process_cpu_seconds();
        drawn_from = engine::rendered_frame_count();
      }
      if (measure_from == 0) return;
      if (input_frame == 0 && now - measure_from >= bench_settings().idle_seconds) {
        core_share = (process_cpu_seconds() - cpu_from) / (now - measure_from);
        frames_drawn = double(engine::rendered_frame_count() - drawn_from);
        auto motion = std::make_unique<engine::InputEventMouseMotion>();
        motion->position = {200, 300};
        tree.push_input(std::move(motion));
        input_frame = frame;
        drawn_at_input = engine::rendered_frame_count();
        return;
      }
      if (input_frame != 0 && engine::rendered_frame_count() > drawn_at_input) {
        resume_frames = double(frame - input_frame);
        tree.quit(0);
      } else if (input_frame != 0 && frame > input_frame + 30) {
        tree.quit(0);
      }
    };
    const RoundRun run = run_round(frame_cases()[1], options);
    if (!run.result.started) return state.SkipWithError(run.result.error.c_str());
  }
  state.counters["core_share"] = core_share;
  state.counters["frames_drawn"] = frames_drawn;
  state.counters["resume_frames"] = resume_frames;
}

const bool registered = [] {
  benchmark::RegisterBenchmark("IdleCpu/home", BM_IdleCpu, false)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("IdleCpu/settled-board", BM_IdleCpu, true)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
}  // namespace frame_bench
