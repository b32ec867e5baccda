#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "engine/app/gl_functions.hpp"
#include "engine/render/mip_levels.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

Image grey(int width, int height, std::initializer_list<std::uint8_t> values) {
  Image image;
  image.format = ImageFormat::L8;
  image.width = width;
  image.height = height;
  image.pixels.assign(values);
  return image;
}

TEST(MipLevels, EachTexelIsALinearReadAtItsCentre) {
  struct Case {
    const char* what;
    Image from;
    int width, height;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      // Even sides: the rounded mean of each 2 x 2 block (half away from zero).
      {"2 x 2 block", grey(2, 2, {0, 1, 1, 0}), 1, 1, {1}},
      {"4 x 2 blocks", grey(4, 2, {10, 20, 200, 200, 30, 41, 0, 1}), 2, 1, {25, 100}},
      // Odd sides: 3 texels to 1 reads the middle one; 5 to 2 reads a quarter and three quarters.
      {"3 to 1", grey(3, 1, {0, 90, 255}), 1, 1, {90}},
      {"5 to 2", grey(5, 1, {0, 100, 200, 40, 80}), 2, 1, {75, 50}},
      // One texel high stays one high.
      {"1 high", grey(4, 1, {0, 255, 255, 255}), 2, 1, {128, 255}},
  };
  for (const Case& c : cases) {
    const Image next = next_mip_level(c.from);
    EXPECT_EQ(next.width, c.width) << c.what;
    EXPECT_EQ(next.height, c.height) << c.what;
    EXPECT_EQ(next.pixels, c.expected) << c.what;
  }
}

TEST(MipLevels, TheChainEndsAtOneTexelAndKeepsTheFormat) {
  Image rgba = Image::filled(48, 5, 0x10203040u);
  const std::vector<Image> levels = mip_levels_below(rgba);
  ASSERT_EQ(levels.size(), 5u);  // 24x2, 12x1, 6x1, 3x1, 1x1
  EXPECT_EQ(levels[1].width, 12);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels.back().width, 1);
  EXPECT_EQ(levels.back().height, 1);
  for (const Image& level : levels) {
    EXPECT_EQ(level.format, ImageFormat::Rgba8);
    EXPECT_EQ(level.pixels, Image::filled(level.width, level.height, 0x10203040u).pixels);
  }
  EXPECT_TRUE(mip_levels_below(Image::filled(1, 1, 0xffffffffu)).empty());
}

// The levels the driver's own mipmap blit makes, read back level by level.
std::vector<Image> driver_levels(const Image& image) {
  const GlFunctions& g = gl();
  GLuint texture = 0, framebuffer = 0;
  g.GenTextures(1, &texture);
  g.BindTexture(GL_TEXTURE_2D, texture);
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  g.GenerateMipmap(GL_TEXTURE_2D);
  g.GenFramebuffers(1, &framebuffer);
  g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  std::vector<Image> levels;
  for (int level = 1, w = image.width / 2, h = image.height / 2; w >= 1 || h >= 1;
       ++level, w /= 2, h /= 2) {
    Image out = Image::filled(std::max(1, w), std::max(1, h), 0);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    levels.push_back(std::move(out));
    if (w <= 1 && h <= 1) break;
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  g.DeleteFramebuffers(1, &framebuffer);
  g.DeleteTextures(1, &texture);
  return levels;
}

TEST(MipLevels, MatchWhatTheDriverMakesWithinALevel) {
  if (testing::shared_gl_window() == nullptr) GTEST_SKIP() << "no GL context";
  // Odd and even sides on the way down (75 -> 37 -> 18 -> 9 -> 4 ...), noise in every channel.
  Image image = Image::filled(75, 40, 0);
  std::mt19937 noise(7);
  for (std::uint8_t& byte : image.pixels) byte = std::uint8_t(noise() & 0xff);
  const std::vector<Image> theirs = driver_levels(image);
  ASSERT_EQ(mip_levels_below(image).size(), theirs.size());
  // Each step from the level before as the driver made it: rounding apart, the same reads (the
  // driver rounds in its own way, so levels made from levels drift apart by a level or two).
  for (std::size_t level = 0; level < theirs.size(); ++level) {
    const Image ours = next_mip_level(level == 0 ? image : theirs[level - 1]);
    ASSERT_EQ(ours.width, theirs[level].width) << "level " << level + 1;
    ASSERT_EQ(ours.height, theirs[level].height) << "level " << level + 1;
    int worst = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i)
      worst = std::max(worst, std::abs(int(ours.pixels[i]) - int(theirs[level].pixels[i])));
    EXPECT_LE(worst, 1) << "level " << level + 1;
  }
}

}  // namespace
}  // namespace engine
