// The home page is built from nothing every time it is shown, so its build must fit in one
// 60 Hz frame (16.7 ms). `HomeBuild/headless/<look>` is the build alone (the page's nodes, the
// tiles of the heart and the drift, the skins and the background's configuration) plus the
// frame that frees the old page; `HomeBuild/offscreen/<look>` adds drawing that frame on Mesa's
// software rasteriser (run with SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4), waited for, next to
// `PlainClear`, a clear of the same size in the same run.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gui.hpp"
#include "fake_play.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

constexpr int kW = 720, kH = 1280;

struct HomeRig {
  shell::testing::FakePlayView view;
  shell::testing::FakeCommands commands{view};
  play::Components components;
  engine::SceneTree tree;
  engine::Gui gui{tree};
  shell::FrontEndShell* front_end = nullptr;

  explicit HomeRig(int look) {
    shell::init_device_language("de");
    tree.set_headless(true);
    tree.set_viewport_size({kW, kH});
    view.look = look;
    view.look_record = look < 0 ? themes::DEFAULT_BOARD_LOOK : themes::BOARD_LOOKS[std::size_t(look)];
    engine::Node* host = tree.get_root()->add_child(std::make_unique<engine::Node>("Host"));
    front_end = host->add_child(std::make_unique<shell::FrontEndShell>(
        play::PlayContext{view, commands, commands, commands, components, *host}));
    const float scale = std::min(kW / 664.0f, kH / 1230.0f);
    view.scale = scale;
    view.logical = {664, kH / scale};
    front_end->relayout(
        {{{0, 0}, {kW, kH}}, {kW, kH}, {(kW - 664 * scale) / 2, 0}, scale, view.logical});
  }
};

const int kLooks[] = {-1, 0, 1, 5, 12};

void BM_HomeBuild_headless(benchmark::State& state) {
  HomeRig rig(kLooks[state.range(0)]);
  rig.front_end->show_home();
  rig.tree.process_frame(1.0 / 60);
  for (auto _ : state) {
    rig.front_end->show_home();
    rig.tree.process_frame(1.0 / 60);
  }
}
BENCHMARK(BM_HomeBuild_headless)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

struct Gpu {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::CanvasRenderer> renderer;
  std::unique_ptr<engine::RenderTarget> target;
  bool ready() const { return renderer && target; }
};

Gpu& gpu() {
  static Gpu made = [] {
    Gpu g;
    g.window = engine::create_offscreen_gl_context({64, 64});
    if (!g.window) return g;
    g.renderer = engine::CanvasRenderer::create(g.window->shader_version_line());
    g.target = engine::RenderTarget::create(kW, kH);
    return g;
  }();
  return made;
}

void BM_HomeBuild_offscreen(benchmark::State& state) {
  if (!gpu().ready()) {
    state.SkipWithError("no GL context");
    return;
  }
  HomeRig rig(kLooks[state.range(0)]);
  const auto frame = [&rig] {
    rig.front_end->show_home();
    rig.tree.process_frame(1.0 / 60);
    gpu().target->bind();
    gpu().renderer->render(*rig.tree.get_root(), kW, kH);
    benchmark::DoNotOptimize(gpu().target->read_pixels().pixels.data());
  };
  frame();  // shaders compiled and textures uploaded once, as the first visit pays
  for (auto _ : state) frame();
}
BENCHMARK(BM_HomeBuild_offscreen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PlainClear(benchmark::State& state) {
  if (!gpu().ready()) {
    state.SkipWithError("no GL context");
    return;
  }
  engine::Node2D root;
  for (auto _ : state) {
    gpu().target->bind();
    gpu().renderer->render(root, kW, kH);
    benchmark::DoNotOptimize(gpu().target->read_pixels().pixels.data());
  }
}
BENCHMARK(BM_PlainClear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
