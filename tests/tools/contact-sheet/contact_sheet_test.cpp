// The contact sheet: seven portrait screenshots in three columns on a portrait sheet, the short
// last row centred, each tile's picture in its own cell over the ground, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "contact_sheet.hpp"

namespace contact_sheet {
namespace {

std::array<std::uint8_t, 4> pixel(const engine::Image& image, int x, int y) {
  const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

TEST(ContactSheet, SevenPortraitShotsFillThreeRowsWithTheLastOneCentred) {
  const SheetLayout layout;  // 720 x 1280, three columns
  std::vector<Cell> cells;
  for (int i = 0; i < 7; ++i) {
    const std::optional<Cell> cell = cell_for(layout, 7, i, 720, 1280);
    ASSERT_TRUE(cell) << i;
    cells.push_back(*cell);
  }
  // Same size, same proportions as the shots, inside the sheet and apart from each other.
  for (const Cell& c : cells) {
    EXPECT_EQ(c.width, cells[0].width);
    EXPECT_NEAR(float(c.height) / float(c.width), 1280.0f / 720.0f, 0.01f);
    EXPECT_GE(c.x, 0);
    EXPECT_GE(c.y, 0);
    EXPECT_LE(c.x + c.width, layout.width);
    EXPECT_LE(c.y + c.height, layout.height);
  }
  EXPECT_GE(cells[1].x - (cells[0].x + cells[0].width), layout.gap);
  EXPECT_GE(cells[3].y - (cells[0].y + cells[0].height), layout.gap);
  EXPECT_EQ(cells[2].y, cells[0].y);
  EXPECT_EQ(cells[3].x, cells[0].x);
  EXPECT_NEAR(cells[6].x + cells[6].width / 2.0f, layout.width / 2.0f, 1.0f);
  // The grid sits in the middle of the sheet.
  EXPECT_NEAR(cells[0].y, layout.height - (cells[6].y + cells[6].height), 1.0f);
  // Too many to fit, or nothing to lay out.
  EXPECT_FALSE(cell_for(layout, 13, 0, 720, 1280));
  EXPECT_FALSE(cell_for(layout, 0, 0, 720, 1280));
  EXPECT_FALSE(cell_for(layout, 7, 7, 720, 1280));
}

TEST(ContactSheet, EachTilesPictureLandsInItsCellOverTheGround) {
  const SheetLayout layout{.width = 200, .height = 300, .columns = 2, .gap = 4};
  const std::uint32_t colours[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
  std::vector<engine::Image> tiles;
  for (const std::uint32_t c : colours) tiles.push_back(engine::Image::filled(40, 60, c));
  std::string error;
  const std::optional<engine::Image> sheet = compose(layout, tiles, error);
  ASSERT_TRUE(sheet) << error;
  ASSERT_EQ(sheet->width, 200);
  ASSERT_EQ(sheet->height, 300);
  for (int i = 0; i < 3; ++i) {
    const Cell cell = *cell_for(layout, 3, i, 40, 60);
    const auto middle = pixel(*sheet, cell.x + cell.width / 2, cell.y + cell.height / 2);
    EXPECT_EQ(middle[0], i == 0 ? 255 : 0) << i;
    EXPECT_EQ(middle[1], i == 1 ? 255 : 0) << i;
    EXPECT_EQ(middle[2], i == 2 ? 255 : 0) << i;
    EXPECT_EQ(middle[3], 255);
  }
  // The corner and the gap between the first two tiles are the ground, opaque.
  for (const auto& p : {pixel(*sheet, 0, 0), pixel(*sheet, 100, 150)}) {
    EXPECT_LT(p[0], 0x40);
    EXPECT_EQ(p[3], 255);
  }
}

TEST(ContactSheet, RefusesMixedSizesEmptyPicturesAndAnOverfullSheet) {
  const SheetLayout layout{.width = 200, .height = 300, .columns = 2, .gap = 4};
  std::string error;
  const std::vector<engine::Image> mixed = {engine::Image::filled(40, 60, 0xFFFFFFFFu),
                                            engine::Image::filled(60, 40, 0xFFFFFFFFu)};
  EXPECT_FALSE(compose(layout, mixed, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(compose(layout, std::vector<engine::Image>{engine::Image{}}, error));
  EXPECT_FALSE(compose(layout, {}, error));
  const std::vector<engine::Image> many(12, engine::Image::filled(40, 60, 0xFFFFFFFFu));
  EXPECT_FALSE(compose(layout, many, error));
}

}  // namespace
}  // namespace contact_sheet
