/*
 * Checks blurring, shadows and compositing on small images whose results can be worked out by
 * hand. The blur is compared with a Gaussian computed directly, and the other tests look at single
 * pixels inside, outside and on the edge of simple shapes. Colour is straight rather than
 * multiplied by alpha, so several checks make sure that transparent pixels don't tint or darken
 * their neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/imaging/compositing.hpp"
#include "engine/imaging/gaussian_blur.hpp"

namespace engine {
namespace {

// Gives the byte offset of a pixel's first channel: (20, 20) in a 41 wide RGBA image is (20 * 41 +
// 20) * 4 = 3360.
std::size_t at(const Image& image, int x, int y) {
  return (static_cast<std::size_t>(y) * image.width + x) * image.channels();
}

// Starting at byte 3 and stepping by 4 visits just the alpha bytes, so the image must be RGBA.
double total_alpha(const Image& image) {
  double sum = 0.0;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) sum += image.pixels[i];
  return sum;
}

// Direct two-dimensional gaussian, normalised over the same taps the blur uses.
double reference_weight(int dx, int dy, double sigma) {
  // Three sigmas rounded up: 1.0 gives 3, 1.3 gives 4 and 2.5 gives 8. The norm is summed along
  // one axis and squared below, because the flat weight is the product of two such rows.
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  double norm = 0.0;
  for (int i = -radius; i <= radius; ++i) norm += std::exp(-0.5 * i * i / (sigma * sigma));
  if (std::abs(dx) > radius || std::abs(dy) > radius) return 0.0;
  return std::exp(-0.5 * (dx * dx + dy * dy) / (sigma * sigma)) / (norm * norm);
}

TEST(GaussianBlur, SpreadsAPointAsAGaussianKeepingItsColour) {
  for (const float sigma : {1.0f, 1.3f, 2.5f}) {
    SCOPED_TRACE(sigma);
    // The point sits 20 pixels from each border and the widest radius is 8, so nothing is lost at
    // the edges.
    Image image = Image::filled(41, 41, 0x00000000u);
    const std::size_t centre = at(image, 20, 20);
    image.pixels[centre] = 255;  // an opaque red point
    image.pixels[centre + 3] = 255;
    const Image blurred = gaussian_blur(image, sigma);
    ASSERT_EQ(blurred.width, 41);
    for (int y = 0; y < 41; ++y) {
      for (int x = 0; x < 41; ++x) {
        const std::size_t i = at(blurred, x, y);
        const double expected = 255.0 * reference_weight(x - 20, y - 20, sigma);
        ASSERT_NEAR(blurred.pixels[i + 3], expected, 1.0) << x << "," << y;
        // Transparent surroundings must not darken the point as it spreads.
        if (blurred.pixels[i + 3] > 0) {
          ASSERT_EQ(blurred.pixels[i], 255) << x << "," << y;
        }
      }
    }
  }
}

TEST(GaussianBlur, PreservesTotalAlphaAwayFromTheBorder) {
  Image image = Image::filled(64, 64, 0x00000000u);
  for (int y = 24; y < 40; ++y)
    for (int x = 20; x < 44; ++x) image.pixels[at(image, x, y) + 3] = 200;
  const double before = total_alpha(image);
  // This sigma reaches 12 pixels, and the block is at least 20 from each border, so the total may
  // change by rounding alone.
  const Image blurred = gaussian_blur(image, 3.9f);
  EXPECT_NEAR(total_alpha(blurred), before, 0.002 * before);
  EXPECT_LT(blurred.pixels[at(blurred, 32, 32) + 3], 201);
  EXPECT_GT(blurred.pixels[at(blurred, 32, 20) + 3], 0);  // spread above the block
}

TEST(GaussianBlur, LeavesImagesAloneForNoSigmaAndBlursGreyscale) {
  Image grey;
  grey.width = 9;
  grey.height = 1;
  grey.format = ImageFormat::L8;
  grey.pixels = {0, 0, 0, 0, 255, 0, 0, 0, 0};
  EXPECT_EQ(gaussian_blur(grey, 0.0f).pixels, grey.pixels);
  // A NaN sigma counts as no blur.
  EXPECT_EQ(gaussian_blur(grey, std::nanf("")).pixels, grey.pixels);
  const Image blurred = gaussian_blur(grey, 1.0f);
  EXPECT_LT(blurred.pixels[4], 255);
  EXPECT_EQ(blurred.pixels[3], blurred.pixels[5]);
  // A buffer that disagrees with its size is returned untouched, never read past its end.
  Image broken = Image::filled(4, 4, 0xFFFFFFFFu);
  broken.pixels.resize(10);
  EXPECT_EQ(gaussian_blur(broken, 2.0f).pixels.size(), 10u);
}

TEST(SoftShadow, IsTheShapeMovedTintedAndBlurred) {
  Image shape = Image::filled(32, 32, 0x00000000u);
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 24; ++x) shape.pixels[at(shape, x, y) + 3] = 255;
  const Color shadow_colour = Color::hex_rgb(0xAD6D31);
  const Image sharp = soft_shadow(
      shape, Color{shadow_colour.r, shadow_colour.g, shadow_colour.b, 0.25f}, 0, 9, 0.0f);
  // The shape fills rows 8 to 15 and moves down by 9, to rows 17 to 24. Row 12 is therefore empty
  // and row 20 filled, with alpha 0.25 * 255 = 63.75, rounded to 64.
  EXPECT_EQ(sharp.pixels[at(sharp, 16, 12) + 3], 0);
  const std::size_t moved = at(sharp, 16, 20);
  EXPECT_EQ(sharp.pixels[moved + 3], 64);
  EXPECT_EQ(sharp.pixels[moved], 0xAD);
  const Image soft = soft_shadow(shape, Color{0.0f, 0.0f, 0.0f, 1.0f}, 0, 0, 2.0f);
  // Row 17 is two below the unmoved shape, so alpha there can come from the blur alone; row 8 is
  // its top edge and loses some.
  EXPECT_GT(soft.pixels[at(soft, 16, 17) + 3], 0);
  EXPECT_LT(soft.pixels[at(soft, 16, 8) + 3], 255);
}

TEST(CompositeOver, BlendsStraightAlphaAndClipsAtTheEdges) {
  Image base = Image::filled(4, 4, 0x0000FFFFu);  // opaque blue
  const Image half_red = Image::filled(2, 2, 0xFF000080u);
  composite_over(base, half_red, 3, -1);  // only one pixel lands, at (3, 0)
  const std::size_t hit = at(base, 3, 0);
  // Alpha 0x80 is 128 / 255, about 0.502, which leaves 128 of the red and 127 of the blue.
  EXPECT_NEAR(base.pixels[hit], 128, 1);
  EXPECT_NEAR(base.pixels[hit + 2], 127, 1);
  EXPECT_EQ(base.pixels[hit + 3], 255);
  EXPECT_EQ(base.pixels[at(base, 2, 0)], 0);
  EXPECT_EQ(base.pixels[at(base, 3, 1)], 0);

  Image clear = Image::filled(1, 1, 0x00000000u);
  // The last argument scales the source's alpha: 255 * 0.5 = 127.5, rounded to 128.
  composite_over(clear, Image::filled(1, 1, 0x20C040FFu), 0, 0, 0.5f);
  EXPECT_EQ(clear.pixels[0], 0x20);  // over nothing, colour is the source's own
  EXPECT_EQ(clear.pixels[3], 128);
}

}  // namespace
}  // namespace engine
