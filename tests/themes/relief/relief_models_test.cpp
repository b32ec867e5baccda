// The relief look's pressed-tile pool and completion marks: the pool's cap and ageing, the
// reduced-motion life, the inks of accent and white tiles, what gets marked and when marks
// redraw.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "themes/relief/completion_marks_model.hpp"
#include "themes/relief/pressed_tiles.hpp"
#include "themes/shared/tile_render_color.hpp"

namespace themes::relief {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};

TEST(ReliefPressedTiles, AFullBoardClearFillsHalfThePoolAndTheCapReplacesTheFirstSlot) {
  PressedTilePool pool;
  // One clear of all 16 lines: 64 tiles, half the pool.
  for (int i = 0; i < 64; ++i) EXPECT_FALSE(pool.emit({float(i), 0}, kWhite, 0.0, false));
  EXPECT_EQ(pool.tiles().size(), 64u);
  for (int i = 64; i < PressedTilePool::LIMIT; ++i) pool.emit({float(i), 0}, kWhite, 0.0, false);
  ASSERT_EQ(int(pool.tiles().size()), PressedTilePool::LIMIT);

  // A 129th tile: the last one moves into slot 0, the new one is appended; the pool never grows.
  EXPECT_TRUE(pool.emit({999, 0}, kWhite, 0.0, false));
  ASSERT_EQ(int(pool.tiles().size()), PressedTilePool::LIMIT);
  EXPECT_EQ(pool.tiles().front().p.x, 127.0f);
  EXPECT_EQ(pool.tiles().back().p.x, 999.0f);
  EXPECT_EQ(pool.tiles()[1].p.x, 1.0f);
}

TEST(ReliefPressedTiles, TilesWaitOutTheirDelayAgeByAtMostATenthAndLeaveAtTheirLife) {
  struct Case {
    const char* name;
    bool reduced;
    double delay;
    std::vector<double> frames;
    std::size_t alive_after;
    float fraction;  // of the first tile, when alive
  };
  const std::array<Case, 5> cases{{
      {"waits unpressed", false, 0.25, {0.2}, 1, 0.0f},
      {"presses", false, 0.0, {0.085, 0.085}, 1, 0.5f},
      {"long frame ages 0.1 s", false, 0.0, {5.0}, 1, float(0.1 / 0.34)},
      {"gone at 0.34 s", false, 0.0, {0.1, 0.1, 0.1, 0.04}, 0, 0.0f},
      {"reduced: gone at 0.17 s", true, 0.0, {0.1, 0.07}, 0, 0.0f},
  }};
  for (const Case& c : cases) {
    PressedTilePool pool;
    pool.emit({0, 0}, kWhite, c.delay, c.reduced);
    for (const double frame : c.frames) pool.advance(frame);
    ASSERT_EQ(pool.tiles().size(), c.alive_after) << c.name;
    if (c.alive_after > 0) {
      EXPECT_NEAR(PressedTilePool::life_fraction(pool.tiles()[0]), c.fraction, 1e-5) << c.name;
    }
  }
  // Under reduced motion a tile lives 0.17 s: still there a little before.
  PressedTilePool reduced;
  reduced.emit({0, 0}, kWhite, 0.0, true);
  reduced.advance(0.16);
  EXPECT_EQ(reduced.tiles().size(), 1u);
}

TEST(ReliefPressedTiles, ExpiredTilesLeaveAndTheOthersKeepTheirOrder) {
  PressedTilePool pool;
  pool.emit({0, 0}, kWhite, 0.0, false);
  pool.emit({1, 0}, kWhite, 0.3, false);
  pool.emit({2, 0}, kWhite, 0.0, false);
  pool.emit({3, 0}, kWhite, 0.3, false);
  for (int i = 0; i < 4; ++i) pool.advance(0.09);  // 0.36 s: the undelayed ones are gone
  ASSERT_EQ(pool.tiles().size(), 2u);
  EXPECT_EQ(pool.tiles()[0].p.x, 1.0f);
  EXPECT_EQ(pool.tiles()[1].p.x, 3.0f);
}

TEST(ReliefPressedTiles, AnAccentTileKeepsItsOrangeWithDarkMarksAndAWhiteTileASlateCross) {
  const engine::Color accent = tile_render_color(true, true, kWhite);
  EXPECT_TRUE(is_orange_tile(accent));
  const PressedMarkInks on_accent = pressed_mark_inks(accent);
  EXPECT_EQ(on_accent.cross.to_html(), "#26333b");
  EXPECT_EQ(on_accent.pin.to_html(), "#26333b");

  for (const std::uint32_t white : {0xFFFFFFu, 0xF8F8F6u, 0xF0F2F4u, 0xECEFEEu, 0xF5F3EFu}) {
    const engine::Color tile = engine::Color::hex_rgb(white);
    EXPECT_FALSE(is_orange_tile(tile)) << std::hex << white;
    const PressedMarkInks inks = pressed_mark_inks(tile);
    EXPECT_EQ(inks.cross.to_html(), "#465460");
    EXPECT_EQ(inks.pin.to_html(), "#f77836");
  }
}

TEST(ReliefCompletionMarks, MarksCoverThePiecesOwnEmptyCellsButNeverFlagThemOrange) {
  std::array<bool, 64> occupied{};
  std::array<bool, 64> accent{};
  for (int c = 0; c < 6; ++c) occupied[std::size_t(c)] = true;  // row 0, columns 0..5
  accent[2] = true;
  accent[6] = true;  // an accent flag on a cell the piece has not yet filled
  const std::vector<int> row{0, 1, 2, 3, 4, 5, 6, 7};
  const MarkedCells marks = marked_cells(row, occupied, accent);
  EXPECT_EQ(marks.indices, row);
  EXPECT_EQ(marks.orange, (std::vector<bool>{false, false, true, false, false, false, false, false}));
}

TEST(ReliefCompletionMarks, OnlyAChangeRedraws) {
  CompletionMarkSet marks;
  EXPECT_FALSE(marks.clear()) << "clear on empty marks does nothing";
  EXPECT_TRUE(marks.set({1, 2}, {false, true}));
  EXPECT_FALSE(marks.set({1, 2}, {false, true})) << "unchanged lists do not redraw";
  EXPECT_TRUE(marks.set({1, 2}, {false, false})) << "a changed flag redraws";
  EXPECT_TRUE(marks.clear());
  EXPECT_TRUE(marks.cells().indices.empty());
  EXPECT_FALSE(marks.clear());
}

TEST(ReliefCompletionMarks, EachMarkIsACrossOfFourStrokesWithAPinAndItsInks) {
  const MarkGeometry g = mark_geometry(9);  // row 1, column 1: centre (110, 110)
  for (const MarkStroke& s : g.strokes) {
    EXPECT_FLOAT_EQ(std::abs(s.from.x - 110.0f), 27.0f);
    EXPECT_FLOAT_EQ(std::abs(s.to.y - 110.0f), 3.0f);
  }
  EXPECT_FLOAT_EQ(g.pin.get_center().x, 110.0f);
  EXPECT_FLOAT_EQ(g.pin.size.x, 2.8f);
  EXPECT_EQ(mark_ink(false).cross.to_html(true), "#46546075");
  EXPECT_EQ(mark_ink(false).pin.to_html(), "#f87837");
  EXPECT_EQ(mark_ink(true).cross.to_html(true), "#27323b85");
  EXPECT_FLOAT_EQ(mark_ink(true).pin.a, 0.68f);
}

}  // namespace
}  // namespace themes::relief
