/*
 * Checks rectangle handling, ink search and Lanczos resizing on images with known contents.
 * Cutting and clamping are tested together, since a cut must hold exactly the pixels of the
 * clamped rectangle. Requests that fall outside give an empty rectangle or no value. The resize
 * tests rely on things any size must keep: a constant stays constant, an even mix keeps its
 * average, and transparent pixels add no colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/imaging/image_region.hpp"
#include "engine/imaging/lanczos_resize.hpp"

namespace engine {
namespace {

// Each pixel holds its own index, y * width + x, so a cut shows where its pixels came from. Values
// repeat after 256 pixels; the 8 by 6 images used here have 48.
Image numbered(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.format = ImageFormat::L8;
  for (int i = 0; i < width * height; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i));
  return image;
}

TEST(CutRegion, ClampsTheRectToTheImage) {
  const Image image = numbered(8, 6);
  struct Case {
    PixelRect asked;
    PixelRect kept;
  };
  // Clamping moves the edges and doesn't shift the rectangle: asked from -2 with width 4, the
  // right edge is at 2, so columns 0 and 1 are kept. In the last case 2147483000 + 2000 doesn't
  // fit a 32-bit int, so the far edge can't be added up in that type.
  const Case cases[] = {
      {{2, 1, 3, 2}, {2, 1, 3, 2}},        // inside
      {{-2, -1, 4, 3}, {0, 0, 2, 2}},      // over the top-left corner
      {{6, 4, 10, 10}, {6, 4, 2, 2}},      // over the bottom-right corner
      {{-5, -5, 100, 100}, {0, 0, 8, 6}},  // around the whole image
      {{8, 0, 2, 2}, {}},                  // just past the right edge
      {{1, 1, -3, 2}, {}},                 // negative size
      {{2147483000, 0, 2000, 2}, {}},      // far away, no overflow
  };
  for (const Case& c : cases) {
    const PixelRect kept = clamp_to_image(image, c.asked);
    EXPECT_EQ(kept, c.kept) << c.asked.x << "," << c.asked.y;
    const Image cut = cut_region(image, c.asked);
    ASSERT_EQ(cut.width, c.kept.width);
    ASSERT_EQ(cut.height, c.kept.height);
    EXPECT_EQ(cut.format, ImageFormat::L8);
    for (int y = 0; y < cut.height; ++y)
      for (int x = 0; x < cut.width; ++x)
        ASSERT_EQ(cut.pixels[static_cast<std::size_t>(y * cut.width + x)],
                  (c.kept.y + y) * 8 + c.kept.x + x);
  }
}

TEST(GridCellRect, NumbersCellsAlongRows) {
  EXPECT_EQ(grid_cell_rect(1024, 1024, 8, 8, 0), (PixelRect{0, 0, 128, 128}));
  // 45 is 5 * 8 + 5, so row 5 and column 5, each 5 * 128 = 640 in.
  EXPECT_EQ(grid_cell_rect(1024, 1024, 8, 8, 45), (PixelRect{640, 640, 128, 128}));
  // 1030 / 8 leaves 6 pixels over. They belong to no cell, and cell 7 starts at 7 * 128 = 896.
  EXPECT_EQ(grid_cell_rect(1030, 1024, 8, 8, 7), (PixelRect{896, 0, 128, 128}));
  // The last of the 64 cells is number 63.
  EXPECT_EQ(grid_cell_rect(1024, 1024, 8, 8, 64), PixelRect{});
  EXPECT_EQ(grid_cell_rect(1024, 1024, 8, 8, -1), PixelRect{});
  EXPECT_EQ(grid_cell_rect(1024, 1024, 0, 8, 0), PixelRect{});
}

// Only the asked channels count as ink, only inside the rect; an L8 image has none to read.
TEST(InkBounds, HoldsTheInkOfTheAskedChannelsInsideTheRect) {
  Image image = Image::filled(8, 6, 0u);
  const auto put = [&](int x, int y, int channel) {
    image.pixels[std::size_t(y * 8 + x) * 4 + std::size_t(channel)] = 200;
  };
  put(2, 1, 0);  // red
  put(5, 3, 2);  // blue
  put(7, 5, 3);  // alpha
  // The last argument is a bit mask with one bit per channel: 1 red, 2 green, 4 blue, 8 alpha.
  EXPECT_EQ(ink_bounds(image, {0, 0, 8, 6}, 1), (PixelRect{2, 1, 1, 1}));
  // Both end pixels count: from (2, 1) to (5, 3) is 4 wide and 3 high.
  EXPECT_EQ(ink_bounds(image, {0, 0, 8, 6}, 1 | 4), (PixelRect{2, 1, 4, 3}));
  EXPECT_EQ(ink_bounds(image, {0, 0, 8, 6}, 8), (PixelRect{7, 5, 1, 1}));
  // The rectangle covers columns 3 to 7 and rows 0 to 3, which leaves out the red and alpha pixels
  // although their channels are asked for.
  EXPECT_EQ(ink_bounds(image, {3, 0, 5, 4}, 1 | 4 | 8), (PixelRect{5, 3, 1, 1}));
  EXPECT_EQ(ink_bounds(image, {-4, -4, 100, 100}, 15), (PixelRect{2, 1, 6, 5}));
  EXPECT_EQ(ink_bounds(image, {0, 0, 8, 6}, 2), std::nullopt);
  EXPECT_EQ(ink_bounds(numbered(8, 6), {0, 0, 8, 6}, 15), std::nullopt);
}

TEST(LanczosResize, KeepsAConstantImageConstant) {
  const Image colour = Image::filled(37, 23, 0x3C8AD2B4u);
  // Covers enlarging, shrinking, the unchanged size and a single pixel. Filter weights that didn't
  // add up to one would shift the constant.
  for (const auto& [width, height] : {std::pair{512, 512}, {9, 5}, {37, 23}, {1, 1}}) {
    const Image resized = resize_lanczos(colour, width, height);
    ASSERT_EQ(resized.width, width);
    ASSERT_EQ(resized.height, height);
    for (std::size_t i = 0; i < resized.pixels.size(); i += 4) {
      ASSERT_NEAR(resized.pixels[i], 0x3C, 1);
      ASSERT_NEAR(resized.pixels[i + 1], 0x8A, 1);
      ASSERT_NEAR(resized.pixels[i + 2], 0xD2, 1);
      ASSERT_NEAR(resized.pixels[i + 3], 0xB4, 1);
    }
  }
}

TEST(LanczosResize, DownscaledCheckerboardAveragesToMidGrey) {
  Image board;
  board.width = board.height = 64;
  board.format = ImageFormat::L8;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) board.pixels.push_back((x + y) % 2 ? 255 : 0);
  const Image small = resize_lanczos(board, 8, 8);
  ASSERT_EQ(small.format, ImageFormat::L8);
  // Each result pixel averages equal numbers of 0 and 255, which is 127.5.
  for (const auto pixel : small.pixels) EXPECT_NEAR(pixel, 128, 2);
}

TEST(LanczosResize, TransparentPixelsLendNoColour) {
  // Opaque red beside transparent black: the soft edge stays red, only its alpha fades.
  Image half = Image::filled(16, 4, 0x00000000u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 16 + x) * 4;
      half.pixels[i] = 255;
      half.pixels[i + 3] = 255;
    }
  const Image wide = resize_lanczos(half, 64, 4);
  for (int x = 0; x < 64; ++x) {
    const std::size_t i = static_cast<std::size_t>(x) * 4;
    // At very low alpha, rounding makes the recovered colour too coarse to judge, so those pixels
    // are passed over.
    if (wide.pixels[i + 3] > 8) {
      EXPECT_GE(wide.pixels[i], 250) << x;
    }
    EXPECT_EQ(wide.pixels[i + 1], 0);
  }
}

TEST(LanczosResize, RefusesBadSizes) {
  const Image image = Image::filled(4, 4, 0xFFFFFFFFu);
  EXPECT_TRUE(resize_lanczos(image, 0, 4).empty());
  EXPECT_TRUE(resize_lanczos(image, 4, -2).empty());
  // One past the largest allowed side, so the limit itself stays usable.
  EXPECT_TRUE(resize_lanczos(image, kMaxResizeSide + 1, 4).empty());
  EXPECT_TRUE(resize_lanczos(Image{}, 4, 4).empty());
}

}  // namespace
}  // namespace engine
