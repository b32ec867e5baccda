// The loader's share of getting a look's assets ready: seven 1.3-megapixel PNGs decoded with
// their mip chains by the two workers (target: all seven within 400 ms), the largest upload the
// main thread then makes, one image and its chain into a texture (target: 8 ms), and a shutdown
// while large images decode (target: joined within 100 ms). Run the upload with
// SDL_VIDEODRIVER=offscreen and LP_NUM_THREADS=4.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/thread.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
// One image has 1,310,720 pixels, which is 5,242,880 bytes at four bytes each. A full mip chain
// adds about a third.
constexpr int kWidth = 1024, kHeight = 1280, kImages = 7;

// Clay-like maps: smooth relief with fine grain, so the PNG compresses as real art does.
Image atlas(int seed) {
  Image image = Image::filled(kWidth, kHeight, 0);
  // The + 1 matters for seed 0: a zero state would stay zero through all the shifts below, and the
  // grain would be flat. The unsigned product may wrap.
  std::uint32_t state = 0x9E3779B9u * static_cast<std::uint32_t>(seed + 1);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // One xorshift step for each pixel in row order, so a given seed always yields the same
      // picture.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // Stays between 0.1 and 0.9. With the grain at most 1, the red value below reaches no more
      // than about 233 and the others stay lower, so no cast leaves the byte range.
      const float smooth = 0.5f + 0.4f * std::sin(x * 0.013f + seed) * std::cos(y * 0.011f);
      const float grain = static_cast<float>(state & 0xFF) / 255.0f;
      const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      image.pixels[i] = static_cast<std::uint8_t>((smooth * 0.85f + grain * 0.15f) * 255);
      image.pixels[i + 1] = static_cast<std::uint8_t>(smooth * 200);
      image.pixels[i + 2] = static_cast<std::uint8_t>(grain * 90 + 80);
      image.pixels[i + 3] = 255;
    }
  return image;
}

// Writes the seven PNGs into a folder of its own process and removes the whole folder at the end,
// including the larger images and the user folder that the benchmarks place in it.
struct Assets {
  fs::path root;
  Assets() {
    root = fs::temp_directory_path() / ("plinvor-bench-loader-" + std::to_string(::getpid()));
    fs::create_directories(root);
    for (int i = 0; i < kImages; ++i) write_png_file((root / ("map-" + std::to_string(i) + ".png")).string(), atlas(i));
  }
  ~Assets() { fs::remove_all(root); }
};

Assets& assets() {
  // Created on the first call and shared from then on, so the images are drawn and encoded only
  // once. The folder goes away when the program exits normally.
  static Assets a;
  return a;
}

void BM_DecodeSevenAtlasesWithMips(benchmark::State& state) {
  Assets& a = assets();
  for (auto _ : state) {
    LoaderOptions options;
    options.root = a.root;
    options.user_data = a.root / "user";
    // A new loader for each pass, so that images held by the one before cannot shorten the
    // decoding.
    ResourceLoader loader(options);
    // All requests go out before the first wait, so the workers can overlap. Waiting in order
    // costs nothing extra, since the pass ends with the slowest image anyway.
    for (int i = 0; i < kImages; ++i) loader.request("map-" + std::to_string(i));
    for (int i = 0; i < kImages; ++i)
      while (loader.status("map-" + std::to_string(i)) == LoadStatus::InProgress) thread_sleep_us(200);
    // A failed load ends the waiting too, so the counter tells the difference for the last image:
    // 1 if it loaded, 0 if not.
    state.counters["loaded"] = static_cast<double>(loader.status("map-6") == LoadStatus::Loaded);
  }
}
BENCHMARK(BM_DecodeSevenAtlasesWithMips)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargestMainThreadUpload(benchmark::State& state) {
  // The static window keeps the GL context alive between calls of this function. It has to exist
  // before the renderer, which is created from its shader version and GL name.
  static std::unique_ptr<Window> window = create_offscreen_gl_context({64, 64});
  if (!window) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  auto renderer = GlRenderer3D::create(window->shader_version_line(), window->gl_renderer());
  LoaderOptions options;
  options.root = assets().root;
  options.user_data = assets().root / "user";
  ResourceLoader loader(options);
  const auto loaded = loader.load_image("map-0");
  if (!loaded) return state.SkipWithError("the atlas did not load");
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    // Every pass gets its own copy and from it a new texture, so the upload really takes place
    // each time. The copying itself is not timed.
    auto image = std::make_shared<LoadedImage>(*loaded);  // as a worker hands it over
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto texture = texture_from_loaded(image);
    renderer->prepare_texture(texture, true);
    // GL may only queue the work; waiting for it to finish brings the transfer into the measured
    // time.
    gl().Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // With 20 sorted samples this is index 10, the upper of the two middle values.
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_LargestMainThreadUpload)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShutdownMidDecode(benchmark::State& state) {
  Assets& a = assets();
  // The initialiser of a static runs once, so the large files are written on the first call only,
  // however often the function is entered.
  static const bool big = [&] {
    // 4096 × 4096 pixels take 67,108,864 bytes, long enough in decoding for the shutdown to come
    // in the middle.
    Image image = Image::filled(4096, 4096, 0);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = static_cast<std::uint8_t>((i >> 6) ^ (i >> 13));
    for (int i = 0; i < 4; ++i) write_png_file((a.root / ("big-" + std::to_string(i) + ".png")).string(), image);
    return true;
  }();
  (void)big;
  std::vector<double> ms;
  for (auto _ : state) {
    LoaderOptions options;
    options.root = a.root;
    options.user_data = a.root / "user";
    ResourceLoader loader(options);
    // Four requests for two workers, so there can be waiting images as well as running decodes
    // when the shutdown begins.
    for (int i = 0; i < 4; ++i) loader.request("big-" + std::to_string(i));
    thread_sleep_ms(30);  // both workers are inside a decode
    const auto start = std::chrono::steady_clock::now();
    // Called explicitly so that the clock covers the joining alone and not the rest of the
    // loader's destruction.
    loader.shutdown();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["join_p50_ms"] = ms[ms.size() / 2];
  state.counters["join_worst_ms"] = ms.back();
}
BENCHMARK(BM_ShutdownMidDecode)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
