// Start-up cost of the images the game builds in code.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/thread.hpp"
#include "engine/imaging/compositing.hpp"
#include "engine/imaging/gaussian_blur.hpp"
#include "engine/imaging/image_region.hpp"
#include "engine/imaging/lanczos_resize.hpp"
#include "engine/imaging/noise_image.hpp"
#include "engine/imaging/normal_map.hpp"
#include "engine/imaging/svg_raster.hpp"

namespace {

// The one source of settings for the noise benchmarks here, returned by value so that a caller can
// change its copy. The fixed seed makes every run work on the same picture.
engine::NoiseImageSettings grain_settings() {
  engine::NoiseImageSettings settings;
  settings.width = 256;
  settings.height = 256;
  settings.seed = 53617;
  settings.frequency = 0.018f;
  settings.octaves = 2;
  settings.seamless = true;
  return settings;
}

void BM_GrainNoise(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::make_noise_image(grain_settings()));
}
BENCHMARK(BM_GrainNoise)->Unit(benchmark::kMillisecond);

// The same image when no worker thread can start.
void BM_GrainNoiseOnOneThread(benchmark::State& state) {
  // This switch outlasts the function, so it is set back after the loop. Otherwise the benchmarks
  // that run later in this process would also have to do without threads.
  engine::testing::force_thread_start_failure(true);
  for (auto _ : state) benchmark::DoNotOptimize(engine::make_noise_image(grain_settings()));
  engine::testing::force_thread_start_failure(false);
}
BENCHMARK(BM_GrainNoiseOnOneThread)->Unit(benchmark::kMillisecond);

void BM_GrainNoiseAndNormalMap(benchmark::State& state) {
  for (auto _ : state) {
    const engine::Image grain = engine::make_noise_image(grain_settings());
    // Wrap goes with the seamless noise: slopes at the border are taken across to the opposite
    // edge, so the normal map tiles as the heights do. The noise is made anew each time and counts
    // towards the result.
    benchmark::DoNotOptimize(engine::height_to_normal_map(grain, 6.0f, engine::HeightEdge::Wrap));
  }
}
BENCHMARK(BM_GrainNoiseAndNormalMap)->Unit(benchmark::kMillisecond);

// The relief picture's size: 512 × 910 heights.
void BM_NormalMapOfRelief(benchmark::State& state) {
  // Takes over the grain's settings and replaces only the size. 512 × 910 is 465,920 pixels, about
  // seven times the 256 × 256 grain.
  engine::NoiseImageSettings settings = grain_settings();
  settings.width = 512;
  settings.height = 910;
  // Made before the loop, so only the normal map is timed.
  const engine::Image heights = engine::make_noise_image(settings);
  for (auto _ : state) benchmark::DoNotOptimize(engine::height_to_normal_map(heights, 6.0f));
}
BENCHMARK(BM_NormalMapOfRelief)->Unit(benchmark::kMillisecond);

// The adjacent raw literals are joined into one string. The view box is 100 units wide, so at 256
// pixels one unit covers 2.56.
const std::string kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
    R"(<path d="M24 17 Q22 16 24 15 L86 48 Q90 51 86 54 L24 86 Q22 86 24 84 Z" fill="#63334E"/>)"
    R"(<circle cx="50" cy="50" r="13" fill="#ffffff" opacity="0.5"/></svg>)";

// One code-drawn icon at 256 pixels with its soft shadow (sigma 1.3 view units).
void BM_SvgIconWithSoftShadow(benchmark::State& state) {
  for (auto _ : state) {
    engine::Image body = engine::rasterize_svg_to_size(kIcon, 256, 256);
    // The blur is given in pixels: 1.3 view units × 2.56 is about 3.3. Another icon size would
    // need another value.
    engine::Image shadow =
        engine::soft_shadow(body, engine::Color{0.68f, 0.43f, 0.19f, 0.25f}, 0, 8, 3.3f);
    // The result ends up in the first argument: the body is laid over the shadow, and the shadow
    // image is what is kept.
    engine::composite_over(shadow, body);
    benchmark::DoNotOptimize(shadow);
  }
}
BENCHMARK(BM_SvgIconWithSoftShadow)->Unit(benchmark::kMillisecond);

void BM_SvgRasterise256(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::rasterize_svg_to_size(kIcon, 256, 256));
}
BENCHMARK(BM_SvgRasterise256)->Unit(benchmark::kMillisecond);

void BM_GaussianBlur256(benchmark::State& state) {
  // Rasterised once outside the loop, so the blur is measured alone.
  const engine::Image body = engine::rasterize_svg_to_size(kIcon, 256, 256);
  for (auto _ : state) benchmark::DoNotOptimize(engine::gaussian_blur(body, 3.3f));
}
BENCHMARK(BM_GaussianBlur256)->Unit(benchmark::kMillisecond);

// One atlas cell cut out and enlarged for a celebration tile.
void BM_AtlasCellToLargeTile(benchmark::State& state) {
  const engine::Image atlas = engine::rasterize_svg_to_size(kIcon, 1024, 1024);
  for (auto _ : state) {
    // Each of the 8 × 8 cells is 128 pixels wide and high. Counted from 0, cell 45 is 5 × 8 + 5,
    // so row 5 and column 5, with its corner at (640, 640).
    const engine::Image cell =
        engine::cut_region(atlas, engine::grid_cell_rect(1024, 1024, 8, 8, 45));
    // From 128 to 512 pixels, four times in each direction.
    benchmark::DoNotOptimize(engine::resize_lanczos(cell, 512, 512));
  }
}
BENCHMARK(BM_AtlasCellToLargeTile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
