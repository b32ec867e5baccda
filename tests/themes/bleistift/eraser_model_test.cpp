/*
 * Drives an EraserModel over a fake 8 by 8 board and reads back the ghosts, crumbs, dust, grains
 * and outlines it holds. A clear goes in through start_clear, tick moves time on, and the model
 * asks the tiles for drawings, seeds, ink and occupancy while pushing outline progress back to
 * them. Much of what is checked sits packed in a ghost's data: start time, seed plus atlas half,
 * cell with lanes, and stroke with outline progress. The last part recomputes the erase shader's
 * arithmetic on the CPU and holds ghost_stage to it over a grid of points on each ghost's quad.
 */
#include "themes/bleistift/eraser_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace themes::pencil {
namespace {

// A board of tiles: every cell's seed is its index mod 32, the placed ink depends on a
// palette that a style switch may swap.
struct FakeTiles : EraserTiles {
  // Empty unless a test fills it, so most clears here run on the fallback seed and ink.
  std::map<int, TileDrawing> drawn;
  // The last progress the model pushed for each cell; 1 means the outline is complete.
  std::map<int, float> outlines;
  std::array<bool, 64> filled{};
  Color palette_ink{0.1f, 0.2f, 0.3f, 1.0f};

  // Nullopt stands for a cell with no drawing on the board; the model then falls back to tile_seed
  // and placed_ink.
  std::optional<TileDrawing> drawing(int cell) const override {
    const auto it = drawn.find(cell);
    if (it == drawn.end()) return std::nullopt;
    return it->second;
  }
  int tile_seed(int cell) const override { return cell % 32; }
  Color placed_ink(int) const override { return palette_ink; }
  // Unchecked index: cell must lie in 0..63.
  bool occupied(int cell) const override { return filled[static_cast<std::size_t>(cell)]; }
  void set_outline(int cell, float progress) override { outlines[cell] = progress; }
};

// data[2] holds cell * 4 + lanes, where lanes is 1 for a row, 2 for a column and 3 for both. Cell
// 29 in both gives 119: 119 % 4 = 3 and 119 / 4 = 29.
int lanes_of(const EraseGhost& g) {
  return static_cast<int>(g.data[2]) % 4;
}

TEST(EraserClear, GhostLanesFollowTheClearedLines) {
  struct Case {
    const char* name;
    std::vector<int> rows, columns;
    std::size_t ghosts;
    int shared_cell;  // -1: none
    int lanes_elsewhere_row, lanes_elsewhere_column;
  };
  const Case cases[] = {
      {"one row", {3}, {}, 8, -1, 1, 0},
      {"one column", {}, {5}, 8, -1, 0, 2},
      {"row and column", {3}, {5}, 15, 3 * 8 + 5, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EraserModel eraser;
    FakeTiles tiles;
    // After the cleared lines come whether to animate, whether this is a board clear, and the
    // style.
    eraser.start_clear(board::lines_cleared(c.rows, c.columns), true, false, 1, tiles);
    ASSERT_EQ(eraser.ghosts().size(), c.ghosts);
    for (const EraseGhost& g : eraser.ghosts()) {
      const bool in_row = !c.rows.empty() && g.cell / 8 == c.rows[0];
      const bool in_column = !c.columns.empty() && g.cell % 8 == c.columns[0];
      // The shared cell is tested first because it also lies in the row and would otherwise be
      // expected to carry the row's lane alone.
      const int expected = g.cell == c.shared_cell ? 3
                           : in_row                ? c.lanes_elsewhere_row
                                                   : c.lanes_elsewhere_column;
      EXPECT_EQ(lanes_of(g), expected) << "cell " << g.cell;
      EXPECT_EQ(static_cast<int>(g.data[2]) / 4, g.cell);
      EXPECT_TRUE(in_row || in_column);
    }
  }
}

// With all eight rows cleared each cell is already covered by a row stroke, so the columns, though
// listed too, must add no lane: 1 is expected, not 3.
TEST(EraserClear, EightRowsMarkNoColumnLane) {
  EraserModel eraser;
  FakeTiles tiles;
  eraser.start_clear(board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}),
                     true, false, 1, tiles);
  ASSERT_EQ(eraser.ghosts().size(), 64u);
  for (const EraseGhost& g : eraser.ghosts()) EXPECT_EQ(lanes_of(g), 1) << g.cell;
}

// The stride is the cell count divided by 16, rounded up, which holds a clear to 16 throws at
// most: 64 cells at stride 4 give 16, and 22 cells at stride 2 give 11.
TEST(EraserClear, DebrisThinsWithTheClearsSize) {
  struct Case {
    std::vector<int> rows, columns;
    int stride;
  };
  // 8, 16, 24, 32, 40, 48, 56, 64 cells.
  const Case cases[] = {
      {{0}, {}, 1},           {{0, 1}, {}, 1},          {{0, 1, 2}, {}, 2},
      {{0, 1, 2, 3}, {}, 2},  {{0, 1, 2, 3, 4}, {}, 3}, {{0, 1, 2, 3, 4, 5}, {}, 3},
      {{0, 1, 2, 3, 4, 5, 6}, {}, 4}, {{0, 1, 2, 3, 4, 5, 6, 7}, {}, 4},
      {{0}, {0, 1}, 2},  // 8 + 2 × 7 = 22 cells
  };
  for (const Case& c : cases) {
    const board::ClearResult result = board::lines_cleared(c.rows, c.columns);
    const int n = static_cast<int>(result.indices.size());
    SCOPED_TRACE(n);
    EXPECT_EQ(crumb_stride(n), c.stride);
    EraserModel eraser;
    FakeTiles tiles;
    eraser.start_clear(result, true, false, 1, tiles);
    const auto& throws = eraser.last_throws();
    // Rounded up, since the first cell throws even when the stride does not divide the count: 40
    // cells at stride 3 give (40 + 2) / 3 = 14.
    ASSERT_EQ(static_cast<int>(throws.size()), (n + c.stride - 1) / c.stride);
    EXPECT_LE(throws.size(), 16u);
    for (std::size_t k = 0; k < throws.size(); ++k) {
      // Throw k starts from entry k * stride of the cleared indices, so the order of that list
      // decides which cells throw.
      EXPECT_EQ(throws[k].center,
                cell_center(result.indices[k * static_cast<std::size_t>(c.stride)]));
      EXPECT_EQ(throws[k].first, k == 0);
    }
  }
}

TEST(EraserClear, TheFirstCellAlwaysThrowsACrumb) {
  // Over many seeds a single-cell column clear: the first cell never comes up empty.
  for (std::uint64_t seed = 1; seed < 200; ++seed) {
    EraserModel eraser(seed);
    FakeTiles tiles;
    // Built by hand because the test needs a clear of one cell, not of a whole line.
    board::ClearResult one;
    one.indices = {0};
    one.rows = {0};
    eraser.start_clear(one, true, false, 1, tiles);
    ASSERT_GE(eraser.crumbs().size(), 1u) << seed;
    // Unlike the crumbs, the dust of one throw does not vary with the seed.
    EXPECT_EQ(eraser.dust().size(), 7u);
  }
}

TEST(EraserClear, DebrisSetsOffAsTheStrokeReachesItsPosition) {
  EraserModel eraser;
  FakeTiles tiles;
  // Stroke 1 along row 2: position c leaves after CRUMB_ARRIVALS[1][c] of 0.704 s.
  eraser.start_clear(board::lines_cleared({2}, {}), true, false, 1, tiles);
  ASSERT_EQ(eraser.last_throws().size(), 8u);
  for (int c = 0; c < 8; ++c) {
    const DebrisThrow& t = eraser.last_throws()[static_cast<std::size_t>(c)];
    // The second term delays each line by 0.0112 s times its index, here row 2. The tolerance is
    // tight enough to catch a delay computed in float.
    EXPECT_NEAR(t.delay, CRUMB_ARRIVALS[1][static_cast<std::size_t>(c)] * 0.704 + 2 * 0.0112,
                1e-9);
    EXPECT_EQ(t.direction, (Vector2{1.0f, 0.0f}));
  }
  // The next clear is stroke 2, backward: up a column is reversed to down; a board clear runs
  // 3.25 times faster.
  eraser.start_clear(board::lines_cleared({}, {4}), true, true, 1, tiles);
  const DebrisThrow& top = eraser.last_throws()[0];  // row 0 is position 7 up the column
  // The position still counts from the bottom although stroke 2 runs down, hence index 7 for row
  // 0. The division covers the line's own delay of 4 * 0.0112 as well as the stroke.
  EXPECT_NEAR(top.delay, (CRUMB_ARRIVALS[2][7] * 0.728 + 4 * 0.0112) / 3.25, 1e-9);
  EXPECT_EQ(top.direction, (Vector2{0.0f, 1.0f}));
}

// The stroke advances on each clear, drawn or not, so switching reduced motion on or off does not
// disturb the alternation.
TEST(EraserClear, StrokesAlternateAndReducedMotionDrawsNothing) {
  EraserModel eraser;
  FakeTiles tiles;
  const int expected[] = {1, 2, 1, 2, 1};
  for (int k = 0; k < 5; ++k) {
    const bool animate = k % 2 == 0 ? false : k == 3;  // reduced motion except the fourth
    eraser.start_clear(board::lines_cleared({k}, {}), animate, false, 1, tiles);
    EXPECT_EQ(eraser.last_clear_style(), expected[k]);
    // Checked up to the third clear, because the animated fourth leaves ghosts that the undrawn
    // fifth does not remove.
    if (k < 3) {
      EXPECT_TRUE(eraser.ghosts().empty());
      EXPECT_TRUE(eraser.crumbs().empty());
      EXPECT_FALSE(eraser.processing());
    }
  }
  // The animated fourth clear erased with stroke 2.
  ASSERT_FALSE(eraser.ghosts().empty());
  // Stroke 2 plus a quarter for a complete outline.
  EXPECT_NEAR(eraser.ghosts()[0].data[3], 2.25f, 1e-6f);
}

TEST(EraserClear, GhostsLiveTheirLifetimeAndABoardClearIsGoneBeforeTheLookChanges) {
  for (const bool board_clear : {false, true}) {
    SCOPED_TRACE(board_clear);
    EraserModel eraser;
    FakeTiles tiles;
    eraser.start_clear(board::lines_cleared({0}, {}), true, board_clear, 2, tiles);
    // A board clear adds 5 to the stroke: 5 + 1 + 0.25 = 6.25.
    EXPECT_EQ(eraser.ghosts()[0].data[3], board_clear ? 6.25f : 1.25f);
    // The board clear runs 3.25 times faster: 0.878 / 3.25 is about 0.270 s.
    const double gone_at = board_clear ? 0.270 : 0.878;
    double t = 0.0;
    // Stops at least 0.01 s before the end, where all eight ghosts must still be there; the second
    // loop then steps just past it.
    while (t + 1.0 / 240 < gone_at - 0.01) {
      eraser.tick(1.0 / 240, tiles);
      t += 1.0 / 240;
    }
    EXPECT_EQ(eraser.ghosts().size(), 8u);
    while (t < gone_at) {
      eraser.tick(1.0 / 240, tiles);
      t += 1.0 / 240;
    }
    EXPECT_TRUE(eraser.ghosts().empty()) << "at " << t;
    // The clock goes back to zero once no ghost is left.
    EXPECT_EQ(eraser.erase_clock(), 0.0);
  }
  EXPECT_LT(ERASE_LIFETIME / BOARD_CLEAR_SPEED, BOARD_CLEAR_TRANSITION);
}

TEST(EraserClear, ALandingOnAnErasingCellRemovesItsGhost) {
  EraserModel eraser;
  FakeTiles tiles;
  eraser.start_clear(board::lines_cleared({1}, {}), true, false, 1, tiles);
  eraser.tick(0.1, tiles);
  // Cell 11 was empty when the clear began, so filling it now counts as a landing. The model
  // notices on the next tick.
  tiles.filled[8 + 3] = true;
  eraser.tick(1.0 / 60, tiles);
  ASSERT_EQ(eraser.ghosts().size(), 7u);
  for (const EraseGhost& g : eraser.ghosts()) EXPECT_NE(g.cell, 11);
  // A clear drawn over cells that were still filled (a preview over a standing board) is not
  // ended by them.
  tiles.filled[0] = true;
  eraser.start_clear(board::lines_cleared({}, {0}), true, false, 1, tiles);
  eraser.tick(1.0 / 60, tiles);
  EXPECT_TRUE(std::any_of(eraser.ghosts().begin(), eraser.ghosts().end(),
                          [](const EraseGhost& g) { return g.cell == 0; }));
}

TEST(EraserClear, TakesTheDrawingShownAndCompletesARunningOutline) {
  EraserModel eraser;
  FakeTiles tiles;
  tiles.filled[2] = tiles.filled[3] = true;
  eraser.draw_placed_outlines({2, 3}, tiles);
  eraser.tick(0.1, tiles);  // cell 2 at 0.1 / 0.392, cell 3 0.014 s behind
  const float partial = *eraser.outline_progress(2);
  // An outline takes 0.392 s, so 0.1 s gives about 0.255. Cell 3 starts 0.014 s later and stands
  // at about 0.219.
  EXPECT_NEAR(partial, 0.1 / 0.392, 1e-4);
  EXPECT_NEAR(*eraser.outline_progress(3), 0.086 / 0.392, 1e-4);
  const Color drawn_ink{0.5f, 0.4f, 0.3f, 1.0f};
  tiles.drawn[2] = {drawn_ink, 7, true, partial};
  // The cells are emptied before start_clear, so the ghost must take its look from the drawing and
  // not from occupancy.
  tiles.filled[2] = tiles.filled[3] = false;
  eraser.start_clear(board::lines_cleared({0}, {}), true, false, 1, tiles);

  const EraseGhost& ghost = eraser.ghosts()[2];
  ASSERT_EQ(ghost.cell, 2);
  EXPECT_EQ(ghost.ink, drawn_ink);
  EXPECT_EQ(ghost.data[1], 39.0f);                         // seed 7 in the drawn half
  // The outline fills the fraction up to a quarter: 1 + 0.25 * 0.255 is about 1.064. The whole
  // part stays free for the stroke.
  EXPECT_NEAR(ghost.data[3], 1.0f + 0.25f * partial, 1e-6f);  // the outline as far as it got
  EXPECT_EQ(tiles.outlines[2], 1.0f);                     // the tile's own is completed
  // The model must drop the outline too, or later ticks would push progress onto a tile that has
  // gone.
  EXPECT_FALSE(eraser.outline_progress(2).has_value());
  // A cell without a drawing on the board takes the defaults: its seed, the placed ink.
  const EraseGhost& plain = eraser.ghosts()[5];
  EXPECT_EQ(plain.data[1], 5.0f + 32.0f);
  EXPECT_EQ(plain.ink, tiles.palette_ink);
  EXPECT_NEAR(plain.data[3], 1.25f, 1e-6f);
}

// An empty cell takes no turn in the stagger: 12 follows 10 by 0.014 s and 13 by 0.028 s, so after
// 0.030 s they have run 0.016 s and 0.002 s.
TEST(EraserClear, OutlinesStaggerOverTheSurvivingTilesOnly) {
  EraserModel eraser;
  FakeTiles tiles;
  tiles.filled[10] = tiles.filled[12] = tiles.filled[13] = true;  // 11 was cleared by the move
  eraser.draw_placed_outlines({10, 11, 12, 13}, tiles);
  EXPECT_FALSE(eraser.outline_progress(11).has_value());
  eraser.tick(0.030, tiles);
  EXPECT_NEAR(*eraser.outline_progress(10), 0.030 / 0.392, 1e-4);
  EXPECT_NEAR(*eraser.outline_progress(12), 0.016 / 0.392, 1e-4);
  EXPECT_NEAR(*eraser.outline_progress(13), 0.002 / 0.392, 1e-4);
  // Half a second more is ample: the last outline ends at 0.028 + 0.392 = 0.420 s.
  for (int k = 0; k < 30; ++k) eraser.tick(1.0 / 60, tiles);
  EXPECT_EQ(tiles.outlines[13], 1.0f);
  EXPECT_FALSE(eraser.outline_progress(13).has_value());
}

TEST(EraserClear, AStyleSwitchReinksLiveGhostsAndMovesTheirAtlasHalf) {
  EraserModel eraser;
  FakeTiles tiles;
  eraser.start_clear(board::lines_cleared({0}, {}), true, false, 1, tiles);
  // Lowered first, so that the raised flag below can be put down to set_style and not to the
  // clear.
  eraser.clear_ghosts_dirty();
  tiles.palette_ink = Color(0.09f, 0.16f, 0.66f, 1.0f);
  eraser.set_style(2, tiles);
  EXPECT_TRUE(eraser.ghosts_dirty());
  for (const EraseGhost& g : eraser.ghosts()) {
    // Style 2 uses the bare seed and style 1 adds 32. Switching back must give cell + 32 again, so
    // the offset may not pile up.
    EXPECT_EQ(static_cast<int>(g.data[1]), g.cell % 32);
    EXPECT_EQ(g.ink, tiles.palette_ink);
  }
  eraser.set_style(1, tiles);
  for (const EraseGhost& g : eraser.ghosts()) EXPECT_EQ(static_cast<int>(g.data[1]), g.cell + 32);
}

TEST(EraserDebris, CapsAndResetKeepTheAlternation) {
  EraserModel eraser;
  FakeTiles tiles;
  for (int k = 0; k < 6; ++k) {
    eraser.start_clear(board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {}), true, false, 1, tiles);
  }
  EXPECT_LE(eraser.crumbs().size(), static_cast<std::size_t>(MAX_CRUMBS));
  EXPECT_EQ(eraser.dust().size(), static_cast<std::size_t>(MAX_ERASE_DUST));
  // Enough placements to run into the cap, which the grains must then meet exactly.
  for (int k = 0; k < 20; ++k) eraser.scatter_placement({0, 1, 2, 3});
  EXPECT_EQ(eraser.grains().size(), static_cast<std::size_t>(MAX_GRAINS));
  for (const Grain& g : eraser.grains()) {
    EXPECT_GE(g.at.x, 2.0f);
    EXPECT_LE(g.at.y, 590.0f);
  }
  tiles.filled[9] = true;
  eraser.draw_placed_outlines({9}, tiles);
  // Reset takes the tiles because it completes running outlines on them; just dropping one would
  // leave that tile half drawn.
  eraser.reset(tiles);
  EXPECT_FALSE(eraser.processing());
  EXPECT_TRUE(eraser.ghosts().empty());
  EXPECT_TRUE(eraser.grains().empty());
  EXPECT_EQ(tiles.outlines[9], 1.0f);
  EXPECT_EQ(eraser.next_erase_style(), 1);  // six clears: back at the first stroke
  eraser.start_clear(board::lines_cleared({0}, {}), false, false, 1, tiles);
  EXPECT_EQ(eraser.last_clear_style(), 1);
}

TEST(EraserDebris, ParticlesWaitFlyAndFade) {
  DebrisParticle p;
  p.start = {10.0f, 20.0f};
  p.travel = {30.0f, 0.0f};
  p.fall = 0.2;
  p.life = 1.0;
  p.lift = 5.0f;
  p.alpha = 0.8f;
  p.shade = 0.7f;
  p.age = 0.1;  // halfway through its fall: at its highest
  const DebrisPose mid = debris_pose(p);
  EXPECT_NEAR(mid.position.y, 15.0f, 1e-4f);
  // Linear motion would be at x = 25 here.
  EXPECT_GT(mid.position.x, 10.0f + 15.0f);  // eases out: more than half the way
  EXPECT_NEAR(mid.color.a, 0.8f, 1e-6f);
  p.age = 0.2;
  // At the end of the fall the lift is back to zero and the particle rests exactly at start +
  // travel.
  EXPECT_EQ(debris_pose(p).position, (Vector2{40.0f, 20.0f}));
  p.age = 1.0;
  EXPECT_NEAR(debris_pose(p).color.a, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace themes::pencil

namespace themes::pencil {
namespace {

// The erase layer's shader, for a point of a ghost's quad (0..1 across its 92 units) and a
// contact rag: how far it is rubbed out, and the smudge factor left.
struct Rub {
  // gone runs from 0, untouched, to 1, rubbed out; smudge runs from 1 down to 0.
  double gone, smudge;
};
Rub shader_rub(const EraseGhost& g, double clock, double u, double v, double rag) {
  // Drops the outline's quarter, so 2.25 gives 2. The small addend keeps a float just below a
  // whole number from falling to the stroke before.
  const int packed = static_cast<int>(std::floor(g.data[3] + 0.001f));
  const int stroke = packed >= 5 ? packed - 5 : packed;
  const double length = ERASE_LENGTHS[static_cast<std::size_t>(stroke)];
  // Time since the ghost's start, scaled by its speed, so the stroke lengths need no board clear
  // variant.
  const double t = (clock - g.data[0]) * g.speed;
  const int code = static_cast<int>(g.data[2] + 0.5f);
  const int lanes = code % 4, cell = code / 4;
  const double span = STEP * GRID;
  // The quad starts 10 units before the cell's corner, so points of the first column or row can
  // lie at negative positions.
  const double bx = (cell % GRID) * STEP + u * 92.0 - 10.0, by = (cell / GRID) * STEP + v * 92.0 - 10.0;
  // The clamp makes the result exactly 0 or 1 outside the edge, which lets the test compare
  // without a tolerance.
  auto smooth = [](double a, double b, double x) {
    const double k = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return k * k * (3.0 - 2.0 * k);
  };
  auto rubbed = [&](double along) {
    // The front is 0.035 of the stroke wide on either side and the rag shifts it by up to 0.025.
    // Whatever the rag, a point is untouched until 0.06 before its position and wholly rubbed 0.06
    // after it.
    return smooth(along - 0.035, along + 0.035, t / length + 0.05 * (rag - 0.5));
  };
  const bool back = stroke == 2;
  double gone = 0.0;
  if (lanes == 1 || lanes == 3) gone = std::max(gone, rubbed(back ? 1.0 - bx / span : bx / span));
  // Columns run from bottom to top on stroke 1 and from top to bottom on stroke 2. Where both
  // lanes cross, the stroke that has rubbed further wins.
  if (lanes >= 2) gone = std::max(gone, rubbed(back ? by / span : 1.0 - by / span));
  return {gone, 1.0 - smooth(length, length + 0.11, t)};
}

// The view cuts a ghost's quad to what its stage can show, so each stage must hold at every
// point of the quad, whatever the rag: untouched nothing rubbed, smudged all of it rubbed, and
// lifted the smudge gone too. Every stage comes, in order.
TEST(EraserGhostStage, StagesHoldOverTheWholeQuadAsTheShaderRubs) {
  struct Case {
    const char* name;
    std::vector<int> rows, columns;
    bool board_clear;
  };
  const Case cases[] = {{"row", {2}, {}, false},
                        {"row and column", {2}, {5}, false},
                        {"board clear", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, true}};
  for (const Case& c : cases) {
    for (int clear = 0; clear < 2; ++clear) {  // strokes 1 and 2
      SCOPED_TRACE(std::string(c.name) + " stroke " + std::to_string(clear + 1));
      EraserModel eraser;
      FakeTiles tiles;
      // An undrawn clear moves the alternation on to stroke 2 without leaving ghosts behind.
      if (clear == 1) eraser.start_clear(board::lines_cleared({0}, {}), false, false, 1, tiles);
      eraser.start_clear(board::lines_cleared(c.rows, c.columns), true, c.board_clear, 1, tiles);
      for (const EraseGhost& g : eraser.ghosts()) {
        int last = 0;
        std::array<bool, 4> seen{};
        for (double clock = 0.0; (clock - g.data[0]) * g.speed < ERASE_LIFETIME; clock += 0.004) {
          const GhostStage stage = ghost_stage(g, clock, STEP);
          const int n = static_cast<int>(stage);
          // Stages may not go back, since the enum's values are taken as their order in time.
          ASSERT_GE(n, last) << "cell " << g.cell << " at " << clock;
          last = n;
          seen[static_cast<std::size_t>(n)] = true;
          // A ghost being rubbed makes no promise about its quad as a whole.
          if (stage == GhostStage::Rubbing) continue;
          for (double u = 0.0; u <= 1.0; u += 0.125) {
            for (double v = 0.0; v <= 1.0; v += 0.125) {
              // The rub only grows with the rag, so its two extremes cover what lies between.
              for (double rag : {0.0, 1.0}) {
                const Rub r = shader_rub(g, clock, u, v, rag);
                if (stage == GhostStage::Untouched) {
                  ASSERT_EQ(r.gone, 0.0) << "cell " << g.cell << " at " << clock;
                } else {
                  ASSERT_EQ(r.gone, 1.0) << "cell " << g.cell << " at " << clock;
                  if (stage == GhostStage::Lifted) {
                    ASSERT_EQ(r.smudge, 0.0);
                  }
                }
              }
            }
          }
        }
        // Without this, a ghost_stage that answered Rubbing throughout would pass, because that
        // stage is skipped unchecked above.
        EXPECT_TRUE(seen[1] && seen[2]) << "cell " << g.cell;
      }
    }
  }
}

}  // namespace
}  // namespace themes::pencil
