// The clay relief image the clay materials decode: the PNG and the statistics its programs are
// tuned to.
#include "themes/zudev/clay_relief.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/os/base64.hpp"
#include "engine/render/image.hpp"

namespace themes {
namespace {

TEST(ClayRelief, IsAGreyRgbPngOfSmearedClayWithThePartsStatistics) {
  const auto bytes = engine::base64_decode(CLAY_RELIEF_PNG);
  ASSERT_TRUE(bytes);
  // Guards the two header reads below. After the 8-byte signature and the chunk's length and type,
  // width and height fill bytes 16 to 23, which puts the colour type at 25 and the interlace
  // method at 28.
  ASSERT_GT(bytes->size(), 29u);
  EXPECT_EQ((*bytes)[25], 2) << "colour type: RGB";
  EXPECT_EQ((*bytes)[28], 0) << "not interlaced";
  const auto image = engine::decode_png(*bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 512);
  ASSERT_EQ(image->height, 910);
  std::vector<int> values;
  double top = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      // The decoder gives four bytes a pixel even though the PNG is RGB.
      const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey at " << x << "," << y;
      values.push_back(p[0]);
      // Sums the top 20 rows, averaged below over 20 * width pixels.
      if (y < 20) top += p[0];
    }
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  EXPECT_EQ(*lo, 77);
  EXPECT_EQ(*hi, 198);
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
  EXPECT_NEAR(mean, 153.0, 1.0);
  const auto in_band = std::count_if(values.begin(), values.end(), [](int v) { return v >= 141 && v <= 164; });
  // About nine pixels in ten must lie within 141..164, so the relief is mostly flat with few deep
  // marks.
  EXPECT_NEAR(static_cast<double>(in_band) / values.size(), 0.90, 0.02);
  EXPECT_GT(top / (20.0 * image->width), mean + 1.0) << "the top edge is a little lighter";
}

}  // namespace
}  // namespace themes
