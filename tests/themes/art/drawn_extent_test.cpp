// The extents the pencil tiles and eraser ghosts are cut to: each must hold every inked texel
// of its cell with the texel and a half a bilinear read reaches, and ignore channels that put
// no ink down.
#include "themes/art/bleistift/drawn_extent.hpp"

#include <gtest/gtest.h>

namespace {

constexpr int kCell = 20;  // a 160 x 160 atlas

void put(engine::Image& atlas, int cell, int x, int y, int channel) {
  const int px = (cell % 8) * kCell + x, py = (cell / 8) * kCell + y;
  atlas.pixels[(std::size_t(py) * atlas.width + px) * 4 + channel] = 255;
}

void expect_rect(const engine::Rect2& got, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(got.position.x, x0 / kCell, 1e-6f);
  EXPECT_NEAR(got.position.y, y0 / kCell, 1e-6f);
  EXPECT_NEAR(got.end().x, x1 / kCell, 1e-6f);
  EXPECT_NEAR(got.end().y, y1 / kCell, 1e-6f);
}

TEST(DrawnExtent, CellsHoldTheirInkWithTheBilinearReach) {
  engine::Image atlas = engine::Image::filled(8 * kCell, 8 * kCell, 0x000000FFu);  // opaque black
  put(atlas, 0, 7, 9, 0);                                   // one red texel
  put(atlas, 9, 0, 0, 2);                                   // blue in two corners
  put(atlas, 9, kCell - 1, kCell - 1, 2);
  put(atlas, 10, 5, 5, 1);                                  // green only: no ink
  put(atlas, 17, 3, 12, 0);                                 // red and blue apart
  put(atlas, 17, 15, 4, 2);
  const auto extents = themes::drawn_extents(atlas, 1 | 4);

  expect_rect(extents[0], 7 - 1.5f, 9 - 1.5f, 7 + 2.5f, 9 + 2.5f);
  expect_rect(extents[9], 0, 0, kCell, kCell);  // clamped to the cell
  expect_rect(extents[17], 3 - 1.5f, 4 - 1.5f, 15 + 2.5f, 12 + 2.5f);
  for (int cell : {1, 10, 63}) EXPECT_FALSE(extents[std::size_t(cell)].has_area()) << cell;
  // Alpha counts only when asked for: the opaque background then fills every cell.
  expect_rect(themes::drawn_extents(atlas, 8)[1], 0, 0, kCell, kCell);
}

TEST(DrawnExtent, ImagesItCannotReadKeepWholeCells) {
  engine::Image grey;
  grey.width = grey.height = 8 * kCell;
  grey.format = engine::ImageFormat::L8;
  grey.pixels.assign(std::size_t(grey.width) * grey.height, 0);
  for (const engine::Image& image : {grey, engine::Image{}}) {
    for (const engine::Rect2& r : themes::drawn_extents(image, 1 | 4)) {
      EXPECT_EQ(r, (engine::Rect2{0, 0, 1, 1}));
    }
  }
}

TEST(DrawnExtent, UnionSpansBothAndSkipsEmptyOnes) {
  const engine::Rect2 a{0.1f, 0.2f, 0.3f, 0.3f}, b{0.3f, 0.1f, 0.5f, 0.2f}, none{0.5f, 0.5f, 0, 0};
  const engine::Rect2 both = themes::extent_union(a, b);
  EXPECT_NEAR(both.position.x, 0.1f, 1e-6f);
  EXPECT_NEAR(both.position.y, 0.1f, 1e-6f);
  EXPECT_NEAR(both.end().x, 0.8f, 1e-6f);
  EXPECT_NEAR(both.end().y, 0.5f, 1e-6f);
  EXPECT_EQ(themes::extent_union(a, none), a);
  EXPECT_EQ(themes::extent_union(none, b), b);
}

}  // namespace
