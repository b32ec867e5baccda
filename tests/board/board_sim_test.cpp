/*
 * Checks the 64-bit board simulation: the line masks, the text form of a board, legal origins,
 * placing with clears, and the trio and move rules built on them. A cell's bit is y * 8 + x, so
 * row 0 is the lowest byte, and pictures such as "##/##" are turned into shape data before use.
 * Small boards worked out by hand cover the edges, and a seeded random run compares the clearing
 * arithmetic with a plain loop over the line masks.
 */
#include "board/board_sim.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "board/move_rules.hpp"
#include "board/shape.hpp"

namespace board {
namespace {

ShapeData data_of(std::string_view picture) {
  return compute_shape_data(shape_from_picture(picture));
}

BoardMask row_mask(int r) {
  return simulation_line_masks[r];
}
// The 16 line masks hold the rows at 0 to 7 and the columns at 8 to 15, hence the offset.
BoardMask column_mask(int c) {
  return simulation_line_masks[8 + c];
}

TEST(BoardMaskTest, LineMasksAndPopcounts) {
  EXPECT_EQ(simulation_line_masks[0], 0x00000000000000FFull);
  EXPECT_EQ(simulation_line_masks[1], 0x000000000000FF00ull);
  EXPECT_EQ(simulation_line_masks[7], 0xFF00000000000000ull);
  EXPECT_EQ(simulation_line_masks[8], 0x0101010101010101ull);
  EXPECT_EQ(simulation_line_masks[9], 0x0202020202020202ull);
  EXPECT_EQ(simulation_line_masks[15], 0x8080808080808080ull);
  EXPECT_EQ(simulation_popcounts[0], 0);
  EXPECT_EQ(simulation_popcounts[0xFF], 8);
  EXPECT_EQ(simulation_popcounts[0xA5], 4);
}

// The mask is written as a signed 64-bit number, so a board with cell 63 set reads as negative and
// the full board as -1.
TEST(BoardMaskTest, TextIsSignedDecimal) {
  EXPECT_EQ(mask_to_text(0), "0");
  EXPECT_EQ(mask_to_text(cell_bit(63)), "-9223372036854775808");
  EXPECT_EQ(mask_to_text(FULL_BOARD), "-1");
  // Every cell but the diagonal from cell 0 to cell 63 is set; with cell 63 free the number stays
  // positive.
  EXPECT_EQ(mask_to_text(0x7FBFDFEFF7FBFDFEull), "9205322385119247870");
  for (BoardMask m : {BoardMask{0}, cell_bit(63), FULL_BOARD, BoardMask{0xAA33CCF7F7F7F7F7}}) {
    EXPECT_EQ(mask_from_text(mask_to_text(m)), m);
  }
  // Reading also takes the unsigned form: 2^64 - 1 gives the same bits as -1. Text that is empty,
  // has stray characters or does not fit 64 bits gives no mask.
  EXPECT_EQ(mask_from_text("18446744073709551615"), FULL_BOARD);
  EXPECT_FALSE(mask_from_text("12x").has_value());
  EXPECT_FALSE(mask_from_text("").has_value());
  EXPECT_FALSE(mask_from_text("99999999999999999999").has_value());
}

TEST(BoardMaskTest, OccupiedArrayToMask) {
  std::array<bool, CELL_COUNT> occupied{};
  occupied[0] = occupied[9] = occupied[63] = true;
  EXPECT_EQ(occupied_to_mask(occupied), cell_bit(0) | cell_bit(9) | cell_bit(63));
}

// On an empty board a shape has (9 - width) * (9 - height) origins: 4 * 8 = 32 for "#####" and 7 *
// 7 = 49 for "#./##", whose empty corner still counts towards its box.
struct OriginCase {
  std::string_view picture;
  int width, height, origins;
};

TEST(BoardSimTest, EmptyBoardOffersEveryInBoundsOrigin) {
  const OriginCase cases[] = {
      {"#", 1, 1, 64},         {"#####", 5, 1, 32}, {"###/###/###", 3, 3, 36},
      {"#/#/#/#/#", 1, 5, 32}, {"#./##", 2, 2, 49},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.picture);
    const ShapeData data = data_of(c.picture);
    EXPECT_EQ(data.width, c.width);
    EXPECT_EQ(data.height, c.height);
    const OriginList legal = sim_legal_origins(0, data);
    // An assertion that ends the test, since the indexing below relies on this size.
    ASSERT_EQ(legal.size(), c.origins);
    EXPECT_EQ(sim_legal_origin_count(0, data), c.origins);
    // y-major, x ascending.
    for (int i = 1; i < legal.size(); ++i) {
      const Origin a = legal[i - 1];
      const Origin b = legal[i];
      EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x));
    }
    EXPECT_EQ(legal[0], (Origin{0, 0}));
    EXPECT_EQ(legal[legal.size() - 1], (Origin{8 - c.width, 8 - c.height}));
  }
  EXPECT_EQ(sim_free_count(0), 64);
}

TEST(BoardSimTest, CanPlaceChecksBoundsAndOverlap) {
  const ShapeData line = data_of("#####");
  struct Case {
    Origin origin;
    BoardMask board;
    bool fits;
  };
  const Case cases[] = {
      {{3, 0}, 0, true},             // x + width = 8
      {{4, 0}, 0, false},            // x + width = 9
      {{0, 7}, 0, true},             // last row
      {{0, 8}, 0, false},            // below the board
      {{-1, 0}, 0, false},           // negative x
      {{0, -1}, 0, false},           // negative y
      {{0, 0}, cell_bit(4), false},  // covers an occupied cell
      {{0, 0}, cell_bit(5), true},   // next to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y);
    EXPECT_EQ(sim_can_place(c.board, line, c.origin), c.fits);
  }
  // A shape without cells never fits, and neither does one 9 cells wide, even at the corner.
  EXPECT_FALSE(sim_can_place(0, compute_shape_data({}), {0, 0}));
  EXPECT_FALSE(sim_can_place(0, compute_shape_data({{0, 0}, {8, 0}}), {0, 0}));
}

TEST(BoardSimTest, CrossingLinesClearTogetherAndOnce) {
  // Row 0 and column 0 are full except for the corner they share, so one cell completes both.
  // Lines must be found before any is removed, or clearing the row would break the column.
  const BoardMask board = (row_mask(0) | column_mask(0)) & ~cell_bit(0);
  const SimPlacement placed = sim_place_and_clear(board, data_of("#"), {0, 0});
  EXPECT_EQ(placed.cleared_lines, 2);
  EXPECT_EQ(placed.board, 0u);
  // The count is taken against the board with the piece already on it: 8 + 8 - 1 = 15 cells go
  // from filled to free.
  const int freed = sim_free_count(placed.board) - sim_free_count(board | cell_bit(0));
  EXPECT_EQ(freed, 15);  // the crossing cell once
}

TEST(BoardSimTest, PlacementWithoutClearKeepsTheCombinedMask) {
  const BoardMask board = cell_bit(63) | cell_bit(10);
  const SimPlacement placed = sim_place_and_clear(board, data_of("##/##"), {2, 2});
  EXPECT_EQ(placed.cleared_lines, 0);
  // The 2x2 piece at (2, 2) fills cells 18, 19, 26 and 27; cell 10 lies directly above it and
  // stays.
  EXPECT_EQ(placed.board, board | cell_bit(18) | cell_bit(19) | cell_bit(26) | cell_bit(27));
  EXPECT_EQ(sim_free_count(cell_bit(63)), 63);
  EXPECT_EQ(sim_free_count(FULL_BOARD), 0);
}

// Clearing looks at the whole board, not just the lines the piece touches: row 5 goes although the
// piece lands in row 0. The second call places onto a filled cell, which shows that this function
// does not test legality; that is the job of `sim_can_place`.
TEST(BoardSimTest, AlreadyFullLinesAreClearedToo) {
  const SimPlacement placed = sim_place_and_clear(row_mask(5), data_of("#"), {0, 0});
  EXPECT_EQ(placed.cleared_lines, 1);
  EXPECT_EQ(placed.board, cell_bit(0));
  EXPECT_EQ(sim_place_and_clear(FULL_BOARD, data_of("#"), {0, 0}).cleared_lines, 16);
}

// The mask arithmetic must agree with testing the 16 line masks one by one.
TEST(BoardSimTest, ClearsMatchLineMaskReference) {
  // The fixed seed makes a failing board come up again on the next run.
  std::mt19937_64 random(7);
  const ShapeData cell = data_of("#");
  for (int i = 0; i < 20000; ++i) {
    // Joining two random words sets each cell with a chance of 3 in 4, so a given line is full
    // about one time in ten.
    BoardMask board = random() | random();  // dense boards, many full lines
    if (i % 3 == 0) board |= row_mask(static_cast<int>(random() % 8));
    if (i % 5 == 0) board |= column_mask(static_cast<int>(random() % 8));
    const int cellx = static_cast<int>(random() % 8);
    const int celly = static_cast<int>(random() % 8);
    const BoardMask combined = board | cell_bit(cell_index(cellx, celly));
    BoardMask clear = 0;
    int count = 0;
    // Each line is tested against the untouched combined board and the clears are only gathered
    // here, so crossing lines both count.
    for (BoardMask line : simulation_line_masks) {
      if ((combined & line) == line) {
        clear |= line;
        ++count;
      }
    }
    const SimPlacement placed = sim_place_and_clear(board, cell, {cellx, celly});
    ASSERT_EQ(placed.cleared_lines, count) << board;
    ASSERT_EQ(placed.board, combined & ~clear) << board;
  }
}

TEST(BoardSimTest, FirstLegalOriginIsTheFirstOfTheList) {
  const ShapeData square = data_of("##/##");
  const OriginProbe none = sim_first_legal_origin(FULL_BOARD, square);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(sim_legal_origins(FULL_BOARD, square).empty());
  // Row 0 is full and (0, 1) is taken, so the scan passes all of y = 0 and then x = 0 in the next
  // row before it finds (1, 1).
  const BoardMask board = row_mask(0) | cell_bit(cell_index(0, 1));
  const OriginProbe probe = sim_first_legal_origin(board, square);
  ASSERT_TRUE(probe.found);
  EXPECT_EQ(probe.origin, (Origin{1, 1}));
  EXPECT_EQ(probe.origin, sim_legal_origins(board, square)[0]);
}

TEST(BoardSimTest, VerifyTrioSolution) {
  BoardSim sim;
  const Shape cell = shape_from_picture("#");
  const Shape four = shape_from_picture("####");
  const Shape square = shape_from_picture("##/##");
  // Row 0 holds cells 4 to 7; the line at (0, 0) completes and clears it.
  const BoardMask board = 0xF0;
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    std::vector<Origin> solution;
    bool valid;
  };
  // The last two cases differ only in where the four-cell line goes. At (0, 0) it fills cells 0 to
  // 3, row 0 clears, and the square can take (4, 0); at (0, 1) row 0 keeps its cells and blocks
  // the square. The off-board case fails because 5 + 4 = 9 is past the right edge.
  const Case cases[] = {
      {"two shapes", {cell, four}, {{0, 7}, {0, 0}}, false},
      {"no solution", {cell, four, square}, {}, false},
      {"second covers the first", {cell, cell, four}, {{0, 5}, {0, 5}, {0, 0}}, false},
      {"off the board", {cell, four, square}, {{0, 7}, {5, 0}, {0, 3}}, false},
      {"third blocked without a clear", {cell, four, square}, {{0, 7}, {0, 1}, {4, 0}}, false},
      {"third fits only because of the clear",
       {cell, four, square},
       {{0, 7}, {0, 0}, {4, 0}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim.verify_trio_solution(board, c.shapes, c.solution), c.valid);
  }
  // One `BoardSim` serves all cases, and they use three distinct shapes, so repeated shapes must
  // share a cache entry.
  EXPECT_LE(sim.cache().size(), 3u);
}

TEST(BoardSimTest, ShapeDataCacheKeepsOneEntryPerShape) {
  ShapeDataCache cache;
  const ShapeData& first = cache.sim_shape_data(shape_from_picture("##"));
  const ShapeData& again = cache.sim_shape_data(shape_from_picture("##"));
  // The same address means that the second lookup reused the entry. `first` is read again after
  // another shape is added, so growth must not move existing entries.
  EXPECT_EQ(&first, &again);
  cache.sim_shape_data(shape_from_picture("#/#"));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(first.base_mask, 0b11u);
}

TEST(MoveRulesTest, AnyValidMoveAndLegalCount) {
  const ShapeData cell = data_of("#");
  const ShapeData big = data_of("###/###/###");
  const BoardMask board = FULL_BOARD & ~cell_bit(27);  // one hole
  // The flag beside each shape says whether the slot is still to be played. The 3x3 piece cannot
  // fit into one hole and the single cell is already used, so no move is left.
  const TraySlot placed_cell[] = {{&big, true}, {&cell, false}};
  EXPECT_FALSE(has_any_valid_move(board, placed_cell));
  const TraySlot live_cell[] = {{&big, true}, {&cell, true}};
  EXPECT_TRUE(has_any_valid_move(board, live_cell));
  EXPECT_FALSE(has_any_valid_move(board, {}));
  // With false the used slot counts as well, 36 + 64 origins; with true only the live 3x3 piece
  // does.
  EXPECT_EQ(legal_move_count(0, placed_cell, false), 36 + 64);
  EXPECT_EQ(legal_move_count(0, placed_cell, true), 36);
  EXPECT_EQ(legal_move_count(board, live_cell, true), 1);
}

}  // namespace
}  // namespace board
