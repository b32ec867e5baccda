// The clay materials' start-up cost, which every run pays whatever its look (the crumb and
// pebble pools paint their material at start-up): `ClayPrepare` is the factory's whole
// preparation from the relief compiled into the program (noise, relief decode, normal map, the
// two programs and the wall materials), the budget being 60 ms. `ClayFirstDraw` is what the
// first frame that shows clay adds on the GPU (Mesa's software rasteriser: run with
// SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4): both programs built, the three textures uploaded
// with their mip chains, one tile and the wall drawn small. No look shown today pays it.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/zudev/clay_relief.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace {

void BM_ClayPrepare(benchmark::State& state) {
  for (auto _ : state) {
    themes::ClayMaterials materials = themes::ClayArt::build(themes::CLAY_RELIEF_PNG);
    benchmark::DoNotOptimize(materials.shader.get());
  }
}
BENCHMARK(BM_ClayPrepare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ClayFirstDraw(benchmark::State& state) {
  std::unique_ptr<engine::Window> window = engine::create_offscreen_gl_context({64, 64});
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::create(180, 320);
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh renderer and fresh materials: nothing compiled or uploaded yet.
    std::unique_ptr<engine::CanvasRenderer> renderer =
        engine::CanvasRenderer::create(window->shader_version_line());
    themes::ClayMaterials m = themes::ClayArt::build(themes::CLAY_RELIEF_PNG);
    engine::Control root;
    auto* wall = root.add_child(std::make_unique<engine::ColorRect>());
    wall->set_size({180, 320});
    wall->set_material(m.backdrop);
    m.backdrop->set_shader_parameter("extent", engine::Vector2{180, 320});
    auto* tile = root.add_child(std::make_unique<engine::TextureRect>());
    tile->set_texture(m.grain);
    tile->set_size({44, 44});
    auto paint = std::make_shared<engine::ShaderMaterial>(m.shader);
    paint->set_shader_parameter("grain_tex", engine::ShaderTexture{m.grain});
    paint->set_shader_parameter("relief_tex", engine::ShaderTexture{m.relief});
    paint->set_shader_parameter("grain_normal", engine::ShaderTexture{m.grain_normal});
    tile->set_material(paint);
    state.ResumeTiming();
    target->bind();
    renderer->render(root, 180, 320);
    benchmark::DoNotOptimize(target->read_pixels().pixels.data());
  }
}
BENCHMARK(BM_ClayFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
