/*
 * Tests the landing preview of a dragged piece, from its geometry up to its caching. A look id and
 * its board record become a GhostLook; project_shape turns cells, an anchor and that look into
 * boxes, open edges, a perimeter and a tint; ghost_marks and ghost_spark_points derive what is
 * drawn at a given time. The later tests drive PlacementGhostModel, which keeps a projection and a
 * clock between calls, so there the order of project, tick and clear_projection matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/drop_target.hpp"
#include "board/shape_data.hpp"
#include "feedback/ghost_marks.hpp"
#include "feedback/placement_ghost_model.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

using feedback::GhostLook;
using feedback::GhostStyle;
using feedback::Vector2;

const feedback::Color PIECE{0.3f, 0.6f, 0.9f, 1.0f};

// A negative id picks the default record, because cast to size_t it would become a huge index; ids
// from 0 up index the table directly.
const themes::BoardLook& look_record(int id) {
  return id < 0 ? themes::DEFAULT_BOARD_LOOK : themes::BOARD_LOOKS[std::size_t(id)];
}

GhostLook ghost_look(int id) {
  return feedback::ghost_look_for(id, look_record(id));
}

TEST(DropGhost, SingleCellOutlineOnNeon) {
  // A 72-unit cell grown by 3 on each side gives a 78-unit square, so the perimeter is 4 × 78 =
  // 312.
  const auto p = feedback::project_shape({{0, 0}}, {10, 20}, PIECE, ghost_look(1));
  EXPECT_FALSE(p.soft);
  ASSERT_EQ(p.edges.size(), 4u);
  EXPECT_FLOAT_EQ(p.perimeter, 312.0f);
  EXPECT_EQ(p.anchor, Vector2(10, 20));
  EXPECT_EQ(p.tint, PIECE.lightened(0.30f));  // a dark board lightens the piece colour
  const auto sparks = feedback::ghost_spark_points(p, 0.0);
  ASSERT_EQ(sparks.size(), 2u);
  // Spark positions are relative to the projection's anchor: the outline starts at (-3, -3), not
  // at (7, 17).
  EXPECT_EQ(sparks[0], Vector2(-3, -3));
  // 0.47 × 312 = 146.64 along: the 78-unit top edge, then 68.64 down the right edge.
  EXPECT_NEAR(sparks[1].x, 75.0f, 1e-4f);
  EXPECT_NEAR(sparks[1].y, -3.0f + 68.64f, 1e-3f);
}

TEST(DropGhost, EdgesFollowTheOpenSidesOfTheShape) {
  // An L of three cells has 8 open sides.
  const auto p = feedback::project_shape({{0, 0}, {0, 1}, {1, 1}}, {}, PIECE, ghost_look(1));
  EXPECT_EQ(p.edges.size(), 8u);
  EXPECT_FLOAT_EQ(p.perimeter, 8 * 78.0f);
  // Cells sit 74 units apart, 72 of cell and 2 of gap, so cell (1, 1) starts at (74, 74).
  EXPECT_EQ(p.boxes[2], engine::Rect2(74, 74, 72, 72));
  // An empty shape has no outline for the sparks to run on.
  const auto empty = feedback::project_shape({}, {}, PIECE, ghost_look(1));
  EXPECT_TRUE(feedback::ghost_spark_points(empty, 3.0).empty());
}

TEST(DropGhost, EveryLookDrawsItsOwnRow) {
  struct Case {
    int look_id;
    GhostStyle style;
    bool soft;
    bool animated;
  };
  const Case cases[] = {
      {-1, GhostStyle::Toybox, true, false}, {0, GhostStyle::PorcelainApricot, true, true},
      {1, GhostStyle::Outline, false, true}, {2, GhostStyle::PorcelainApricot, true, true},
      {3, GhostStyle::Plush, true, true},    {4, GhostStyle::Opal, true, true},
      {5, GhostStyle::Lux, true, true},      {6, GhostStyle::Lux, true, true},
      {7, GhostStyle::Lux, false, true},     {8, GhostStyle::Wasser, false, true},
      {9, GhostStyle::Lux, false, true},     {10, GhostStyle::Relief, false, true},
      {11, GhostStyle::Zudev, true, true},   {12, GhostStyle::Vezodarer, true, true},
      {13, GhostStyle::Lux, false, true},    {14, GhostStyle::PencilCross, false, false},
      {15, GhostStyle::Retro, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.look_id);
    const GhostLook look = ghost_look(c.look_id);
    // The mode is the id plus one, so the default look, id -1, becomes mode 0.
    EXPECT_EQ(look.theme_mode, c.look_id + 1);
    EXPECT_EQ(feedback::ghost_style_for(look), c.style);
    EXPECT_EQ(feedback::is_soft_projection(look), c.soft);
    EXPECT_EQ(feedback::is_animated_projection(look), c.animated);
    const auto p = feedback::project_shape({{0, 0}, {1, 0}}, {}, PIECE, look);
    EXPECT_EQ(p.edges.empty(), c.soft);
    const auto marks = feedback::ghost_marks(p, look, 0.3, {});
    // The toybox style is reported by this flag alone, so its fills and strokes may both be empty;
    // the other styles must produce at least one of them.
    EXPECT_EQ(marks.toybox_projection, c.style == GhostStyle::Toybox);
    if (c.style != GhostStyle::Toybox) {
      EXPECT_FALSE(marks.fills.empty() && marks.strokes.empty());
    }
  }
  // The dark Graphit edition has no toybox flag and falls to the outline.
  EXPECT_EQ(feedback::ghost_style_for(feedback::ghost_look_for(-1, themes::DARK_GRAPHITE_LOOK)),
            GhostStyle::Outline);
}

TEST(DropGhost, LightBoardsDrawInTheContrastInk) {
  const GhostLook pencil = feedback::ghost_look_for(14, look_record(14));
  EXPECT_EQ(pencil.contrast_tint, feedback::PENCIL_GHOST_INK);
  // With an ink as third argument look 14 turns to ballpoint and takes that ink; without it the
  // pencil ink is used.
  const GhostLook pen = feedback::ghost_look_for(14, look_record(14), themes::PEN_INK);
  EXPECT_TRUE(pen.paper_ballpoint);
  EXPECT_EQ(pen.contrast_tint, themes::PEN_INK);
  const auto p = feedback::project_shape({{0, 0}}, {}, PIECE, pencil);
  EXPECT_EQ(p.tint, pencil.contrast_tint);
  // Four strokes per cell: two slopes, two passes, nine points each.
  const auto marks = feedback::ghost_marks(p, pencil, 0.0, {});
  ASSERT_EQ(marks.strokes.size(), 4u);
  EXPECT_EQ(marks.strokes[0].points.size(), 9u);
}

// A piece dragged across the board: the ghost rebuilds exactly when its target cell changes.
TEST(DropGhost, RebuildsOnlyWhenTheTargetCellChanges) {
  const board::Shape shape{{0, 0}, {1, 0}, {0, 1}};
  const board::ShapeData data = board::compute_shape_data(shape);
  const board::BoardMask occupied =
      board::cell_bit(board::cell_index(4, 4)) | board::cell_bit(board::cell_index(5, 4));
  const Vector2 board_origin{37, 300};
  const GhostLook look = ghost_look(1);

  feedback::PlacementGhostModel ghost;
  // The target is handed back to the resolver each frame as the previous choice, while shown
  // tracks the cell of the visible ghost, so the test can count the expected rebuilds on its own.
  board::Cell target = board::NO_DROP_TARGET;
  board::Cell shown = board::NO_DROP_TARGET;
  int expected = 0;
  for (int i = 0; i < 300; ++i) {
    // A slow loop over and beyond the board, several frames per cell.
    const double t = i / 300.0;
    // x moves about 1.9 units a frame and y at most about 4.2, against a cell step of 74, so one
    // cell lasts many frames.
    const Vector2 anchor(float(-60 + 560 * t), float(260 + 200 * std::sin(t * 6.283)));
    target = board::resolve_drop_target(occupied, data, anchor, target);
    const board::Origin origin{target.x, target.y};
    if (target != board::NO_DROP_TARGET && board::sim_can_place(occupied, data, origin)) {
      if (!(target == shown)) ++expected;
      shown = target;
      ghost.project(shape, target, board_origin, PIECE, look);
    } else {
      // Forgetting the shown cell makes a return to that same cell count as a rebuild, since the
      // model drops its projection too.
      shown = board::NO_DROP_TARGET;
      ghost.clear_projection();
    }
    ghost.tick(1.0 / 60.0);
  }
  EXPECT_GT(expected, 5);
  EXPECT_LT(expected, 100);  // far fewer rebuilds than frames
  EXPECT_EQ(ghost.rebuild_count(), expected);
}

TEST(DropGhost, CacheRebuildsForANewLookAndKeepsTheClock) {
  feedback::PlacementGhostModel ghost;
  const board::Shape shape{{0, 0}};
  // The result is true when the projection was rebuilt and false when the cached one still fits,
  // as for the identical call that follows.
  EXPECT_TRUE(ghost.project(shape, {2, 3}, {}, PIECE, ghost_look(1)));
  EXPECT_FALSE(ghost.project(shape, {2, 3}, {}, PIECE, ghost_look(1)));
  EXPECT_EQ(ghost.projection().anchor, Vector2(148, 222));
  ghost.tick(0.5);
  EXPECT_TRUE(ghost.project(shape, {2, 3}, {}, PIECE, ghost_look(4)));
  EXPECT_TRUE(ghost.project(shape, {3, 3}, {}, PIECE, ghost_look(4)));
  EXPECT_DOUBLE_EQ(ghost.clock(), 0.5);
  ghost.clear_projection();
  EXPECT_FALSE(ghost.visible());
  ghost.tick(0.5);
  EXPECT_DOUBLE_EQ(ghost.clock(), 0.5);  // stopped while hidden
  // Same cell and look as before the clear, yet it rebuilds: hiding discards the cached
  // projection. This is the fourth rebuild, after the first call, the look change and the cell
  // change.
  EXPECT_TRUE(ghost.project(shape, {3, 3}, {}, PIECE, ghost_look(4)));
  EXPECT_EQ(ghost.rebuild_count(), 4);
  // Still looks do not animate.
  ghost.project(shape, {3, 3}, {}, PIECE, ghost_look(15));
  ghost.tick(0.5);
  EXPECT_DOUBLE_EQ(ghost.clock(), 0.5);
}

}  // namespace
