/*
 * Checks generated noise and the normal maps made from grey heights. The noise tests share one
 * seamless image and look at its range, its edges and whether it can be repeated exactly;
 * variations start from the same settings with a few fields changed. The normal map tests use flat
 * images and even ramps, where the expected bytes follow from the slope. Both functions answer
 * unusable input with an empty image, which is tested as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/thread.hpp"
#include "engine/imaging/noise_image.hpp"
#include "engine/imaging/normal_map.hpp"

namespace engine {
namespace {

NoiseImageSettings grain_settings() {
  NoiseImageSettings settings;
  settings.width = 256;
  settings.height = 256;
  settings.seed = 53617;
  settings.frequency = 0.018f;
  settings.octaves = 2;
  settings.seamless = true;
  return settings;
}

// One byte per pixel, so this suits L8 images only.
int value(const Image& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// The image is made once for the whole suite, since the tests only read it. A test that changed it
// would affect those that run after it.
class GrainNoise : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { image_ = make_noise_image(grain_settings()); }
  static Image image_;
};
Image GrainNoise::image_;

TEST_F(GrainNoise, IsGreyscaleOfTheAskedSizeAndUsesAWideRange) {
  ASSERT_EQ(image_.format, ImageFormat::L8);
  ASSERT_EQ(image_.width, 256);
  ASSERT_EQ(image_.height, 256);
  ASSERT_EQ(image_.pixels.size(), 256u * 256u);
  const auto [low, high] = std::minmax_element(image_.pixels.begin(), image_.pixels.end());
  double mean = 0.0;
  for (const auto pixel : image_.pixels) mean += pixel;
  mean /= static_cast<double>(image_.pixels.size());
  // These loose bounds catch noise that is flat, squeezed into a narrow band or shifted to one
  // side, without fixing exact values.
  EXPECT_NEAR(mean, 127.5, 20.0);
  EXPECT_LT(*low, 80);
  EXPECT_GT(*high, 175);
}

TEST_F(GrainNoise, WrapsAcrossBothEdgesLikeNeighboursInside) {
  // The steepest step between neighbours inside bounds what a seam may show.
  int inner_step = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 1; x < 256; ++x)
      inner_step = std::max(inner_step, std::abs(value(image_, x, y) - value(image_, x - 1, y)));
  for (int y = 1; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      inner_step = std::max(inner_step, std::abs(value(image_, x, y) - value(image_, x, y - 1)));
  ASSERT_GT(inner_step, 0);
  // This bound also gives the seam check its force: if steep steps were normal inside, a visible
  // seam would pass too.
  ASSERT_LT(inner_step, 12);  // smooth at this frequency

  int seam_step = 0;
  for (int i = 0; i < 256; ++i) {
    // Column 0 and column 255 become neighbours when the image is tiled, and so do the first and
    // last rows.
    seam_step = std::max(seam_step, std::abs(value(image_, 0, i) - value(image_, 255, i)));
    seam_step = std::max(seam_step, std::abs(value(image_, i, 0) - value(image_, i, 255)));
  }
  EXPECT_LE(seam_step, inner_step);
}

TEST_F(GrainNoise, IsDeterministicForItsSeed) {
  EXPECT_EQ(make_noise_image(grain_settings()).pixels, image_.pixels);
  // Rows shared among workers come out the same when no worker can start.
  testing::force_thread_start_failure(true);
  const Image alone = make_noise_image(grain_settings());
  testing::force_thread_start_failure(false);
  EXPECT_EQ(alone.pixels, image_.pixels);
  NoiseImageSettings other = grain_settings();
  // The next seed up must already give a different image.
  other.seed = 53618;
  EXPECT_NE(make_noise_image(other).pixels, image_.pixels);
}

TEST(NoiseImage, PlainModeAndBadSizes) {
  NoiseImageSettings settings = grain_settings();
  settings.seamless = false;
  settings.width = 64;
  settings.height = 32;
  const Image plain = make_noise_image(settings);
  EXPECT_EQ(plain.width, 64);
  EXPECT_EQ(plain.height, 32);
  // A smallest value equal to the largest would mean a flat image.
  EXPECT_NE(*std::min_element(plain.pixels.begin(), plain.pixels.end()),
            *std::max_element(plain.pixels.begin(), plain.pixels.end()));
  for (const auto& [width, height] : {std::pair{0, 16}, {16, -1}, {100000, 4}}) {
    settings.width = width;
    settings.height = height;
    EXPECT_TRUE(make_noise_image(settings).empty());
  }
  // Factors that would push the lattice lookup out of range are refused, not floored.
  settings.width = settings.height = 16;
  for (const float frequency : {std::nanf(""), 1.0e9f}) {
    settings.frequency = frequency;
    EXPECT_TRUE(make_noise_image(settings).empty());
  }
}

// Heights start at 40 and rise by the step per pixel. With 16 pixels and a step of 4 the last is
// 40 + 4 * 15 = 100, well inside a byte, so the ramp never wraps round.
Image grey_ramp(int width, int height, bool along_x, int step) {
  Image image;
  image.width = width;
  image.height = height;
  image.format = ImageFormat::L8;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(40 + step * (along_x ? x : y));
  return image;
}

std::array<int, 4> normal_at(const Image& normals, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * normals.width + x) * 4;
  return {normals.pixels[i], normals.pixels[i + 1], normals.pixels[i + 2], normals.pixels[i + 3]};
}

TEST(NormalMap, FlatHeightsFaceStraightOut) {
  for (const HeightEdge edge : {HeightEdge::Clamp, HeightEdge::Wrap}) {
    const Image normals = height_to_normal_map(Image::filled(8, 8, 0x80808080u), 6.0f, edge);
    ASSERT_EQ(normals.format, ImageFormat::Rgba8);
    // A component from -1 to 1 is stored as (n * 0.5 + 0.5) * 255. Zero gives 127.5, rounded to
    // 128, and the 1 facing outwards gives 255.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(normal_at(normals, x, y), (std::array{128, 128, 255, 255}));
  }
}

TEST(NormalMap, RampsTiltAwayFromTheRisingSide) {
  constexpr int kStep = 4;  // grey levels per pixel
  constexpr float kStrength = 6.0f;
  // Here 6 * 4 / 255 is about 0.094 and the length about 1.0044. The tilted byte comes to 115.55,
  // rounded to 116, and the facing byte to 254.44, rounded to 254. Values under 128 lean towards
  // the lower side.
  const float slope = kStrength * kStep / 255.0f;
  const float length = std::sqrt(1.0f + slope * slope);
  const int tilted = static_cast<int>(std::lround((-slope / length * 0.5f + 0.5f) * 255.0f));
  const int facing = static_cast<int>(std::lround((1.0f / length * 0.5f + 0.5f) * 255.0f));

  const Image rising_right = height_to_normal_map(grey_ramp(16, 8, true, kStep), kStrength);
  const Image rising_down = height_to_normal_map(grey_ramp(8, 16, false, kStep), kStrength);
  for (const int i : {0, 5, 15}) {  // the clamped edges keep the ramp's slope too
    SCOPED_TRACE(i);
    EXPECT_EQ(normal_at(rising_right, i, 4), (std::array{tilted, 128, facing, 255}));
    EXPECT_EQ(normal_at(rising_down, 4, i), (std::array{128, tilted, facing, 255}));
  }
  // Wrapping sees the drop from the top of the ramp back to its foot.
  const Image wrapped =
      height_to_normal_map(grey_ramp(16, 8, true, kStep), kStrength, HeightEdge::Wrap);
  EXPECT_EQ(normal_at(wrapped, 5, 4)[0], tilted);
  // At column 0 the left neighbour is now column 15, with height 100 against 44 on the right. The
  // ground falls to the right, so the normal leans that way.
  EXPECT_GT(normal_at(wrapped, 0, 4)[0], 128);
}

TEST(NormalMap, ReadsTheRedChannelOfColourImagesAndRefusesBrokenOnes) {
  Image colour = Image::filled(4, 1, 0x000000FFu);
  colour.pixels[3 * 4] = 255;  // red rises at the right end only
  const Image normals = height_to_normal_map(colour, 1.0f);
  // Pixel 2 borders the bright one and tilts away from it; pixel 0 has only equal heights around
  // it and stays level.
  EXPECT_LT(normal_at(normals, 2, 0)[0], 128);
  EXPECT_EQ(normal_at(normals, 0, 0)[0], 128);
  Image broken = Image::filled(4, 4, 0);
  // One byte short of what width and height call for.
  broken.pixels.pop_back();
  EXPECT_TRUE(height_to_normal_map(broken, 6.0f).empty());
  EXPECT_TRUE(height_to_normal_map(Image{}, 6.0f).empty());
}

}  // namespace
}  // namespace engine
