// What a combo paint bake adds to a frame of the clay scene on Mesa's software rasteriser (run
// with SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4, under `chrt -f 50` on a loaded host).
//
// Frames of the 2D canvas at 720 x 1280 over a set-up clay view with the demo's paint on its
// floor, each waited for until the rasteriser is done. A bake's whole work is in the canvas,
// which renders the brush's target before the screen, so the view's 3D picture is left as it
// is. Reduced motion is on: a bake renders in a single frame and asks for no crumbs, and frames
// in which a bake renders differ from the others by the bake alone.
//   ComboPaintPlayBakeFrame  the paint ticked at combo 50 as in play: a one-stamp bake every
//                            half second or so;
//   ComboPaintDemoBakeFrame  the preview's demo again and again, idle frames between: bakes of
//                            four stamps.
// Counters: p50 and p99 of both kinds of frame and bake_adds_ms, the bake frames' p50 over the
// idle frames' p50 (budget 3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "clay_view_fixture.hpp"
#include "gl_bench_timing.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"
#include "engine/time/flow.hpp"
#include "themes/zudev/combo_paint/combo_paint.hpp"

namespace {

using bench_gl::Clock;
using bench_gl::gl_window;
using bench_gl::ms_since;
using bench_gl::percentile;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// Frames after a demo before the next one starts.
constexpr int kIdleFrames = 8;

// A round in play at combo 50 with reduced motion on.
class PlayingClayGame final : public themes::testing::FakeClayGame {
 public:
  std::string shell_mode() const override { return "play"; }
  int combo_level() const override { return 50; }
  bool reduced_motion() const override { return true; }
};

void run_bake_frames(benchmark::State& state, bool demo_bakes) {
  if (!gl_window()) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  static auto renderer_3d =
      engine::GlRenderer3D::create(gl_window()->shader_version_line(), gl_window()->gl_renderer());
  static auto canvas = engine::CanvasRenderer::create(gl_window()->shader_version_line());
  const auto target = engine::RenderTarget::create(kWidth, kHeight);

  engine::SceneTree tree;
  PlayingClayGame game;
  auto* game_node = tree.get_root()->make_child<engine::Control>("Game");
  game_node->set_scale({game.scale, game.scale});
  game_node->set_position({(float(kWidth) - 664.0f * game.scale) / 2.0f, 0.0f});
  auto* view = game_node->make_child<themes::ClayView>();
  auto own_paint = std::make_unique<themes::ComboPaint>([] { return std::uint64_t{5}; });
  themes::ComboPaint* paint = own_paint.get();
  view->set_combo_paint(std::move(own_paint));
  view->setup(&game);
  themes::testing::force_clay_scene(*view, 64, 100);

  const auto frame = [&] {
    tree.process_frame(1.0 / 60);
    target->bind();
    canvas->render(*tree.get_root(), kWidth, kHeight);
    engine::gl().Finish();
    tree.notify_frame_drawn();
  };
  // The view's programs, the stamp brush drawn once, the floor painted; the 3D picture once.
  const engine::FlowHandle warm = engine::start_flow(*view, view->warm_hidden());
  for (int i = 0; i < 30 && warm.is_running(); ++i) {
    renderer_3d->render_viewports(*tree.get_root());
    frame();
  }
  if (!view->pipelines_ready) return state.SkipWithError("the view's warm-up did not finish");
  engine::FlowHandle demo = engine::start_flow(*paint, paint->preview_demo());
  for (int i = 0; i < 20 && demo.is_running(); ++i) frame();
  renderer_3d->render_viewports(*tree.get_root());
  for (int i = 0; i < 3; ++i) frame();

  std::vector<double> baking, idle;
  int counted = paint->debug_renders;
  int since_demo = 0;
  for (auto _ : state) {
    if (!demo_bakes) {
      // As the view ticks it while the clay look is active.
      paint->tick(1.0f / 60);
    } else if (!demo.is_running() && ++since_demo > kIdleFrames) {
      since_demo = 0;
      demo = engine::start_flow(*paint, paint->preview_demo());
    }
    // A bake asks for its render before the frame that draws it.
    const bool bakes = paint->debug_renders != counted;
    counted = paint->debug_renders;
    const auto start = Clock::now();
    frame();
    (bakes ? baking : idle).push_back(ms_since(start));
  }
  const double bake_p50 = percentile(baking, 0.5), idle_p50 = percentile(idle, 0.5);
  state.counters["bake_p50_ms"] = bake_p50;
  state.counters["bake_p99_ms"] = percentile(baking, 0.99);
  state.counters["idle_p50_ms"] = idle_p50;
  state.counters["idle_p99_ms"] = percentile(idle, 0.99);
  state.counters["bake_adds_ms"] = bake_p50 - idle_p50;
  state.counters["bake_frames"] = double(baking.size());
  state.counters["idle_frames"] = double(idle.size());
}

void BM_ComboPaintPlayBakeFrame(benchmark::State& state) {
  run_bake_frames(state, false);
}
BENCHMARK(BM_ComboPaintPlayBakeFrame)->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_ComboPaintDemoBakeFrame(benchmark::State& state) {
  run_bake_frames(state, true);
}
BENCHMARK(BM_ComboPaintDemoBakeFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
