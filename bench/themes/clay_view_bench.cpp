// The clay 3D view's costs on Mesa's software rasteriser (run with SDL_VIDEODRIVER=offscreen
// LP_NUM_THREADS=4, under `chrt -f 50` on a loaded host):
//   ClayViewSetup       `setup` with the seven images preloaded into `texture_cache` and the
//                       meshes held by the loader, as the clay game node hands them over
//                       (budget 200 ms);
//   ClayViewWarmHidden  `warm_hidden` from a fresh renderer (every program compiled, the sky
//                       baked, the textures uploaded): its whole time and its longest frame
//                       (budgets 1.5 s and 250 ms);
//   ClayViewForcedFrame one frame of the forced clay scene with 64 bodies and 100 stain tiles
//                       at 824 x 1413 with 2x multisampling, eight bodies pressing as in a clear
//                       (their shadows change; the still bodies stand in the viewport's kept
//                       layer) (p99 ceiling 33 ms for now);
//   ClayViewRestingFrame the same scene with only the stain image changing, as in most frames
//                       of play;
//   PlainClearFrame     the same viewport with an empty world cleared anew every frame, the
//                       yardstick of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <vector>

#include "clay_view_fixture.hpp"
#include "gl_bench_timing.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/flow.hpp"

namespace {

using bench_gl::Clock;
using bench_gl::gl_window;
using bench_gl::ms_since;
using bench_gl::percentile;

const char* const kImages[] = {"clay-albedo-atlas", "clay-normal-atlas", "clay-roughness-atlas",
                               "clay-tray", "ground-sculpt-height", "ground-sculpt-normal",
                               "ground-sculpt-pigment"};

engine::LoaderOptions main_thread_loading() {
  engine::LoaderOptions options;
  options.workers = 0;
  return options;
}

// What the clay game node holds when it makes the view: the loaded textures and meshes.
struct Preloaded {
  engine::ResourceLoader loader{main_thread_loading()};
  std::map<std::string, std::shared_ptr<engine::Texture>> textures;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  Preloaded() {
    const std::string runtime = "themes/zudev/assets/runtime/";
    for (const char* name : kImages) {
      auto image = loader.load_image(runtime + name);
      if (image) textures[std::string(name) + ".png"] = engine::texture_from_loaded(image);
    }
    for (const char* name : {"form-00", "form-01", "form-02", "form-03", "form-04", "form-05",
                             "form-06", "form-07", "form-08", "floor", "receiver"})
      meshes.push_back(loader.load_mesh(runtime + name));
  }
};

struct Stage {
  engine::SceneTree tree;
  themes::testing::FakeClayGame game;
  themes::ClayView* view = nullptr;
  explicit Stage(Preloaded* preloaded = nullptr) {
    view = tree.get_root()->make_child<engine::Control>("Game")->make_child<themes::ClayView>();
    if (preloaded) {
      game.loader = &preloaded->loader;
      view->texture_cache = preloaded->textures;
    }
  }
};

void BM_ClayViewSetup(benchmark::State& state) {
  Preloaded preloaded;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    auto stage = std::make_unique<Stage>(&preloaded);
    state.ResumeTiming();
    stage->view->setup(&stage->game);
    ms.push_back(stage->view->setup_ms);
    state.PauseTiming();
    stage.reset();
    state.ResumeTiming();
  }
  state.counters["setup_ms_p50"] = percentile(ms, 0.5);
  state.counters["setup_ms_max"] = percentile(ms, 1.0);
}
BENCHMARK(BM_ClayViewSetup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ClayViewWarmHidden(benchmark::State& state) {
  if (!gl_window()) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  Preloaded preloaded;
  double total = 0, longest = 0;
  int frames = 0;
  for (auto _ : state) {
    auto renderer = engine::GlRenderer3D::create(gl_window()->shader_version_line(), gl_window()->gl_renderer());
    Stage stage(&preloaded);
    stage.view->setup(&stage.game);
    const auto started = Clock::now();
    const engine::FlowHandle warm = engine::start_flow(*stage.view, stage.view->warm_hidden());
    frames = 0;
    longest = 0;
    while (warm.is_running() && frames < 20) {
      const auto frame = Clock::now();
      stage.tree.process_frame(1.0 / 60);
      renderer->render_viewports(*stage.tree.get_root());
      engine::gl().Finish();
      stage.tree.notify_frame_drawn();
      longest = std::max(longest, ms_since(frame));
      ++frames;
    }
    total = ms_since(started);
    if (!stage.view->pipelines_ready) state.SkipWithError("the warm-up did not finish");
  }
  state.counters["warm_ms"] = total;
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ClayViewWarmHidden)->Unit(benchmark::kMillisecond)->Iterations(3);

void run_frames(benchmark::State& state, bool scene, bool press = true) {
  if (!gl_window()) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  static auto renderer =
      engine::GlRenderer3D::create(gl_window()->shader_version_line(), gl_window()->gl_renderer());
  Preloaded preloaded;
  Stage stage(&preloaded);
  stage.view->setup(&stage.game);
  if (scene) {
    themes::testing::force_clay_scene(*stage.view, 64, 100);
  } else {
    for (int i = stage.view->world->get_child_count() - 1; i >= 0; --i) {
      engine::Node* child = stage.view->world->get_child(i);
      if (child != stage.view->camera && i != 0) stage.view->world->remove_child(child);
    }
  }
  float t = 0;
  std::vector<engine::MeshNode3D*> pressed;
  auto step = [&](float time) {
    if (press)
      for (auto* body : pressed)
        body->get_material()->set_shader_parameter("press", 0.3f * std::fabs(std::sin(time * 6)));
    // The stains are rewritten every frame while any exist.
    if (scene) stage.view->stain_image().set_float_pixel(0, 16, {0.0f, 0.1f + 0.05f * std::sin(time), 0, 0});
    // The empty world is cleared to a new shade every frame, so its picture is redrawn.
    if (!scene) stage.view->environment->background.r = 0.5f + 0.4f * std::fabs(std::sin(time));
  };
  for (int i = 0; i < stage.view->world->get_child_count(); ++i)
    if (auto* body = dynamic_cast<engine::MeshNode3D*>(stage.view->world->get_child(i));
        body && body->get_name().starts_with("Tile_") && pressed.size() < 8)
      pressed.push_back(body);
  // Programs, uploads and the sky bake happen before the frames that count, and the still
  // bodies settle into their kept layer over the first pictures.
  for (int k = 0; k < 3; ++k) {
    t += 1.0f / 60;
    step(t);
    renderer->render_viewport(*stage.view->vp);
  }
  engine::gl().Finish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = Clock::now();
    t += 1.0f / 60;
    step(t);
    renderer->render_viewport(*stage.view->vp);
    engine::gl().Finish();
    ms.push_back(ms_since(start));
  }
  state.counters["p50_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["draw_calls"] = renderer->stats().draw_calls;
  state.counters["bodies"] = renderer->stats().bodies_drawn;
}

void BM_ClayViewForcedFrame(benchmark::State& state) {
  run_frames(state, true);
}
BENCHMARK(BM_ClayViewForcedFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ClayViewRestingFrame(benchmark::State& state) {
  run_frames(state, true, false);
}
BENCHMARK(BM_ClayViewRestingFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_PlainClearFrame(benchmark::State& state) {
  run_frames(state, false);
}
BENCHMARK(BM_PlainClearFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
