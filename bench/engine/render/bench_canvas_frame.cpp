// One 720 x 1280 frame of 2 000 soft spots, 500 glyphs and 64 tiles, against a plain clear.
// Counters: draw calls of the frame and the frame time as a ratio to the clear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/font.hpp"
#include "engine/render/style_box.hpp"

namespace engine {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

class Spots : public Node2D {
 protected:
  void _draw() override {
    for (int i = 0; i < 2000; ++i) {
      // 97 shares no factor with 720, nor 61 with 1280, so the positions repeat only after 11,520
      // steps and all 2,000 spots lie apart. Spot 10, for example, lands at (250, 610).
      const float x = static_cast<float>((i * 97) % kWidth),
                  y = static_cast<float>((i * 61) % kHeight);
      // The size argument runs through seven values, from 6 to 12.
      draw_soft_spot({x, y}, 6.0f + static_cast<float>(i % 7), Color(1, 0.8f, 0.4f, 0.5f));
    }
  }
};

class Tiles : public Node2D {
 protected:
  void _draw() override {
    // One style box serves all tiles; only its colour changes from tile to tile.
    StyleBoxFlat tile;
    tile.set_corner_radius_all(12);
    tile.set_border_width_all(3);
    tile.border_color = Color(0, 0, 0, 0.3f);
    for (int i = 0; i < 64; ++i) {
      tile.bg_color = Color::from_hsv(static_cast<float>(i) / 64.0f, 0.6f, 0.9f);
      // Tiles of 72 pixels at a step of 74 leave a gap of 2. The last column ends at 655 and the
      // last row at 890, inside the frame.
      draw_style_box(tile, {65.0f + static_cast<float>(i % 8) * 74,
                            300.0f + static_cast<float>(i / 8) * 74, 72, 72});
    }
  }
};

class Glyphs : public Node2D {
 protected:
  // The 25 characters of a line include four spaces. The lines are 30 pixels apart, from y = 40 to
  // y = 610.
  void _draw() override {
    // 20 lines of 25 characters.
    for (int line = 0; line < 20; ++line)
      draw_string(nullptr, {20, 40.0f + static_cast<float>(line) * 30}, "Punkte 1234567 Combo x3 A",
                  HorizontalAlignment::Left, -1, 22, Color(0.1f, 0.1f, 0.2f, 1));
  }
};

// Members are destroyed in reverse order, so the window with its GL context, declared first,
// outlasts the renderer and the target. Keep that order. If a step of the constructor fails, ok
// stays false and the benchmarks skip.
struct Fixture {
  std::unique_ptr<Window> window;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
  Node root;
  bool ok = false;

  Fixture() {
    window = create_offscreen_gl_context({64, 64});
    if (!window) return;
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kWidth, kHeight);
    if (!renderer || !target) return;
    root.make_child<Tiles>();
    root.make_child<Spots>();
    root.make_child<Glyphs>();
    ok = true;
  }
};

Fixture& fixture() {
  // Shared by both benchmarks, so the context and the scene are set up once.
  static Fixture f;
  return f;
}

// Returns the mean seconds for one clear and needs a positive frame count, because it divides by
// it. Finishing after each clear makes every one count in full.
double time_clear(Fixture& f, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    f.renderer->clear(kWidth, kHeight);
    gl().Finish();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_PlainClear(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  // Bound before the loop so that the clears go to the 720 × 1280 target and not to the 64 × 64
  // window.
  f.target->bind();
  for (auto _ : state) {
    f.renderer->clear(kWidth, kHeight);
    gl().Finish();
  }
}
BENCHMARK(BM_PlainClear)->Unit(benchmark::kMillisecond);

void BM_SpotsGlyphsTilesFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  f.target->bind();
  // The baseline is taken here with the same target bound, so the ratio does not depend on the
  // other benchmark having run.
  const double clear_seconds = time_clear(f, 20);
  // Redraw every frame, as animated effects do.
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    // The cast is unchecked. It holds because all three children derive from Node2D; a plain Node
    // added to the root would break it.
    for (Node* child : f.root.get_children()) static_cast<CanvasItem*>(child)->queue_redraw();
    const auto start = std::chrono::steady_clock::now();
    f.renderer->render(f.root, kWidth, kHeight);
    // Without this the clock could stop while the drawing is still queued.
    gl().Finish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["draw_calls"] = f.renderer->stats().draw_calls;
  state.counters["vertices"] = f.renderer->stats().vertices;
  // A mean frame of 6 ms against a clear of 0.5 ms gives 12. With no frames drawn the result is 0
  // instead of a division by zero.
  state.counters["ratio_to_clear"] = frames > 0 ? (total / frames) / clear_seconds : 0;
}
BENCHMARK(BM_SpotsGlyphsTilesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
