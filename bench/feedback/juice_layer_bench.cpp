// The shared juice layer with every list at its cap (220 particles of every kind, 12 rings,
// 12 motifs of the five kinds, 32 line edges): the model's update per frame, the node's
// drawing record, and the frame it adds at 720 x 1280 offscreen against the same frame without
// it. Run with SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4.
//
// Counters of the frame case: p50 and p99 of the juice frames (ms), the backdrop frame's p50
// (base_ms), the p50 and p99 of the difference per pair (added_ms, added_p99_ms) and the most
// draw calls of a frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/texture.hpp"
#include "feedback/juice_fx.hpp"
#include "feedback/nodes/juice_layer.hpp"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kStep = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double rank(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto k = std::size_t(std::ceil(q * double(v.size())));
  return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
}

// Fills every list of `juice` to its cap, over the board, with every particle family and every
// motif kind.
void fill_to_the_caps(feedback::JuiceSink& juice, feedback::JuiceFX* flags_of,
                      const std::shared_ptr<engine::Texture>& art) {
  const feedback::Color tint(0.95f, 0.55f, 0.25f, 1.0f);
  const auto burst = [&](int count, bool celebration, std::shared_ptr<engine::Texture> chip) {
    feedback::BurstRequest b;
    b.origin = {332, 553};
    b.tint = tint;
    b.count = count;
    b.power = 1.2f;
    b.celebration = celebration;
    b.chip = std::move(chip);
    juice.burst(b);
  };
  const auto family = [&](bool plush, bool rounded, bool glass) {
    if (flags_of != nullptr) flags_of->set_look_flags(plush, rounded, glass);
  };
  family(false, false, false);
  burst(60, false, nullptr);  // rectangles and stars
  family(false, false, true);
  burst(40, false, nullptr);  // shards
  family(true, true, false);
  burst(40, false, nullptr);  // hearts
  burst(40, false, art);      // chips
  family(false, false, false);
  burst(40, true, nullptr);  // a celebration
  for (int i = 0; i < 12; ++i) juice.ring({{120.0f + 36.0f * float(i), 560}, tint, 90.0f + 20.0f * float(i)});
  const int kinds[5] = {1, 2, 4, 5, 6};
  for (int i = 0; i < 12; ++i) juice.accent({{150.0f + 30.0f * float(i), 500}, tint, kinds[i % 5], 1.1f});
  for (int i = 0; i < 32; ++i) {
    const float y = 300.0f + 36.0f + 74.0f * float(i % 8);
    juice.line_edge({{i % 2 == 0 ? 29.0f : 635.0f, y}, {i % 2 == 0 ? -1.0f : 1.0f, 0}, art, tint, 1 + i % 5});
  }
}

void BM_JuiceUpdateAtTheCaps(benchmark::State& state) {
  const std::shared_ptr<engine::Texture> art = engine::make_placeholder_texture();
  feedback::JuiceFX juice(7);
  for (auto _ : state) {
    state.PauseTiming();
    juice.clear();
    fill_to_the_caps(juice, &juice, art);
    juice.update(0.2);  // everything under way
    state.ResumeTiming();
    juice.update(kStep);
    benchmark::DoNotOptimize(juice.particles().data());
  }
}
BENCHMARK(BM_JuiceUpdateAtTheCaps)->Unit(benchmark::kMicrosecond);

void BM_JuiceDrawRecordAtTheCaps(benchmark::State& state) {
  engine::SceneTree tree;
  auto* juice = tree.get_root()->make_child<feedback::JuiceLayer>(7);
  const std::shared_ptr<engine::Texture> art = engine::make_placeholder_texture();
  for (auto _ : state) {
    state.PauseTiming();
    juice->clear();
    fill_to_the_caps(*juice, nullptr, art);
    tree.process_frame(0.2);
    state.ResumeTiming();
    juice->update_draw_commands();
    benchmark::DoNotOptimize(juice->draw_commands().data());
  }
  state.counters["commands"] = double(juice->draw_commands().size());
}
BENCHMARK(BM_JuiceDrawRecordAtTheCaps)->Unit(benchmark::kMicrosecond);

class Backdrop : public engine::Node2D {
 protected:
  void _draw() override {
    draw_rect({0, 0, 664, 1230}, engine::Color::hex_rgb(0xF7D6BC));
    draw_rect({37, 300, 590, 590}, engine::Color::hex_rgb(0xFFF1DE));
  }
};

void BM_JuiceFrameAtTheCaps(benchmark::State& state) {
  auto window = engine::create_offscreen_gl_context({64, 64});
  if (!window) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  auto renderer = engine::CanvasRenderer::create(window->shader_version_line());
  auto target = engine::RenderTarget::create(kWidth, kHeight);
  if (!renderer || !target) return state.SkipWithError("no renderer");
  target->bind();
  engine::SceneTree tree;
  auto* layout = tree.get_root()->make_child<engine::Node2D>();
  layout->set_scale({float(kWidth) / 664.0f, float(kWidth) / 664.0f});
  layout->make_child<Backdrop>();
  auto* juice = layout->make_child<feedback::JuiceLayer>(7);
  const std::shared_ptr<engine::Texture> art = engine::make_placeholder_texture();
  std::vector<double> juice_ms, base_ms, added_ms;
  int draw_calls = 0;
  for (auto _ : state) {
    juice->clear();
    fill_to_the_caps(*juice, nullptr, art);
    // Ten frames of a layer at its caps, each paired with the frame without it.
    for (int i = 0; i < 10; ++i) {
      tree.process_frame(kStep);
      juice->show();
      const auto start = Clock::now();
      renderer->render(*tree.get_root(), kWidth, kHeight);
      engine::gl().Finish();
      const double frame = ms_since(start);
      draw_calls = std::max(draw_calls, renderer->stats().draw_calls);
      juice->hide();
      const auto base_start = Clock::now();
      renderer->render(*tree.get_root(), kWidth, kHeight);
      engine::gl().Finish();
      const double base = ms_since(base_start);
      juice_ms.push_back(frame);
      base_ms.push_back(base);
      added_ms.push_back(frame - base);
    }
  }
  state.counters["p50_ms"] = rank(juice_ms, 0.50);
  state.counters["p99_ms"] = rank(juice_ms, 0.99);
  state.counters["base_ms"] = rank(base_ms, 0.50);
  state.counters["added_ms"] = rank(added_ms, 0.50);
  state.counters["added_p99_ms"] = rank(added_ms, 0.99);
  state.counters["draw_calls"] = draw_calls;
}
BENCHMARK(BM_JuiceFrameAtTheCaps)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
