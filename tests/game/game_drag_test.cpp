// Drag and drop through the input events the app delivers: one owning finger or the real
// mouse, illegal drops, focus loss, cancelled touches, Escape.

#include <gtest/gtest.h>

#include "game/piece_control.hpp"
#include "game_harness.hpp"

namespace game::testing {
namespace {

// Cells are numbered row * 8 + column and a mask holds one bit per cell, so this bar dropped at
// {0, 0} sets bits 0 to 3, the 0x0F the tests below expect.
const board::Shape kBar = board::shape_from_picture("####");
const board::Shape kSquare = board::shape_from_picture("##/##");
const board::Shape kSingle = board::shape_from_picture("#");

// Each test starts on an empty board in a 720 by 1280 window, with the bar in slot 0, the square
// in slot 1 and the single in slot 2. The scripted deal keeps slots and expected masks fixed.
class GameDrag : public ::testing::Test {
 protected:
  GameDrag()
      : harness_(folder_.path(), {720, 1280},
                 scripted_trios({{kBar, kSquare, kSingle}, {kBar, kSquare, kSingle}})) {}

  // A failed assertion here keeps the test body from running, so the tests can rely on a started
  // round and pieces settled in their slots.
  void SetUp() override {
    ASSERT_TRUE(harness_.start_round());
    harness_.frames(30);  // tray entry animation done
  }

  // The piece of `slot` rests in its slot at tray scale, fully opaque.
  void expect_at_rest(int slot) {
    Game& g = harness_.game();
    PieceControl* piece = g.tray_piece(slot);
    // A fatal failure leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(piece, nullptr);
    // Scale and position are compared with the game's own layout functions, so a change of the
    // tray layout needs no new numbers here.
    EXPECT_NEAR(piece->get_scale().x, g._tray_scale_for(*piece), 1e-5f);
    EXPECT_NEAR(piece->get_position().x, g._tray_position(slot, *piece).x, 0.01f);
    EXPECT_NEAR(piece->get_position().y, g._tray_position(slot, *piece).y, 0.01f);
    EXPECT_FLOAT_EQ(piece->opacity(), 1.0f);
  }

  // Holds only while no piece has been placed in the round, since score, moves and board are
  // compared with their starting values. The last two checks, both -1, mean that no piece is held
  // and no pointer owns a drag.
  void expect_nothing_placed() {
    Game& g = harness_.game();
    EXPECT_EQ(g.board_mask(), 0u);
    EXPECT_EQ(g.score(), 0);
    EXPECT_EQ(g.director_moves(), 0);
    EXPECT_EQ(g.combo_level(), 0);
    EXPECT_EQ(g.active_piece(), -1);
    EXPECT_EQ(g.active_pointer(), -1);
  }

  // Must stay declared before harness_: members are built in this order and the harness takes the
  // folder's path. Destruction runs the other way, so the folder outlives the game.
  TempFolder folder_;
  GameHarness harness_;
};

TEST_F(GameDrag, MouseAndTouchPlacePiecesAndScoreTheirCells) {
  harness_.drag_piece(0, {0, 0}, Pointer::Mouse);
  EXPECT_EQ(harness_.game().board_mask(), 0x0Fu);
  EXPECT_EQ(harness_.game().tray_piece(0), nullptr);
  harness_.drag_piece(1, {4, 4}, Pointer::Touch);
  // The square's top left cell is 4 * 8 + 4 = 36 and the one below it 44; 3 shifted there sets two
  // neighbouring cells in each row. No line is full, so the score is just 4 + 4 cells.
  const board::BoardMask square = (board::BoardMask{3} << 36) | (board::BoardMask{3} << 44);
  EXPECT_EQ(harness_.game().board_mask(), 0x0Fu | square);
  EXPECT_EQ(harness_.game().score(), 8);
  EXPECT_EQ(harness_.game().director_moves(), 2);
}

TEST_F(GameDrag, TouchTravelIsTakenOneAndAHalfTimes) {
  Game& g = harness_.game();
  const engine::Vector2 press = harness_.slot_point(2);
  harness_.touch(0, press, true);
  harness_.frames(1);
  // Sampled after the press has been processed, so the difference below measures the finger's
  // travel alone: 100 up moves the piece 150 up.
  const engine::Vector2 before = g.tray_piece(2)->get_position();
  harness_.touch_drag(0, press + engine::Vector2{0, -100});
  harness_.frames(1);
  EXPECT_NEAR(g.tray_piece(2)->get_position().y - before.y, -150.0f, 0.05f);
  // Cancelling places nothing, so slot 2 still has its piece for the mouse half, where travel is
  // one to one.
  harness_.touch(0, press, false, /*canceled=*/true);
  harness_.frames(1);

  harness_.mouse_button(press, true);
  harness_.frames(1);
  // The piece is held above the pointer by the lift.
  EXPECT_NEAR(g._held_piece_center().y, press.y - g._drag_lift_for(*g.tray_piece(2)), 0.05f);
  EXPECT_NEAR(g._held_piece_center().x, press.x, 0.05f);
  const engine::Vector2 mouse_before = g.tray_piece(2)->get_position();
  harness_.mouse_move(press + engine::Vector2{0, -100});
  harness_.frames(1);
  EXPECT_NEAR(g.tray_piece(2)->get_position().y - mouse_before.y, -100.0f, 0.05f);
}

TEST_F(GameDrag, IllegalDropReturnsThePieceAndChangesNothing) {
  harness_.drag_piece(0, {0, 0});
  // The bar is already down, so the comparison is with this snapshot and one counted move, not
  // with an untouched round.
  const board::BoardMask before = harness_.game().board_mask();
  const int score = harness_.game().score();
  // Onto the occupied cells, then past the right edge.
  for (board::Cell target : {board::Cell{0, 0}, board::Cell{7, 7}}) {
    harness_.drag_piece(1, target);
    // 15 frames at 60 a second are 0.25 s, enough for the flight to end before the rest position
    // is checked.
    harness_.frames(15);  // the 0.18 s flight back
    expect_at_rest(1);
    EXPECT_EQ(harness_.game().board_mask(), before);
    EXPECT_EQ(harness_.game().score(), score);
    EXPECT_EQ(harness_.game().director_moves(), 1);
  }
}

TEST_F(GameDrag, IgnoredPointersNeverPickMoveOrDrop) {
  Game& g = harness_.game();
  const engine::Vector2 press = harness_.slot_point(0);
  // The right button and a mouse press emulated from a touch pick nothing.
  harness_.mouse_button(press, true, engine::MouseButton::Right);
  harness_.mouse_button(press, true, engine::MouseButton::Left, /*emulated=*/true);
  harness_.frames(1);
  EXPECT_EQ(g.active_piece(), -1);

  // Finger 0 owns the drag; finger 1 neither picks, moves nor drops.
  harness_.touch(0, press, true);
  harness_.frames(1);
  ASSERT_EQ(g.active_piece(), 0);
  // Taken once finger 0 holds the piece; any of the foreign events below that got through would
  // shift it, drop it or change the active piece.
  const engine::Vector2 held = g.tray_piece(0)->get_position();
  harness_.touch(1, harness_.slot_point(1), true);
  harness_.touch_drag(1, press + engine::Vector2{0, -300});
  harness_.touch(1, press + engine::Vector2{0, -300}, false);
  harness_.mouse_button(press, false, engine::MouseButton::Left, /*emulated=*/true);
  harness_.frames(2);
  EXPECT_EQ(g.active_piece(), 0);
  EXPECT_EQ(g.active_pointer(), 0);
  EXPECT_NEAR(g.tray_piece(0)->get_position().y, held.y, 0.05f);
  EXPECT_EQ(g.board_mask(), 0u);
}

TEST_F(GameDrag, FocusLossCancelledTouchAndEscapePutTheHeldPieceBack) {
  Game& g = harness_.game();
  // Holds the bar over columns 2 to 5 of row 2, a legal spot on the empty board. A wrongly
  // accepted drop would therefore place it and fail expect_nothing_placed().
  const auto hold = [&](Pointer kind) {
    const engine::Vector2 press = harness_.slot_point(0);
    const engine::Vector2 over = harness_.release_point(0, press, {2, 2}, kind);
    if (kind == Pointer::Mouse) {
      harness_.mouse_button(press, true);
      harness_.frames(1);
      harness_.mouse_move(over);
    } else {
      harness_.touch(0, press, true);
      harness_.frames(1);
      harness_.touch_drag(0, over);
    }
    harness_.frames(3);
    ASSERT_EQ(g.active_piece(), 0);
  };

  hold(Pointer::Mouse);
  // No frame runs between this and the checks, so the piece has to be back in its slot by the time
  // the notification returns, without a flight.
  harness_.tree().notify(engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT);
  expect_at_rest(0);
  expect_nothing_placed();
  // The mouse release after the focus loss drops nothing.
  harness_.mouse_button(harness_.slot_point(0), false);
  harness_.frames(3);
  expect_nothing_placed();

  hold(Pointer::Touch);
  harness_.touch(0, harness_.slot_point(0), false, /*canceled=*/true);
  harness_.frames(1);
  expect_at_rest(0);
  expect_nothing_placed();

  hold(Pointer::Mouse);
  harness_.key(engine::Key::Escape);
  harness_.frames(1);
  expect_at_rest(0);
  expect_nothing_placed();
  // Escape put the piece back; it did not open the settings.
  EXPECT_FALSE(g.is_settings_from_game());
  EXPECT_FALSE(harness_.tree().is_paused());
}

TEST_F(GameDrag, EscapeOpensTheSettingsAndEscapeAgainResumes) {
  Game& g = harness_.game();
  harness_.key(engine::Key::Escape);
  harness_.frames(1);
  EXPECT_TRUE(g.is_settings_from_game());
  EXPECT_TRUE(harness_.tree().is_paused());
  // 12 frames are 0.2 s; a second Escape sent sooner could be swallowed by that guard and leave
  // the settings open.
  harness_.frames(12);  // beyond the repeat guard of the back navigation
  harness_.key(engine::Key::Escape);
  harness_.frames(1);
  EXPECT_FALSE(g.is_settings_from_game());
  EXPECT_FALSE(harness_.tree().is_paused());
  EXPECT_EQ(g.shell_mode(), "play");
}

TEST_F(GameDrag, SettingsButtonPausesTheRoundAndResumeContinuesIt) {
  Game& g = harness_.game();
  const engine::Rect2 gear = g.game_gear()->get_rect();
  const engine::Vector2 centre = gear.position + gear.size * 0.5f;
  harness_.mouse_button(centre, true);
  harness_.frames(1);
  harness_.mouse_button(centre, false);
  harness_.frames(1);
  // The press landed on the button, so it must not have started a drag as well.
  EXPECT_EQ(g.active_piece(), -1);
  ASSERT_TRUE(g.is_settings_from_game());
  EXPECT_TRUE(harness_.tree().is_paused());
  g._resume_from_settings();
  EXPECT_FALSE(harness_.tree().is_paused());
  // A full drag after resuming shows that input reaches the board again, not merely that the pause
  // flag is cleared.
  harness_.drag_piece(0, {0, 0});
  EXPECT_EQ(g.board_mask(), 0x0Fu);
}

TEST_F(GameDrag, SettingsButtonDoesNothingWhilePlacing) {
  Game& g = harness_.game();
  const engine::Vector2 press = harness_.slot_point(0);
  // The release point depends on the pointer kind, because a finger's travel is scaled and the
  // mouse's is not.
  const engine::Vector2 release = harness_.release_point(0, press, {0, 0}, Pointer::Mouse);
  harness_.mouse_button(press, true);
  harness_.frames(1);
  harness_.mouse_move(release);
  harness_.frames(1);
  harness_.mouse_button(release, false);
  harness_.frames(1);
  // Guards the premise: only one frame has run since the release, so the placement is still under
  // way. Without this check, the refusal below could not be tied to the animation.
  ASSERT_TRUE(g.is_placement_animating());
  g._show_ingame_settings();
  EXPECT_FALSE(g.is_settings_from_game());
  EXPECT_FALSE(harness_.tree().is_paused());
}

}  // namespace
}  // namespace game::testing
