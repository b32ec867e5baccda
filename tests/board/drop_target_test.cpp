/*
 * Checks which cell a dragged shape lands on, given the occupied cells, the anchor position and
 * the cell chosen before. Tables of boards and anchors go through resolve_drop_target, with
 * several distances placed just on either side of a limit.
 */
#include "board/drop_target.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace board {
namespace {

BoardMask cells(std::initializer_list<Cell> list) {
  BoardMask mask = 0;
  for (Cell c : list) mask |= cell_bit(cell_index(c.x, c.y));
  return mask;
}

struct DropCase {
  const char* what;
  BoardMask board;
  engine::Vector2 anchor;
  Cell previous;
  Cell expected;
};

TEST(DropTargetTest, ResolvesNearestNeighbourOrPrevious) {
  const ShapeData single = compute_shape_data({{0, 0}});
  // From this anchor (4, 3) lies 60 units away and (3, 4) 64; from the second one (3, 4) is 66.
  const engine::Vector2 at_64 = {237.17691f, 233.82556f};
  const engine::Vector2 at_66 = {236.78559f, 231.67748f};
  // Cells lie 74 units apart, so (259, 0) is 3.5 columns and rounds to 4. With no neighbour in
  // reach, a fitting previous cell is kept at 69 units but not at 71; then the nearest cell is
  // returned even though it is occupied.
  const DropCase cases[] = {
      {"nearest fits, previous ignored", 0, {100, 30}, {2, 0}, {1, 0}},
      {"neighbour 60 away", cells({{3, 3}}), at_64, NO_DROP_TARGET, {4, 3}},
      {"previous 64 away beats neighbour 60", cells({{3, 3}}), at_64, {3, 4}, {3, 4}},
      {"previous 66 away is given up", cells({{3, 3}}), at_66, {3, 4}, {4, 3}},
      {"previous now occupied is ignored", cells({{3, 3}, {3, 4}}), at_64, {3, 4}, {4, 3}},
      {"no neighbour, previous 69 away", cells({{3, 3}}), {227, 222}, {4, 3}, {4, 3}},
      {"no neighbour, previous 71 away", cells({{3, 3}}), {225, 222}, {4, 3}, {3, 3}},
      {"equal neighbours: upper row wins", cells({{3, 3}}), {236, 236}, NO_DROP_TARGET, {4, 3}},
      {"equal neighbours: left wins", cells({{4, 3}, {3, 3}}), {259, 200}, NO_DROP_TARGET, {3, 2}},
      {"half rounds away from zero", 0, {259, 0}, NO_DROP_TARGET, {4, 0}},
      {"left of the board snaps in", 0, {-30, 10}, NO_DROP_TARGET, {0, 0}},
      {"far off the board stays off", 0, {-50, -50}, NO_DROP_TARGET, {-1, -1}},
  };
  for (const DropCase& c : cases) {
    EXPECT_EQ(resolve_drop_target(c.board, single, c.anchor, c.previous), c.expected) << c.what;
  }
}

TEST(DropTargetTest, WideShapeSnapsBackInsideTheBoard) {
  const ShapeData line = compute_shape_data({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  // Nearest (4, 0) would stick out; (3, 0) is 48 units away.
  EXPECT_EQ(resolve_drop_target(0, line, {270, 0}), (Cell{3, 0}));
  // A NaN coordinate gives column -1000, well off the board, while the row still comes from its
  // own coordinate.
  EXPECT_EQ(resolve_drop_target(0, line, {NAN, 0}), (Cell{-1000, 0}));
}

}  // namespace
}  // namespace board
