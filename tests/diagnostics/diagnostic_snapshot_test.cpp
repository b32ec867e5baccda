/*
 * Checks how make_snapshot() turns a GameState into the flat record that log entries carry. Each
 * test fills in a few state fields and compares the snapshot fields or their JSON form.
 */
#include "diagnostics/diagnostic_snapshot.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace diagnostics {
namespace {

TEST(DiagnosticSnapshot, BeforeTheBoardExistsHoldsTheInitialValues) {
  const Json snapshot = make_snapshot(GameState{}).to_json();
  // The member count is pinned, and the clear stage test in the session tests builds on the same
  // 34. A new snapshot field needs both numbers changed.
  EXPECT_EQ(snapshot.size(), 34u);
  EXPECT_EQ(snapshot["board"], "initializing");
  EXPECT_EQ(snapshot["tray"], Json::array());
  EXPECT_EQ(snapshot["mode"], "home");
  EXPECT_EQ(snapshot["theme"], -1);
  EXPECT_EQ(snapshot["combo_gap"], 4);
  EXPECT_EQ(snapshot["combo_window"], 4);
  EXPECT_EQ(snapshot["drag"], -1);
  EXPECT_EQ(snapshot["pointer"], -1);
  EXPECT_EQ(snapshot["preview"], "(-1000, -1000)");
  EXPECT_EQ(snapshot["rng_seed"], "0");
  EXPECT_EQ(snapshot["draw_calls"], 0);
  EXPECT_EQ(snapshot["fps"], 0.0);
  EXPECT_EQ(snapshot["worker_error_count"], 0);
  for (const char* flag : {"valid", "placing", "generating", "prefetch", "busy", "over", "restart",
                           "result_pending", "paused", "debugger"}) {
    EXPECT_EQ(snapshot[flag], false) << flag;
  }
}

// The 64 bits are read as a two's complement number: all bits set gives "-1", and the top bit
// alone gives the smallest signed value.
TEST(DiagnosticSnapshot, SixtyFourBitValuesAreSignedDecimalTexts) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0"},
      {~std::uint64_t{0}, "-1"},
      {std::uint64_t{1} << 63, std::to_string(std::numeric_limits<std::int64_t>::min())},
      {5, "5"}};
  for (const auto& [bits, text] : cases) {
    GameState state;
    state.board_mask = bits;
    state.rng_seed = bits;
    state.rng_state = bits;
    const DiagnosticSnapshot snapshot = make_snapshot(state);
    EXPECT_EQ(snapshot.board, text);
    EXPECT_EQ(snapshot.rng_seed, text);
    EXPECT_EQ(snapshot.rng_state, text);
  }
}

// Slots and shapes are matched by index. Slot 0 has a shape but no live piece, so the tray starts
// with the shape of slot 1.
TEST(DiagnosticSnapshot, TrayListsOnlySlotsWithALivePieceAndAShape) {
  GameState state;
  state.tray_piece_alive = {false, true, true};
  state.shapes = {{{0, 0}}, {{0, 0}, {1, 0}}, {{1, 0}, {0, 1}, {1, 1}}};
  state.preview_cache_target = Cell{-2, 9};
  const DiagnosticSnapshot snapshot = make_snapshot(state);
  EXPECT_EQ(snapshot.tray,
            (std::vector<std::string>{"[(0, 0), (1, 0)]", "[(1, 0), (0, 1), (1, 1)]"}));
  EXPECT_EQ(snapshot.preview, "(-2, 9)");

  // Three live pieces with one shape left: slots beyond the shape list must be skipped, not read.
  state.tray_piece_alive = {true, true, true};
  state.shapes.resize(1);
  EXPECT_EQ(make_snapshot(state).tray.size(), 1u);
}

// 1.54 gives 1.5 and 1.56 gives 1.6, so values are rounded and not cut. The frame time is turned
// from seconds into milliseconds first: 0.01234 becomes 12.34, then 12.3.
TEST(DiagnosticSnapshot, FiguresAreRoundedToOneDecimal) {
  GameState state;
  state.memory_bytes = static_cast<std::uint64_t>(1.54 * 1048576);
  state.frame_process_seconds = 0.01234;
  EXPECT_DOUBLE_EQ(make_snapshot(state).memory_mb, 1.5);
  EXPECT_DOUBLE_EQ(make_snapshot(state).cpu_ms, 12.3);
  state.memory_bytes = static_cast<std::uint64_t>(1.56 * 1048576);
  EXPECT_DOUBLE_EQ(make_snapshot(state).memory_mb, 1.6);
}

}  // namespace
}  // namespace diagnostics
