// Board topology and placement geometry on the boards whose values are known by hand.
#include <gtest/gtest.h>

#include "board/shape_catalog.hpp"
#include "deal_model/board_topology.hpp"
#include "deal_model/puzzle_geometry.hpp"

namespace dealing {
namespace {

// Checks board measurements and placement geometry against fixed expected values, with boards
// written as 64-bit masks. Bit 8 * row + column stands for a cell, so the low byte is row 0. The
// topology tests go through measure, which supplies the popcount table, while the geometry tests
// share a fixture that configures its tables before each test.
BoardTopologyMetrics measure(BoardMask mask) {
  return BoardTopology::measure(mask, board::simulation_popcounts);
}

TEST(BoardTopologyTest, KnownBoards) {
  const auto empty = measure(0);
  EXPECT_EQ(empty.occupied, 0);
  EXPECT_EQ(empty.empty_components, 1);
  EXPECT_EQ(empty.largest_free_region, 64);
  EXPECT_EQ(empty.largest_free_rectangle, 64);
  EXPECT_EQ(empty.occupied_components, 0);
  EXPECT_DOUBLE_EQ(empty.order_quality, 1.0);

  const auto full = measure(~BoardMask{0});
  EXPECT_EQ(full.empty_components, 0);
  EXPECT_EQ(full.largest_free_region, 0);
  EXPECT_EQ(full.largest_free_rectangle, 0);
  EXPECT_EQ(full.occupied_components, 1);
  EXPECT_NEAR(full.order_quality, 0.40, 1e-9);

  // Bit 27 is row 3, column 3. The four full rows on one side of it, or the four full columns,
  // give the largest free rectangle: 4 * 8 = 32.
  const auto single = measure(BoardMask{1} << 27);
  EXPECT_EQ(single.largest_free_region, 63);
  EXPECT_EQ(single.largest_free_rectangle, 32);
  EXPECT_EQ(single.occupied_singletons, 1);
  EXPECT_NEAR(single.order_quality, 0.8693, 1e-4);

  // 21 occupied cells leave 43 free; with 41 in the largest of the two regions, the other has 2.
  const auto replay = measure(71639783945996100ULL);
  EXPECT_EQ(replay.occupied, 21);
  EXPECT_EQ(replay.empty_components, 2);
  EXPECT_EQ(replay.largest_free_region, 41);
  EXPECT_EQ(replay.small_regions, 2);
  EXPECT_EQ(replay.isolated_holes, 0);
  EXPECT_EQ(replay.largest_free_rectangle, 14);
  EXPECT_EQ(replay.occupied_components, 4);
  EXPECT_EQ(replay.occupied_singletons, 1);
  EXPECT_EQ(replay.near_complete_lines, 1);
  EXPECT_NEAR(replay.order_quality, 0.7580, 1e-4);

  // Half the board is free, yet the largest region holds only 16 of the 32 free cells; the other
  // two regions share the rest.
  const auto final_board = measure(71771846056877916ULL);
  EXPECT_EQ(final_board.occupied, 32);
  EXPECT_EQ(final_board.empty_components, 3);
  EXPECT_EQ(final_board.largest_free_region, 16);
  EXPECT_EQ(final_board.largest_free_rectangle, 12);
  EXPECT_EQ(final_board.near_complete_lines, 5);
  EXPECT_NEAR(final_board.order_quality, 0.6067, 1e-4);
}

TEST(BoardTopologyTest, OnlySixOrSevenBlocksMakeANearCompleteLine) {
  EXPECT_EQ(measure(0x3F).near_complete_lines, 1);
  EXPECT_EQ(measure(0x7F).near_complete_lines, 1);
  // All eight cells of row 0 are set: a complete line no longer counts as nearly complete.
  EXPECT_EQ(measure(0xFF).near_complete_lines, 0);
}

class PuzzleGeometryTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so no test sees geometry left behind by
  // another.
  void SetUp() override {
    geometry.configure(board::simulation_popcounts, board::simulation_line_masks);
  }
  PuzzleGeometry geometry;
};

TEST_F(PuzzleGeometryTest, PerimetersAndNoWrapAround) {
  // Each cell has four sides and each shared edge hides two: the square has 4 * 4 - 2 * 4 = 8, the
  // straight 4 * 4 - 2 * 3 = 10.
  EXPECT_EQ(geometry.piece(0x303).perimeter, 8);  // 2x2 square
  EXPECT_EQ(geometry.piece(0xF).perimeter, 10);   // straight of four
  EXPECT_EQ(geometry.piece(0x1).perimeter, 4);
  // Cell 7 (end of row 0) and cell 8 (start of row 1) are not neighbours.
  EXPECT_EQ(geometry.contacts(BoardMask{1} << 7, BoardMask{1} << 8), 0);
  // The reverse order is tested too, since a wrap could appear in one direction only.
  EXPECT_EQ(geometry.contacts(BoardMask{1} << 8, BoardMask{1} << 7), 0);
}

TEST_F(PuzzleGeometryTest, EmptyBoardFitAndParking) {
  // With nothing on the board to touch, the fit is a neutral 0.5 and the move is not parking.
  const PlacementFit on_empty = geometry.action(0, 0x303, 0x303, 0);
  EXPECT_DOUBLE_EQ(on_empty.shape_fit_quality, 0.5);
  EXPECT_FALSE(on_empty.parking_move);
  const BoardMask before = 0x1;
  // Bit 45 is row 5, column 5, far from the block in cell 0, so the piece touches nothing. The
  // next check uses cell 1, which shares an edge with cell 0.
  const BoardMask far = BoardMask{1} << 45;
  EXPECT_TRUE(geometry.action(before, far, before | far, 0).parking_move);
  EXPECT_FALSE(geometry.action(before, 0x2, 0x3, 0).parking_move);
}

TEST_F(PuzzleGeometryTest, FutureOfEmptyAndFullBoards) {
  const auto data = board::default_shape_catalog().shape_data_by_id();
  EXPECT_DOUBLE_EQ(geometry.future(0, data), 0.75);
  // The mask leaves only cell 0 free.
  EXPECT_DOUBLE_EQ(geometry.future(~BoardMask{0} & ~BoardMask{1}, data), 0.0);
}

TEST_F(PuzzleGeometryTest, HandWithoutBroadFitReportsNoPlacements) {
  const auto data = board::default_shape_catalog().shape_data_by_id();
  const std::vector<int> ids = {7, 7, 0};
  const std::vector<board::Origin> solution = {{0, 0}, {2, 0}, {4, 0}};
  // The board is empty, so a square has many legal places. The zeros expected below therefore mean
  // that placements were not counted, not that none exist; each piece still gets its entry.
  const PuzzleProfile profile = geometry.hand(0, ids, solution, data, {}, false);
  ASSERT_EQ(profile.shape_fit_options.size(), 3u);
  for (const ShapeFitOption& option : profile.shape_fit_options) {
    EXPECT_EQ(option.legal_placements, 0);
    EXPECT_EQ(option.best_fit_quality, 0.0);
  }
  EXPECT_DOUBLE_EQ(profile.future_fit_quality, 0.5);
  EXPECT_GT(profile.set_synergy, 0.0);  // the second square touches the first
}

}  // namespace
}  // namespace dealing
