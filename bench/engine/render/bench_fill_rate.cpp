// What one full-screen layer costs the rasteriser at 720 x 1280, by kind: flat colour (opaque,
// translucent, a rounded antialiased panel), a cheap shader blended or opaque, and a picture copy.
// Eight layers a frame; the counter is milliseconds per layer, finish counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kLayers = 8;

// The numeric order matters: the benchmark argument is cast straight to Kind, and the registered
// range runs from FlatOpaque to PictureNearest. A new kind has to lie between those two to be
// measured.
enum Kind { FlatOpaque, FlatTranslucent, FlatRounded, ShaderMix, ShaderOpaque, Picture, PictureNearest };

// Some kinds draw the same thing here and differ only in what the caller sets on the node: a
// material for the shader kinds, a filter for PictureNearest. The picture may be null for kinds
// that don't draw it.
class Layer : public Node2D {
 public:
  Layer(Kind kind, std::shared_ptr<Texture> picture) : kind_(kind), picture_(std::move(picture)) {}

 protected:
  void _draw() override {
    // A little inside the screen, as a panel would be: whole-tile and edge work both count.
    const Rect2 r(8, 8, kWidth - 16, kHeight - 16);
    switch (kind_) {
      case FlatOpaque:
      case ShaderMix:
      case ShaderOpaque:
        draw_rect(r, Color(0.3f, 0.5f, 0.7f, 1));
        break;
      case FlatTranslucent:
        draw_rect(r, Color(0.3f, 0.5f, 0.7f, 0.5f));
        break;
      case FlatRounded:
        draw_rounded_rect(r, {24, 24, 24, 24}, Color(0.3f, 0.5f, 0.7f, 0.5f));
        break;
      case Picture:
      case PictureNearest:
        draw_texture_rect(picture_, r);
        break;
    }
  }

 private:
  Kind kind_;
  std::shared_ptr<Texture> picture_;
};

void BM_FullScreenLayer(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  // Function statics keep one context, renderer and target across the runs for all kinds, so setup
  // is paid once. The window comes first because the others need its context, and it is destroyed
  // last.
  static std::unique_ptr<Window> window = create_offscreen_gl_context({64, 64});
  if (!window) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  static std::unique_ptr<CanvasRenderer> renderer =
      CanvasRenderer::create(window->shader_version_line());
  static std::unique_ptr<RenderTarget> target = RenderTarget::create(kWidth, kHeight);
  if (!renderer || !target) return state.SkipWithError("no renderer");
  // The picture is 720 x 1280 but is drawn into 704 x 1264, so it is slightly shrunk and the
  // filter choice affects which texels are read.
  auto picture = Texture::from_image(Image::filled(kWidth, kHeight, 0x80A0C0FFu));
  // Both sources compute the same radial ramp. The opaque one multiplies it into the colour and
  // writes alpha 1, the other puts it in alpha, so the pair differs mainly in blending.
  auto shader = std::make_shared<ShaderMaterial>(Shader::from_source(
      kind == ShaderOpaque
          ? "void fragment() { vec2 q = SCREEN_UV - 0.5; COLOR = vec4(vec3(0.2, 0.4, 0.6) * "
            "smoothstep(0.2, 0.7, length(q)), 1.0); }"
          : "void fragment() { vec2 q = SCREEN_UV - 0.5; COLOR = vec4(0.2, 0.4, 0.6, "
            "smoothstep(0.2, 0.7, length(q))); }"));
  if (kind == ShaderOpaque) shader->set_blend_mode(BlendMode::Opaque);
  Node root;
  for (int i = 0; i < kLayers; ++i) {
    // All layers cover the same rectangle, so every pixel inside it is drawn kLayers times a
    // frame.
    auto* layer = root.add_child(std::make_unique<Layer>(kind, picture));
    if (kind == ShaderMix || kind == ShaderOpaque) layer->set_material(shader);
    if (kind == PictureNearest) layer->set_texture_filter(TextureFilter::Nearest);
  }
  target->bind();
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer->render(root, kWidth, kHeight);
    gl().Finish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  // Ten frames in 0.4 s are 40 ms a frame, or 5 ms for each of the eight layers. Fixed frame costs
  // are spread over the layers too.
  state.counters["ms_per_layer"] = frames > 0 ? total / frames / kLayers * 1000 : 0;
}
BENCHMARK(BM_FullScreenLayer)
    ->ArgName("kind")
    ->DenseRange(FlatOpaque, PictureNearest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine


namespace engine {
namespace {
// 160 small squares whose materials alternate, so each is a draw call of its own.
void BM_SmallDrawCalls(benchmark::State& state) {
  // These statics are separate from those in BM_FullScreenLayer, even though the names match.
  static std::unique_ptr<Window> window = create_offscreen_gl_context({64, 64});
  if (!window) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  static std::unique_ptr<CanvasRenderer> renderer =
      CanvasRenderer::create(window->shader_version_line());
  static std::unique_ptr<RenderTarget> target = RenderTarget::create(kWidth, kHeight);
  auto a = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() { COLOR = vec4(1.0, 0.0, 0.0, 0.5); }"));
  auto b = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() { COLOR = vec4(0.0, 1.0, 0.0, 0.5); }"));
  Node root;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* layer = root.add_child(std::make_unique<Layer>(FlatOpaque, nullptr));
    // The scale shrinks the 704 x 1264 rectangle to about 21 x 20 pixels, so fill cost stays small
    // beside the cost of the draw call. With a 44 pixel pitch the squares don't overlap.
    layer->set_scale({0.03f, 0.016f});
    // The integer division picks the row before the cast: i = 37 gives column 5, row 2, hence
    // position (220, 88).
    layer->set_position({float(i % 16) * 44.0f, float(i / 16) * 44.0f});
    layer->set_material(i % 2 ? a : b);
  }
  target->bind();
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer->render(root, kWidth, kHeight);
    gl().Finish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["draw_calls"] = renderer->stats().draw_calls;
  // The divisor is the number of squares, not the draw_calls counter, so the figure is per draw
  // only while each square takes its own call. With n = 2 the fixed frame cost weighs most; the
  // larger counts spread it thinner.
  state.counters["us_per_draw"] = frames > 0 ? total / frames / n * 1e6 : 0;
}
BENCHMARK(BM_SmallDrawCalls)->Arg(2)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
