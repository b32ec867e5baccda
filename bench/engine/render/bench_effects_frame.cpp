// One 720 x 1280 frame of 3 300 instanced quads, a screen copy and a full-screen shader that
// reads it, against a frame of the 2D gallery. Counter: the frame time as a ratio to the
// gallery frame (target at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gallery.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/shader_material.hpp"

namespace engine {
namespace {

// kDrops sizes the instance buffer and bounds the loops that fill it, so the constructor and
// move_rain must both use it.
constexpr int kWidth = 720, kHeight = 1280, kDrops = 3300;

// The wave is scaled by SCREEN_PIXEL_SIZE, so strength counts in pixels: at 3 a sample moves at
// most 3 pixels on each axis. The mix keeps three quarters of the copied picture.
constexpr const char* kGlassShader = R"(
uniform float strength;
void fragment() {
  vec2 wave = vec2(sin(SCREEN_UV.y * 40.0 + TIME), cos(SCREEN_UV.x * 30.0 + TIME)) * strength;
  vec4 behind = texture(SCREEN_TEXTURE, SCREEN_UV + wave * SCREEN_PIXEL_SIZE);
  COLOR = vec4(mix(behind.rgb, vec3(0.2, 0.3, 0.5), 0.25), 1.0);
}
)";

// The window is declared first and so destroyed last, after the renderer, target and nodes that
// depend on its context. If a creation step fails the constructor returns early with ok false and
// rain null, so callers check ok before anything else.
struct Fixture {
  std::unique_ptr<Window> window;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
  Node gallery;
  Node effects;
  InstancedQuads* rain = nullptr;
  bool ok = false;

  Fixture() {
    // This window only supplies the context; frames go to the 720 x 1280 target.
    window = create_offscreen_gl_context({64, 64});
    if (!window) return;
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kWidth, kHeight);
    if (!renderer || !target) return;
    build_render_gallery(gallery);

    rain = effects.make_child<InstancedQuads>();
    rain->set_quad_size({2, 24});
    rain->set_instance_count(kDrops);
    for (int i = 0; i < kDrops; ++i) {
      rain->set_instance_color(i, Color(0.6f, 0.8f, 1, 0.5f));
      rain->set_instance_custom_data(i, Color(static_cast<float>(i % 23) / 23, 0, 0, 0));
    }
    // The copy sits between rain and glass so that the picture the glass shader samples already
    // holds the rain.
    effects.make_child<ScreenCopy>();
    auto* glass = effects.make_child<Node2D>();
    glass->set_draw_delegate(
        [](CanvasItem& c) { c.draw_rect(Rect2(0, 0, kWidth, kHeight), Color(1, 1, 1, 1)); });
    auto material = std::make_shared<ShaderMaterial>(Shader::from_source(kGlassShader, "glass"));
    material->set_shader_parameter("strength", 3.0f);
    glass->set_material(material);
    ok = true;
  }

  // The rain moves every frame: all instances are rewritten in one piece.
  void move_rain(int frame) {
    // Starting from a copy of the current buffer keeps the colours and custom data set in the
    // constructor; only two floats of each instance change below.
    std::vector<float> data(rain->instance_buffer());
    for (int i = 0; i < kDrops; ++i) {
      float* d = data.data() + static_cast<std::size_t>(i) * InstancedQuads::kFloatsPerInstance;
      d[3] = static_cast<float>((i * 131) % kWidth);
      // Each drop falls 9 pixels a frame and wraps at the bottom: drop 18 starts at 1278, and in
      // frame 1 it reaches 1287, which wraps to 7.
      d[7] = std::fmod(static_cast<float>((i * 71) % kHeight + frame * 9), kHeight);
    }
    rain->set_instance_buffer(data);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Returns the mean seconds per frame. Finish is inside the timed span, so queued drawing is
// counted too; frames must be above zero.
double frame_seconds(Fixture& f, Node& root, int frames, bool rain) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    if (rain) f.move_rain(i);
    f.renderer->render(root, kWidth, kHeight);
    gl().Finish();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_GalleryFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  f.target->bind();
  for (auto _ : state) {
    f.renderer->render(f.gallery, kWidth, kHeight);
    gl().Finish();
  }
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

void BM_RainCopyGlassFrame(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  f.target->bind();
  // The gallery baseline is taken in the same run, before the measured loop, so the ratio compares
  // frames from one machine and one context.
  const double gallery = frame_seconds(f, f.gallery, 10, false);
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    f.move_rain(frames);
    f.renderer->render(f.effects, kWidth, kHeight);
    gl().Finish();
    // The total includes rewriting the instances as well as drawing them.
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["draw_calls"] = f.renderer->stats().draw_calls;
  // A mean of 12 ms against a gallery frame of 5 ms gives 2.4.
  state.counters["ratio_to_gallery"] = frames > 0 ? (total / frames) / gallery : 0;
}
BENCHMARK(BM_RainCopyGlassFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
