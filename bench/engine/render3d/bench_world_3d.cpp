// The 3D pass of the demo world (the tool's "--scene 3d") at 824 x 1413 with 2x multisampling:
// about 110 bodies, 512 crumbs and 100 stain tiles, a 2048 x 2048 shadow map and sky
// reflections. Counters: p50 and p99 of the pass in milliseconds (each frame ends with
// glFinish, so the rasteriser's work counts) and the CPU time of all threads per frame (steadier
// than wall time on a shared host). Run with SDL_VIDEODRIVER=offscreen and LP_NUM_THREADS=4.
//   Moving:  crumbs and the stain image change every frame; the casters stand (the shadow map
//            is kept) - a frame of play;
//   Casting: a row of bodies presses as well, so the shadow map is redrawn - a clear;
//   Idle:    nothing changes - the last picture stands;
//   plus the moving frame single-sampled, at the warm-up size of 160 x 280, and with the still
//   bodies kept as a layer, multisampled and single-sampled (their p99 is a frame that makes
//   the layer: the first frames count).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/render3d/demo_world_3d.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

struct Fixture {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer3D> renderer;
  Fixture() {
    window = create_offscreen_gl_context({64, 64});
    if (window) renderer = GlRenderer3D::create(window->shader_version_line(), window->gl_renderer());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double process_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

enum class Motion { Idle, Moving, Casting };

void run_world(benchmark::State& state, Vector2i size, int samples, Motion motion,
               bool keep_still = false) {
  Fixture& f = fixture();
  if (!f.renderer) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  DemoWorld3D world(size);
  world.viewport()->set_msaa_samples(samples);
  world.viewport()->set_keep_still_bodies(keep_still);
  // Programs, uploads and the sky bake happen once, before the frames that count.
  world.advance(0, motion == Motion::Casting);
  f.renderer->render_viewport(*world.viewport());
  gl().Finish();
  std::vector<double> ms;
  float t = 0;
  const double cpu_start = process_cpu_ms();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (motion != Motion::Idle) world.advance(t += 1.0f / 60, motion == Motion::Casting);
    f.renderer->render_viewport(*world.viewport());
    gl().Finish();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms_per_frame"] = (process_cpu_ms() - cpu_start) / static_cast<double>(ms.size());
  state.counters["p50_ms"] = percentile(ms, 0.5);
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["bodies"] = world.body_count();
  state.counters["draw_calls"] = f.renderer->stats().draw_calls;
  state.counters["bodies_kept"] = f.renderer->stats().bodies_kept;
  state.counters["samples"] = world.viewport()->effective_samples();
}

void BM_World3DMoving(benchmark::State& state) {
  run_world(state, {824, 1413}, 2, Motion::Moving);
}
BENCHMARK(BM_World3DMoving)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DCasting(benchmark::State& state) {
  run_world(state, {824, 1413}, 2, Motion::Casting);
}
BENCHMARK(BM_World3DCasting)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DIdle(benchmark::State& state) {
  run_world(state, {824, 1413}, 2, Motion::Idle);
}
BENCHMARK(BM_World3DIdle)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DMovingSingleSampled(benchmark::State& state) {
  run_world(state, {824, 1413}, 1, Motion::Moving);
}
BENCHMARK(BM_World3DMovingSingleSampled)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DMovingStillLayer(benchmark::State& state) {
  run_world(state, {824, 1413}, 2, Motion::Moving, true);
}
BENCHMARK(BM_World3DMovingStillLayer)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DMovingSingleSampledStillLayer(benchmark::State& state) {
  run_world(state, {824, 1413}, 1, Motion::Moving, true);
}
BENCHMARK(BM_World3DMovingSingleSampledStillLayer)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DCastingStillLayer(benchmark::State& state) {
  run_world(state, {824, 1413}, 2, Motion::Casting, true);
}
BENCHMARK(BM_World3DCastingStillLayer)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_World3DMovingWarmUpSize(benchmark::State& state) {
  run_world(state, {160, 280}, 2, Motion::Moving);
}
BENCHMARK(BM_World3DMovingWarmUpSize)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
