// What the line-clear effects add to a 720 x 1280 frame: each effect played through its whole
// life over a board-sized backdrop, scaled as the game scales its layout, every frame waited for
// until the rasteriser is done. Each effect frame is paired with a frame of the backdrop alone
// drawn right after it, so a busy machine slows both alike.
//
// Counters: p50 and p99 of the effect frames (ms), the backdrop frame's p50 (base_ms), the
// p50 and p99 of the difference per pair (added_ms, added_p99_ms), the CPU time of the frame's
// processing and drawing record (cpu_ms), the process CPU time the effect adds to a frame, the
// rasteriser's threads included (added_work_ms, added_work_p99_ms; on four idle cores the wall
// time is about a quarter of it), the most draw calls of a frame and the millions of
// pixels the effect colours (added_mpx, overlaps counted each time).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kStep = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, the rasteriser's threads included: the work of a frame, which a
// busy machine stretches far less than the wall time.
double process_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double rank(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto k = std::size_t(std::ceil(q * double(v.size())));
  return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
}

// The play screen as far as the effects see it: a layout scaled to 720 wide with the board
// where the game puts it.
class Backdrop : public engine::Node2D {
 protected:
  void _draw() override {
    draw_rect({0, 0, 664, 1230}, engine::Color::hex_rgb(0xF7D6BC));
    draw_rect({37, 258, 590, 590}, engine::Color::hex_rgb(0xFFF1DE));
  }
};

struct Fixture {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::CanvasRenderer> renderer;
  std::unique_ptr<engine::RenderTarget> target;
  bool ok = false;

  Fixture() {
    window = engine::create_offscreen_gl_context({64, 64});
    if (!window) return;
    renderer = engine::CanvasRenderer::create(window->shader_version_line());
    target = engine::RenderTarget::create(kWidth, kHeight);
    ok = renderer && target;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

enum class Effect { OneLine, TwoLine, Progression, Opal };

void BM_LineClearFrame(benchmark::State& state, Effect kind, int tier) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  f.target->bind();
  engine::SceneTree tree;
  auto* layout = tree.get_root()->make_child<engine::Node2D>();
  layout->set_scale({float(kWidth) / 664.0f, float(kWidth) / 664.0f});
  layout->make_child<Backdrop>();
  auto* host = layout->make_child<engine::Node2D>();
  host->set_position({37.0f + 295.0f, 258.0f + 176.0f});
  line_clears::ClearLettering* lettering = nullptr;
  line_clears::LineClearEffect* progression = nullptr;
  if (kind == Effect::Progression) {
    progression = host->make_child<line_clears::ClearProgression>();
  } else if (kind == Effect::Opal) {
    progression = host->make_child<line_clears::OpalClears>();
  } else {
    lettering = host->make_child<line_clears::ClearLettering>();
    lettering->set_position({0.0f, 20.0f});
  }
  const auto launch = [&] {
    if (progression != nullptr) {
      std::vector<std::int32_t> rows, columns;
      for (int i = 0; i < tier; ++i)
        (i % 2 == 0 ? rows : columns).push_back(std::int32_t(1 + i / 2 * 2));
      progression->launch_tier(tier, 4, {-295, -176, 590, 590}, rows, columns, 74.0f);
    } else {
      const bool two = kind == Effect::TwoLine;
      lettering->play(two ? "Doppelt!" : "Sauber!", "Combo 4", two ? 2 : 1, false);
    }
  };
  const auto playing = [&] {
    return progression != nullptr ? progression->is_playing() : lettering->is_playing();
  };

  std::vector<double> effect_ms, base_ms, added_ms, cpu_ms, covered, added_work;
  engine::set_render_coverage_measured(true);
  int draw_calls = 0;
  for (auto _ : state) {
    launch();
    while (playing()) {
      const auto cpu_start = Clock::now();
      tree.process_frame(kStep);
      host->show();
      const auto start = Clock::now();
      const double work_start = process_cpu_ms();
      f.renderer->render(*tree.get_root(), kWidth, kHeight);
      engine::gl().Finish();
      const double frame = ms_since(start);
      const double work = process_cpu_ms() - work_start;
      cpu_ms.push_back(f.renderer->stats().frame_time_ms +
                       std::chrono::duration<double, std::milli>(start - cpu_start).count());
      draw_calls = std::max(draw_calls, f.renderer->stats().draw_calls);
      covered.push_back(f.renderer->stats().covered_pixels);
      // The same frame without the effect.
      host->hide();
      const auto base_start = Clock::now();
      const double base_work_start = process_cpu_ms();
      f.renderer->render(*tree.get_root(), kWidth, kHeight);
      engine::gl().Finish();
      const double base = ms_since(base_start);
      added_work.push_back(work - (process_cpu_ms() - base_work_start));
      host->show();
      effect_ms.push_back(frame);
      base_ms.push_back(base);
      added_ms.push_back(frame - base);
      covered.back() -= f.renderer->stats().covered_pixels;
    }
  }
  state.counters["p50_ms"] = rank(effect_ms, 0.50);
  state.counters["p99_ms"] = rank(effect_ms, 0.99);
  state.counters["base_ms"] = rank(base_ms, 0.50);
  state.counters["added_ms"] = rank(added_ms, 0.50);
  state.counters["added_p99_ms"] = rank(added_ms, 0.99);
  state.counters["cpu_ms"] = rank(cpu_ms, 0.50);
  state.counters["added_work_ms"] = rank(added_work, 0.50);
  state.counters["added_work_p99_ms"] = rank(added_work, 0.99);
  state.counters["draw_calls"] = draw_calls;
  state.counters["added_mpx"] = rank(covered, 0.50) / 1e6;
  state.counters["added_mpx_p99"] = rank(covered, 0.99) / 1e6;
}

BENCHMARK_CAPTURE(BM_LineClearFrame, lettering_one_line, Effect::OneLine, 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, lettering_two_lines, Effect::TwoLine, 2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, progression_tier3, Effect::Progression, 3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, progression_tier5, Effect::Progression, 5)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, progression_tier8, Effect::Progression, 8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, opal_tier1, Effect::Opal, 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, opal_tier3, Effect::Opal, 3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineClearFrame, opal_tier8, Effect::Opal, 8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
