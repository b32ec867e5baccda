/*
 * Checks the colour a board cell is drawn in, first as composed by compose_cell_color and then as
 * refresh_cell_color applies it to a tile. CellFixture supplies a board whose 64 placed colours
 * are all red; a test sets occupancy bits, shading amounts or a highlight and then asks for a cell
 * by index. Bit n of the occupancy mask is cell n, counted row by row from the top left. Expected
 * colours repeat the shading factors as literals, so a factor changed in the shading must be
 * changed here too.
 */
#include "game/tiles/cell_color.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/tiles/board_tile.hpp"
#include "themes/shared/pigment_shadow.hpp"

namespace game {
namespace {

using engine::Color;

const Color RED = Color::hex_rgb(0xD04040);
const Color HELD = Color::hex_rgb(0x40A0F0);
const Color ACCENT = Color::hex_rgb(0x8060FF);

TileLook dark_look() {
  TileLook look;
  look.look_id = 2;
  look.accent = ACCENT;
  return look;
}

struct CellFixture {
  std::array<Color, 64> placed{};
  std::vector<int> highlight;
  CellShading cells;
  BoardColorView board;
  CellFixture() {
    placed.fill(RED);
    board.placed_colors = placed;
  }
  // Hands the highlight over on every call because tests fill the vector after the fixture is
  // built; the constructor would see only an empty list.
  Color at(int index, const TileLook& look) {
    board.completion_highlight_indices = highlight;
    return compose_cell_color(index, board, cells, look);
  }
};

void expect_color(Color actual, Color expected) {
  EXPECT_TRUE(actual.is_equal_approx(expected))
      << actual.r << "," << actual.g << "," << actual.b << "," << actual.a;
}

TEST(CellColor, ShockAndImpactAmountsByLook) {
  TileLook pencil = dark_look();
  pencil.look_id = LOOK_ID_PENCIL;
  TileLook light = dark_look();
  light.light = true;
  TileLook plush = dark_look();
  plush.plush = true;
  const Color empty = EMPTY_CELL_COLOR;

  struct Case {
    const char* name;
    TileLook look;
    bool solid;
    float impact;
    float shock;
    Color expected;
  };
  // Full shock darkens by 0.54, and 0.22 of that is the blend towards the accent: 0.54 * 0.22 =
  // 0.1188. A solid cell takes 0.78 of it, 0.4212. Impact lightens by 0.40 at full strength, so
  // 0.5 gives 0.20. Plush at shock 0.5 starts from 0.54 * 0.5 = 0.27.
  const std::vector<Case> cases{
      {"dark empty fully shocked", dark_look(), false, 0, 1,
       empty.darkened(0.54f).lerp(ACCENT.darkened(0.8f), 0.1188f)},
      {"dark solid shock is softer", dark_look(), true, 0, 1,
       RED.darkened(0.54f * 0.78f).lerp(ACCENT.darkened(0.8f), 0.54f * 0.78f * 0.22f)},
      {"landing flash", dark_look(), true, 0.5f, 0, RED.lightened(0.20f)},
      {"flash clamps at 1", dark_look(), true, 3.0f, 0, RED.lightened(0.40f)},
      {"pencil ignores flash and shock", pencil, true, 1, 1, RED},
      {"light look mixes towards pigment shadow", light, false, 0, 1,
       empty.lerp(themes::_pigment_shadow(empty, 0.68f), 0.54f * 0.75f)},
      {"plush look uses the deeper shadow", plush, false, 0, 0.5f,
       empty.lerp(themes::_pigment_shadow(empty, 0.65f), 0.27f * 0.72f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellFixture f;
    f.board.occupied = c.solid ? 1ull : 0ull;
    f.cells.impact_amount[0] = c.impact;
    f.cells.shock_amount[0] = c.shock;
    expect_color(f.at(0, c.look), c.expected);
  }
}

// The highlight needs a listed index, a held piece and a look without relief. Each expectation of
// the plain empty colour takes away one of the three.
TEST(CellColor, HighlightTakesTheHeldPieceColour) {
  CellFixture f;
  f.highlight = {3};
  f.board.piece_held = true;
  f.board.held_color = HELD;
  expect_color(f.at(3, dark_look()), EMPTY_CELL_COLOR.lerp(HELD, 0.72f).lightened(0.15f));
  expect_color(f.at(4, dark_look()), EMPTY_CELL_COLOR);
  TileLook relief = dark_look();
  relief.relief = true;
  expect_color(f.at(3, relief), EMPTY_CELL_COLOR);
  f.board.piece_held = false;
  expect_color(f.at(3, dark_look()), EMPTY_CELL_COLOR);
}

TEST(CellColor, LookWaveRunsDiagonallyFromTheTopLeft) {
  const Color from{0, 0, 0, 1};
  const Color to{1, 1, 1, 1};
  // Cell 63 has not started at 0.26, while cell 0 has finished by 0.74. Progress 0.37 is half of
  // cell 0's stretch, hence the even blend.
  expect_color(look_wave_color(from, to, 0.26f, 63), from);
  expect_color(look_wave_color(from, to, 0.74f, 0), to);
  expect_color(look_wave_color(from, to, 1.0f, 63), to);
  expect_color(look_wave_color(from, to, 0.37f, 0), from.lerp(to, 0.5f));
  // Solid cells ignore the wave.
  CellFixture f;
  f.cells.look_wave_from = from;
  f.cells.look_wave_to = to;
  f.cells.look_wave_progress = 0.5f;
  f.board.occupied = 1ull << 63;
  expect_color(f.at(63, dark_look()), RED);
  expect_color(f.at(0, dark_look()), look_wave_color(from, to, 0.5f, 0));
}

TEST(CellColor, TexturedBoardsHideEmptyTiles) {
  TileLook toybox = dark_look();
  toybox.look_id = LOOK_ID_DEFAULT;
  toybox.toybox = true;
  CellFixture f;
  f.board.occupied = 1ull;
  // Both tiles are built empty, so the second can only become solid through the refresh reading
  // bit 0.
  auto empty = make_square(EMPTY_CELL_COLOR, false, toybox);
  auto solid = make_square(EMPTY_CELL_COLOR, false, toybox);
  refresh_cell_color(*empty, 1, f.board, f.cells, toybox);
  refresh_cell_color(*solid, 0, f.board, f.cells, toybox);
  EXPECT_EQ(empty->get_modulate().a, 0.0f);
  EXPECT_EQ(solid->get_modulate().a, 1.0f);
  EXPECT_TRUE(solid->is_solid_visual());
  // The same tile must come back to full alpha, or changing looks would leave empty cells
  // invisible.
  refresh_cell_color(*empty, 1, f.board, f.cells, dark_look());
  EXPECT_EQ(empty->get_modulate().a, 1.0f);
}

TEST(CellColor, RefreshJoinsOccupiedNeighbours) {
  CellFixture f;
  // Cell 9 is row 1, column 1; 10 is to its right and 17 = 9 + 8 is below it. Each of these joins
  // adds 2 to the plain size of 72.
  f.board.occupied = (1ull << 9) | (1ull << 10) | (1ull << 17);
  auto tile = make_square(EMPTY_CELL_COLOR, false, dark_look());
  refresh_cell_color(*tile, 9, f.board, f.cells, dark_look());
  EXPECT_EQ(tile->neighbors, NEIGHBOR_RIGHT | NEIGHBOR_DOWN);
  EXPECT_EQ(tile->get_size(), engine::Vector2(74, 74));
  TileLook clay = dark_look();
  clay.clay = true;
  refresh_cell_color(*tile, 9, f.board, f.cells, clay);
  EXPECT_EQ(tile->neighbors, 0);
  EXPECT_EQ(tile->get_z_index(), 2);
}

TEST(CellColor, ShockRefreshesOnlyOnChange) {
  CellShading cells;
  EXPECT_TRUE(update_shock_amount(cells, 5, 0.5f, 0.8f));
  EXPECT_FLOAT_EQ(cells.shock_amount[5], 0.4f);
  EXPECT_FALSE(update_shock_amount(cells, 5, 0.5f, 0.8f));
  EXPECT_TRUE(update_shock_amount(cells, 5, 2.0f, 1.0f));
  EXPECT_FLOAT_EQ(cells.shock_amount[5], 1.0f);
  // Index 64 is one past the last cell and is refused.
  EXPECT_FALSE(update_shock_amount(cells, 64, 1.0f));
  // A negative impact is stored as 0, and the call still returns true.
  EXPECT_TRUE(update_impact_amount(cells, 5, -1.0f));
  EXPECT_EQ(cells.impact_amount[5], 0.0f);
}

}  // namespace
}  // namespace game
