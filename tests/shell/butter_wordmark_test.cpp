// The generated home wordmark: the PNG the home page draws it from, made so that the wordmark
// shader's recolouring finds each of its roles.
#include "shell/home/butter_wordmark.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/os/base64.hpp"
#include "engine/render/image.hpp"

namespace shell {
namespace {

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

std::vector<std::uint8_t> wordmark_bytes() {
  auto bytes = engine::base64_decode(BUTTER_WORDMARK_PNG);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(ButterWordmark, IsAnRgbaPngWithAPhysicalSizeAfterTheHeader) {
  const std::vector<std::uint8_t> png = wordmark_bytes();
  ASSERT_GT(png.size(), 33u + 21u);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(png.begin(), png.begin() + 8, signature));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(png, 16), 1024u);
  EXPECT_EQ(be32(png, 20), 468u);
  EXPECT_EQ(png[24], 8);   // bits per channel
  EXPECT_EQ(png[25], 6);   // red, green, blue and alpha
  EXPECT_EQ(png[28], 0);   // not interlaced
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "pHYs");
}

// The shares of 5.207's recolouring over the drawn pixels: each role is present in strength.
TEST(ButterWordmark, OutlineFaceAndDotsEachTakeTheirShare) {
  const auto image = engine::decode_png(wordmark_bytes());
  ASSERT_TRUE(image);
  double outline = 0, face = 0, dot = 0, drawn = 0, clear_edge = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
      const bool border = x == 0 || y == 0 || x == image->width - 1 || y == image->height - 1;
      if (border) clear_edge = std::max(clear_edge, p[3] / 255.0);
      if (p[3] < 128) continue;
      const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
      const float brightness = 0.2126f * r + 0.7152f * g + 0.0722f * b;
      const float o = 1.0f - smoothstep(0.24f, 0.57f, brightness);
      const float d = smoothstep(0.12f, 0.25f, r - g) * smoothstep(0.55f, 0.78f, r) * (1.0f - o);
      outline += o;
      dot += d;
      face += (1.0f - o) * (1.0f - d);
      drawn += 1;
    }
  ASSERT_GT(drawn, 0);
  EXPECT_GT(outline / drawn, 0.35) << "outline";
  EXPECT_GT(face / drawn, 0.30) << "face";
  EXPECT_GT(dot / drawn, 0.012) << "dots";
  EXPECT_EQ(clear_edge, 0.0) << "the wordmark keeps a transparent surround";
}

}  // namespace
}  // namespace shell
