// The portrait layout and the tray geometry for the two nominal window shapes.

#include <gtest/gtest.h>

#include "game/piece_control.hpp"
#include "game_harness.hpp"

namespace game::testing {
namespace {

// Each case pairs a window size in pixels with the layout a fresh Game must compute for it, and
// the first test walks the table, building one game per row. The second test resizes a running
// game to the tall shape while a piece is held.
struct LayoutCase {
  engine::Vector2i window;
  float scale;
  engine::Vector2 logical;
  engine::Vector2 origin;
  engine::Vector2 board;
  engine::Rect2 tray;
};

// The scale is the smaller of width / 664 and height / 1230. At 720x1280 that is 1280 / 1230 =
// 1.0407, so 664 units fill 691 pixels and half the remaining 29 gives origin x 14.5. At 720x1600
// the width binds, and the logical height grows to 1600 / 1.0843 = 1475.5556.
const LayoutCase kCases[] = {
    {{720, 1280},
     1280.0f / 1230.0f,
     {664, 1230},
     {14.5f, 0},
     {37, 300},
     {{15, 920}, {634, 196.5113f}}},
    {{720, 1600},
     720.0f / 664.0f,
     {664, 1475.5556f},
     {0, 0},
     {37, 343.8044f},
     {{15, 1035.0156f}, {634, 196.5113f}}},
};

constexpr float kTol = 0.01f;

TEST(GameLayout, ScaleOriginBoardTraySlotsAndRestingScales) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    TempFolder folder;
    GameHarness h(folder.path(), c.window);
    Game& g = h.game();
    EXPECT_NEAR(g.layout_scale(), c.scale, 1e-4f);
    EXPECT_NEAR(g.logical_size().x, c.logical.x, kTol);
    EXPECT_NEAR(g.logical_size().y, c.logical.y, kTol);
    EXPECT_NEAR(g.layout_origin().x, c.origin.x, kTol);
    EXPECT_NEAR(g.layout_origin().y, c.origin.y, kTol);
    EXPECT_NEAR(g.board_container()->get_position().x, c.board.x, kTol);
    EXPECT_NEAR(g.board_container()->get_position().y, c.board.y, kTol);
    const engine::Rect2 tray = g._tray_bounds();
    EXPECT_NEAR(tray.position.x, c.tray.position.x, kTol);
    EXPECT_NEAR(tray.position.y, c.tray.position.y, kTol);
    EXPECT_NEAR(tray.size.x, c.tray.size.x, kTol);
    EXPECT_NEAR(tray.size.y, c.tray.size.y, kTol);

    // Both windows share these x values because the tray is 634 wide in each: slots of 174.6667
    // with gaps of 16, inset 39 from either tray edge.
    const float slot_xs[] = {54.0f, 244.6667f, 435.3333f};
    for (int i = 0; i < 3; ++i) {
      const engine::Rect2 slot = g._tray_slot(i);
      EXPECT_NEAR(slot.position.x, slot_xs[i], kTol);
      EXPECT_NEAR(slot.position.y, c.tray.position.y + 32.0f, kTol);
      EXPECT_NEAR(slot.size.x, 174.6667f, kTol);
      EXPECT_NEAR(slot.size.y, 134.5113f, kTol);
    }

    // Resting scales: bound by TRAY_SCALE, by the slot height or by the slot width.
    const struct {
      const char* picture;
      float scale;
    } pieces[] = {
        {"###/###/###", 0.48f}, {"#/#/#/#", 0.4575f}, {"#/#/#/#/#", 0.3655f}, {"#####", 0.4746f}};
    // Four cells in a column span 294 units and five span 368, so the slot height gives 134.5113 /
    // 294 = 0.4575 and 134.5113 / 368 = 0.3655. The flat five is bound by width, 174.6667 / 368 =
    // 0.4746.
    for (const auto& p : pieces) {
      PieceControl piece(board::shape_from_picture(p.picture), engine::Color::hex_rgb(0xF25C54),
                         TileLook{});
      EXPECT_NEAR(g._tray_scale_for(piece), p.scale, 1e-3f) << p.picture;
      // At rest the piece's centre lies on the slot's centre.
      const engine::Rect2 slot = g._tray_slot(1);
      // Scaling about the pivot leaves that point in place, so position plus pivot offset needs no
      // scale factor.
      const engine::Vector2 centre = g._tray_position(1, piece) + piece.get_pivot_offset();
      EXPECT_NEAR(centre.x, slot.position.x + slot.size.x / 2, kTol);
      EXPECT_NEAR(centre.y, slot.position.y + slot.size.y / 2, kTol);
    }
  }
}

TEST(GameLayout, ViewportChangeRelaysTheBoardAndPutsAHeldPieceBack) {
  TempFolder folder;
  GameHarness h(folder.path());
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  const engine::Vector2 press = h.slot_point(0);
  h.mouse_button(press, true);
  h.frames(2);
  // Without a piece really held here, the -1 expected after the resize would prove nothing.
  ASSERT_EQ(h.game().active_piece(), 0);

  h.tree().set_viewport_size({720, 1600});
  h.frames(1);
  Game& g = h.game();
  EXPECT_EQ(g.active_piece(), -1);
  EXPECT_NEAR(g.board_container()->get_position().y, 343.8044f, kTol);
  PieceControl* piece = g.tray_piece(0);
  ASSERT_NE(piece, nullptr);
  EXPECT_NEAR(piece->get_scale().x, g._tray_scale_for(*piece), 1e-5f);
  // Slot x is equal in both table rows, so y is the coordinate that reveals a stale tray position.
  EXPECT_NEAR(piece->get_position().y, g._tray_position(0, *piece).y, kTol);
}

}  // namespace
}  // namespace game::testing
