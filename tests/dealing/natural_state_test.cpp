// The dealer memory's notes: the speculative deal predicts the memory by applying them to a
// copy, and the offer cache relies on both producing identical records.
#include <gtest/gtest.h>

#include "deal_model/natural_state.hpp"

namespace dealing {
namespace {

const Popcounts& pops() {
  return board::simulation_popcounts;
}
const LineMasks& lines() {
  return board::simulation_line_masks;
}

NaturalState created() {
  NaturalState s;
  s.created = true;
  s.phase = "challenge";
  s.left = 1;
  return s;
}

TEST(NaturalStateTest, EmptyMemoryStaysEmptyThroughAnyNotes) {
  NaturalState s;
  s = note_result(s, 7, 2, 3, 0);
  s = note_geometry(s, 0xFF, 0xFFFF, 0xFF00, 1, 7, pops(), lines());
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(to_json(s), engine::Json::object());
}

TEST(NaturalStateTest, BoardClearResetsPacingAndCountsQuickClears) {
  NaturalState s = created();
  s.goal_left = 2;
  s.success_credit = 4.0;
  s.relief_pending = true;
  s.route = RoutePromise{0x10, {3}, {{1, 1}}, std::nullopt};
  s = note_result(s, 5, 1, 2, 0);
  EXPECT_EQ(s.phase, "build");
  EXPECT_EQ(s.left, 2);
  EXPECT_EQ(s.goal_left, 0);
  EXPECT_EQ(s.goal_started, 5);
  EXPECT_EQ(s.success_credit, 0.0);
  EXPECT_FALSE(s.relief_pending);
  EXPECT_FALSE(s.route.has_value());
  EXPECT_EQ(s.last_clear, 5);
  EXPECT_EQ(s.quick_board_clears, 1);

  // A second clear within 6 moves of one at move 5 or later is rapid.
  EXPECT_EQ(note_result(s, 11, 2, 1, 0).quick_board_clears, 2);
  EXPECT_EQ(note_result(s, 12, 2, 1, 0).quick_board_clears, 1);
  // A clear at move 4 or earlier never counts as rapid for the next one.
  const NaturalState early = note_result(created(), 4, 1, 1, 0);
  EXPECT_EQ(note_result(early, 6, 2, 1, 0).quick_board_clears, 1);
}

TEST(NaturalStateTest, SuccessCreditIsClampedAndCapsAtThreeLines) {
  NaturalState s = created();
  EXPECT_DOUBLE_EQ(note_result(s, 1, 1, 5, 1).success_credit, 2.3);
  EXPECT_DOUBLE_EQ(note_result(s, 1, 1, 3, 1).success_credit, 2.3);
  EXPECT_DOUBLE_EQ(note_result(s, 1, 0, 0, 1).success_credit, 0.0);
  for (int i = 0; i < 10; ++i) s = note_result(s, 30 + i, 1, 3, 1);
  EXPECT_DOUBLE_EQ(s.success_credit, 9.0);
}

TEST(NaturalStateTest, DroppedBigComboOwesRelief) {
  NaturalState s = created();
  s.last_combo = 8;
  s.rhythm_schema = 1;
  const NaturalState after = note_result(s, 10, 0, 0, 1);
  EXPECT_TRUE(after.relief_pending);
  EXPECT_TRUE(after.rhythm_combo_drop);
  EXPECT_EQ(after.last_combo, 0);
  s.rhythm_schema = 0;
  EXPECT_FALSE(note_result(s, 10, 0, 0, 1).rhythm_combo_drop);
}

TEST(NaturalStateTest, ListsKeepOnlyTheNewestEntries) {
  NaturalState s = created();
  for (int move = 1; move <= 20; ++move) {
    s = note_result(s, move, 0, move % 2, 1);
    s = note_geometry(s, 0, 1, 1, 0, move, pops(), lines());
  }
  EXPECT_EQ(s.recent_lines.size(), 12u);
  ASSERT_EQ(s.construction_history.size(), 3u);
  EXPECT_EQ(s.construction_history.back().move, 20);
}

TEST(NaturalStateTest, PressuredRunThenBigClearOpensEarnedRelief) {
  NaturalState s = created();
  // 42 blocks: pressured even though rows 5 to 7 still hold an empty 3x3 window.
  const BoardMask crowded = 0x03FFFFFFFFFFULL;
  const BoardMask piece = BoardMask{1} << 63;
  for (int move = 25; move < 31; ++move) {
    s = note_geometry(s, crowded, crowded | piece, crowded | piece, 0, move, pops(), lines());
  }
  EXPECT_EQ(s.earned_tight_moves, 6);
  // A clearing move at move 31 that frees 4 or more cells.
  const BoardMask after = (crowded & ~BoardMask{0xFF}) | piece;
  const NaturalState relief =
      note_geometry(s, crowded, crowded | piece, after, 1, 31, pops(), lines());
  EXPECT_EQ(relief.earned_relief_until, 36);
  EXPECT_EQ(relief.earned_tight_moves, 0);
  // Emptying the board closes the window and the counter.
  const NaturalState empty = note_geometry(relief, 0xFF, 0xFF, 0, 1, 32, pops(), lines());
  EXPECT_EQ(empty.earned_relief_until, -1);
  EXPECT_EQ(empty.earned_tight_moves, 0);
}

TEST(NaturalStateTest, GeometryNoteStoresFitLanesAndParking) {
  NaturalState s = created();
  // A lone cell far from the blocks: a parking move; its row stays non-empty.
  const BoardMask before = 0x1;
  const BoardMask placed = before | (BoardMask{1} << 36);
  s = note_geometry(s, before, placed, placed, 0, 3, pops(), lines());
  ASSERT_TRUE(s.last_fit.has_value());
  EXPECT_TRUE(s.last_fit->parking_move);
  EXPECT_EQ(s.parking_streak, 1);
  EXPECT_EQ(s.construction_history.back().lanes, (1 << 4) | (1 << (8 + 4)));
}

TEST(NaturalStateTest, JsonRoundTripKeepsEveryKeyAndFillsMissingOnes) {
  NaturalState s = created();
  s.variation = 1.05;
  s.history = {3, 7};
  s.route = RoutePromise{static_cast<BoardMask>(-5), {3, 4}, {{1, 2}, {3, 4}}, "sweep"};
  s.rhythm_answer_window = AnswerWindow{{3, 8}, 2};
  s.combo_finisher = ComboFinisher{0x42, engine::Json{{"id", 3}}};
  s.last_fit = PlacementFit{};
  s.construction_history = {{5, 9}};
  s.earned_relief_until = 40;
  EXPECT_EQ(natural_state_from_json(to_json(s)), s);

  const NaturalState partial = natural_state_from_json(engine::Json{{"phase", "build"}});
  EXPECT_TRUE(partial.created);
  EXPECT_EQ(partial.goal_started, -100);
  EXPECT_EQ(partial.rhythm_assist_after, 30);
  EXPECT_EQ(partial.rhythm_phase, "opening");
  EXPECT_TRUE(to_json(partial).contains("rhythm_probe_after"));  // added when missing
}

}  // namespace
}  // namespace dealing
