// One 720 x 1280 frame of each stage backdrop alone, drawn by its shader over the whole screen
// with the parameters of a running round (the Neon and Apricot backdrops with four live impulses
// or none, the board's frame hiding its middle, the relief studio without a clarity band as in
// play), against the same rectangle in a flat colour.
// Counters: the frame in ms and as a ratio to the flat one (`x_flat`), every frame finished
// before the next, and the CPU time of the whole process a frame, the rasteriser's threads
// included (`cpu_ms`; steadier than wall time on a loaded machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/backdrop_constants.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

struct Fixture {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::CanvasRenderer> renderer;
  std::unique_ptr<engine::RenderTarget> target;
  engine::Control root;
  engine::ColorRect* rect = nullptr;
  bool ok = false;

  Fixture() {
    window = engine::create_offscreen_gl_context({64, 64});
    if (!window) return;
    renderer = engine::CanvasRenderer::create(window->shader_version_line());
    target = engine::RenderTarget::create(kWidth, kHeight);
    if (!renderer || !target) return;
    rect = root.add_child(std::make_unique<engine::ColorRect>());
    rect->set_size({kWidth, kHeight});
    ok = true;
  }

  double frame_ms(int frames, const std::function<void(int)>& each) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      each(i);
      renderer->render(root, kWidth, kHeight);
      engine::gl().Finish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           frames;
  }
};

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The parameters the stage sync hands every backdrop in a round at 720 x 1280.
void feed(engine::ShaderMaterial& m, int look_id, int frame, int impulses_live, bool band) {
  const themes::BoardLook& look = themes::BOARD_LOOKS[std::size_t(look_id)];
  m.set_shader_parameter("clock", float(frame) / 60.0f);
  m.set_shader_parameter("motion", 1.0f);
  m.set_shader_parameter("energy", 0.6f);
  m.set_shader_parameter("extent", engine::Vector2(kWidth, kHeight));
  m.set_shader_parameter("render_extent", engine::Vector2(kWidth, kHeight));
  m.set_shader_parameter("top_tint", look.top);
  m.set_shader_parameter("bottom_tint", look.bottom);
  m.set_shader_parameter("accent", look.accent);
  m.set_shader_parameter("theme", look_id);
  m.set_shader_parameter("light_board", look.light ? 1.0f : 0.0f);
  m.set_shader_parameter("cool", look.aqua ? 1.0f : 0.0f);
  if (band) m.set_shader_parameter("clutter_fade", engine::Vector2(0.72f, 0.80f));
  m.set_shader_parameter("quiet_top", look.top);
  m.set_shader_parameter("quiet_bottom", look.bottom);
  // The board frame (610 units from y 290) hides the middle, 30 units inside its corners; a
  // glass or lux board hides nothing.
  const bool opaque_frame = !look.glass && look.lux == 0;
  m.set_shader_parameter("covered", opaque_frame ? engine::ShaderVec4{0.11f, 0.26f, 0.89f, 0.70f}
                                                 : engine::ShaderVec4{0, 0, 0, 0});
  m.set_shader_parameter("board_rect", engine::ShaderVec4{40, 300, 640, 640});
  std::vector<engine::ShaderVec4> impulses;
  for (int i = 0; i < 4; ++i) {
    if (i >= impulses_live) {
      impulses.push_back({0.0f, 0.0f, 8.0f, 0.0f});
      continue;
    }
    impulses.push_back({0.2f + 0.2f * float(i), 0.45f, float((frame + 40 * i) % 190) / 60.0f,
                        1.64f});
  }
  m.set_shader_parameter("impulses", impulses);
  themes::feed_backdrop_constants(m);
  themes::ReliefArt::feed_frame_light(m);
}

double flat_ms(Fixture& f) {
  f.rect->set_material(nullptr);
  f.rect->set_color(engine::Color(0.2f, 0.2f, 0.3f));
  return f.frame_ms(20, [](int) {});
}

void BM_Backdrop(benchmark::State& state, std::shared_ptr<engine::ShaderMaterial> material,
                 int look_id, int impulses_live, bool band) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  f.target->bind();
  constexpr int kFrames = 60;
  double flat = 0, frame = 0, cpu = 0;
  for (auto _ : state) {
    flat = flat_ms(f);
    f.rect->set_color(engine::Color(1, 1, 1));
    f.rect->set_material(material);
    const double cpu_start = process_cpu_ms();
    frame = f.frame_ms(kFrames, [&](int i) { feed(*material, look_id, i, impulses_live, band); });
    cpu = (process_cpu_ms() - cpu_start) / kFrames;
  }
  state.counters["frame_ms"] = frame;
  state.counters["cpu_ms"] = cpu;
  state.counters["flat_ms"] = flat;
  state.counters["x_flat"] = flat > 0 ? frame / flat : 0;
}

const bool registered = [] {
  struct Case {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    int look;
    int impulses_live = 4;
    bool band = true;  // the relief studio is handed none in play
  };
  themes::ReliefArt::prepare();
  for (const Case& c : {Case{"shared-porzellan", themes::LivingStageArt::surface(), 0},
                        Case{"shared-opal", themes::LivingStageArt::surface(), 4},
                        Case{"shared-chrome", themes::LivingStageArt::surface(), 5},
                        Case{"neon-four-impulses", themes::neon_background_material(), 1},
                        Case{"neon-at-rest", themes::neon_background_material(), 1, 0},
                        Case{"apricot", themes::apricot_background_material(), 2},
                        Case{"apricot-at-rest", themes::apricot_background_material(), 2, 0},
                        Case{"holo", themes::holo_background_material(), 6},
                        Case{"ceramic", themes::ceramic_background_material(), 13},
                        Case{"wasser", themes::WaterArt::background_material(), 8},
                        Case{"relief", themes::ReliefArt::backdrop(), 10, 0, false}}) {
    benchmark::RegisterBenchmark((std::string("Backdrop/") + c.name).c_str(),
                                 [m = c.material, look = c.look,
                                  live = c.impulses_live, band = c.band](benchmark::State& s) {
                                   BM_Backdrop(s, m, look, live, band);
                                 })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
