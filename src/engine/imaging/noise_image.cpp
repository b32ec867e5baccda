#include "engine/imaging/noise_image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/core/thread.hpp"
#include "engine/imaging/premultiplied.hpp"
#include "engine/imaging/simplex_noise.hpp"

namespace engine {

namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxOctaves = 8;
// With 8192 pixels and 8 octaves these keep every coordinate below 2^30, inside an int.
constexpr float kMaxFrequency = 4.0f;
constexpr float kMaxLacunarity = 4.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Moves each octave to its own stretch of the noise, so octaves never line up at the origin.
constexpr float kOctaveShift = 19.31f;
// The image is built during start-up; a few workers share its rows. Small images are not
// worth a thread.
constexpr int kMaxWorkers = 4;
constexpr std::size_t kPixelsPerWorker = 16384;

struct Circle {
  std::vector<float> cos_part;
  std::vector<float> sin_part;
};

// One axis of `length` pixels wrapped round a circle whose circumference, in noise units,
// is length × frequency: the noise keeps its scale and the last pixel meets the first.
Circle axis_circle(int length, float frequency, float shift) {
  Circle circle;
  circle.cos_part.resize(static_cast<std::size_t>(length));
  circle.sin_part.resize(static_cast<std::size_t>(length));
  const float radius = static_cast<float>(length) * frequency / kTwoPi;
  for (int i = 0; i < length; ++i) {
    const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(length);
    circle.cos_part[static_cast<std::size_t>(i)] = radius * std::cos(angle) + shift;
    circle.sin_part[static_cast<std::size_t>(i)] = radius * std::sin(angle) + shift;
  }
  return circle;
}

struct Octave {
  float frequency = 0.0f;
  float weight = 0.0f;
  float shift = 0.0f;
  Circle across;  // seamless only
  Circle down;
};

struct NoisePlan {
  const SimplexNoise* noise = nullptr;
  int width = 0;
  bool seamless = false;
  std::vector<Octave> octaves;
  float to_unit = 0.0f;
};

float fractal_value(const NoisePlan& plan, int x, int y) {
  float sum = 0.0f;
  const auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
  for (const Octave& octave : plan.octaves) {
    if (plan.seamless) {
      sum +=
          octave.weight * plan.noise->sample(octave.across.cos_part[ux], octave.across.sin_part[ux],
                                             octave.down.cos_part[uy], octave.down.sin_part[uy]);
    } else {
      sum += octave.weight *
             plan.noise->sample(static_cast<float>(x) * octave.frequency + octave.shift,
                                static_cast<float>(y) * octave.frequency - octave.shift);
    }
  }
  return 0.5f + sum * plan.to_unit;
}

void fill_rows(const NoisePlan& plan, int first_row, int end_row, std::uint8_t* pixels) {
  for (int y = first_row; y < end_row; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * plan.width;
    for (int x = 0; x < plan.width; ++x)
      row[x] = imaging_detail::unit_to_byte(fractal_value(plan, x, y));
  }
}

int worker_count(std::size_t pixels, int height) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto by_size = static_cast<int>(pixels / kPixelsPerWorker);
  return std::clamp(std::min({by_size, static_cast<int>(cores), height}), 1, kMaxWorkers);
}

// Noise coordinates must stay far inside the int range the lattice lookup floors them to.
bool settings_in_range(const NoiseImageSettings& settings) {
  if (settings.width <= 0 || settings.height <= 0 || settings.width > kMaxSide ||
      settings.height > kMaxSide)
    return false;
  const bool finite = std::isfinite(settings.frequency) && std::isfinite(settings.lacunarity) &&
                      std::isfinite(settings.gain);
  return finite && std::abs(settings.frequency) <= kMaxFrequency &&
         std::abs(settings.lacunarity) <= kMaxLacunarity;
}

}  // namespace

Image make_noise_image(const NoiseImageSettings& settings) {
  if (!settings_in_range(settings)) return Image{};
  const int width = settings.width, height = settings.height;
  const SimplexNoise noise(settings.seed);

  NoisePlan plan;
  plan.noise = &noise;
  plan.width = width;
  plan.seamless = settings.seamless;
  float frequency = settings.frequency, weight = 1.0f, total_weight = 0.0f;
  const int octaves = std::clamp(settings.octaves, 1, kMaxOctaves);
  for (int i = 0; i < octaves; ++i) {
    Octave octave;
    octave.frequency = frequency;
    octave.weight = weight;
    octave.shift = kOctaveShift * static_cast<float>(i);
    if (settings.seamless) {
      octave.across = axis_circle(width, frequency, octave.shift);
      octave.down = axis_circle(height, frequency, -octave.shift);
    }
    plan.octaves.push_back(std::move(octave));
    total_weight += weight;
    frequency *= settings.lacunarity;
    weight *= settings.gain;
  }
  plan.to_unit = total_weight > 0.0f ? 0.5f / total_weight : 0.0f;

  Image image;
  image.width = width;
  image.height = height;
  image.format = ImageFormat::L8;
  image.pixels.resize(static_cast<std::size_t>(width) * height);

  // Bands of rows, the last one on this thread; a band whose worker cannot start runs here.
  const int bands = worker_count(image.pixels.size(), height);
  const auto band_start = [&](int band) { return height * band / bands; };
  std::array<Thread, kMaxWorkers> workers;
  std::array<bool, kMaxWorkers> started{};
  for (int band = 0; band + 1 < bands; ++band) {
    const int first = band_start(band), end = band_start(band + 1);
    started[static_cast<std::size_t>(band)] =
        workers[static_cast<std::size_t>(band)].start(
            [&plan, first, end, &image] { fill_rows(plan, first, end, image.pixels.data()); },
            "noise image") == ThreadStartResult::Ok;
  }
  fill_rows(plan, band_start(bands - 1), height, image.pixels.data());
  for (int band = 0; band + 1 < bands; ++band) {
    if (started[static_cast<std::size_t>(band)])
      workers[static_cast<std::size_t>(band)].join();
    else
      fill_rows(plan, band_start(band), band_start(band + 1), image.pixels.data());
  }
  return image;
}

}  // namespace engine
