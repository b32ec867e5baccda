// The clay view's motion and effects without a GPU: the press wobble and the lift, landing and
// return heights of its tiles; the clears, stains and crumbs on a set-up view driven by hand;
// and the placement footprint's corners, opacity and redraws.
#include <gtest/gtest.h>

#include <cmath>

#include "clay_view_fixture.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "themes/zudev/view/clay_footprint.hpp"
#include "themes/zudev/view/clay_motion.hpp"

namespace themes::testing {
namespace {

TEST(ClayMotion, PressWobbleOfAFreshlyPlacedTile) {
  struct Case {
    double age;
    float press;
  };
  for (const Case& c : {Case{0.050, 0.407f}, Case{0.064, 0.423f}, Case{0.100, 0.343f},
                        Case{0.200, -0.036f}, Case{0.249, -0.080f}, Case{0.400, 0.0f},
                        Case{1.0, 0.0f}, Case{-0.01, 0.0f}}) {
    EXPECT_NEAR(clay_press_wobble(c.age), c.press, 1.5e-3f) << c.age;
  }
  // The peak and the trough lie where they are said to.
  float peak = 0.0f, trough = 0.0f;
  double peak_at = 0.0, trough_at = 0.0;
  for (double t = 0.0; t < 0.4; t += 0.0005) {
    const float p = clay_press_wobble(t);
    if (p > peak) peak = p, peak_at = t;
    if (p < trough) trough = p, trough_at = t;
  }
  EXPECT_NEAR(peak_at, 0.064, 0.002);
  EXPECT_NEAR(trough_at, 0.249, 0.002);
}

TEST(ClayMotion, HeldLandingAndReturningHeights) {
  // Fully lifted: the well plus the lift.
  EXPECT_NEAR(clay_held_heights(1.0).underside(), 0.695f, 1e-6f);
  EXPECT_NEAR(clay_held_heights(0.0).underside(), -0.20f, 1e-6f);
  // A valid drop settles into the well within 0.045 s, a refused one sinks back in 0.18 s.
  EXPECT_NEAR(clay_release_heights(0.0, true, 1.0).underside(), 0.695f, 1e-6f);
  EXPECT_NEAR(clay_release_heights(0.045, true, 1.0).underside(), 0.015f, 1e-6f);
  EXPECT_GT(clay_release_heights(0.040, true, 1.0).underside(), 0.015f + 1e-3f);
  EXPECT_NEAR(clay_release_heights(0.18, false, 1.0).underside(), -0.20f, 1e-6f);
  EXPECT_GT(clay_release_heights(0.17, false, 1.0).underside(), -0.20f + 1e-3f);
  // Let go half lifted.
  const ClayHeights half = clay_release_heights(0.0, true, 0.5);
  EXPECT_NEAR(half.base, -0.0925f, 1e-6f);
  EXPECT_NEAR(half.lift, 0.34f, 1e-6f);
  // Shrunk or faded tiles show no form.
  EXPECT_FALSE(clay_tile_shows(0.0149f, 1.0f));
  EXPECT_FALSE(clay_tile_shows(1.0f, 0.0299f));
  EXPECT_TRUE(clay_tile_shows(0.015f, 0.03f));
}

// A set-up view whose owner has a board and a clock the test moves by hand.
struct Effects {
  engine::SceneTree tree;
  struct Game final : FakeClayGame {
    bool reduced = false;
    bool reduced_motion() const override { return reduced; }
    engine::Color placed_color(int) const override { return engine::Color::hex_rgb(0xC94568); }
  } game;
  ClayView* view = nullptr;

  Effects() {
    view = tree.get_root()->make_child<engine::Control>("Game")->make_child<ClayView>();
    view->setup(&game);
  }
  void advance(float dt) {
    view->clock += dt;
    view->_tick_effects(dt);
    view->_tick_stains();
  }
};

board::ClearResult row_clear(int row, int cells = 8) {
  board::ClearResult result;
  for (int i = 0; i < cells; ++i) result.indices.push_back(row * 8 + i % 8 + (i / 8) * 8);
  result.placement_tint = engine::Color::hex_rgb(0x2456AA);
  return result;
}

TEST(ClayEffects, ARowClearDeformsEightBlocksLaysEightStainsAndThrowsFiftySixCrumbs) {
  Effects e;
  EXPECT_EQ(e.view->report().clear_events, 0);
  e.view->begin_clear(row_clear(3));
  EXPECT_EQ(e.view->effects.size(), 8u);
  EXPECT_EQ(e.view->crumbs.size(), 56u);
  const float start = e.view->clock;
  for (int i = 0; i < 60; ++i) e.advance(1.0f / 60.0f);
  EXPECT_EQ(e.view->stains.size(), 8u);
  EXPECT_TRUE(e.view->effects.empty());  // every block freed after 0.55 s
  EXPECT_EQ(e.view->stain_node->get_visible_instance_count(), 30);
  // Each stain goes on the first frame more than 6.05 s after its cell's start.
  while (e.view->clock + 1.0f / 60.0f <= start + 6.05f) e.advance(1.0f / 60.0f);
  EXPECT_EQ(e.view->stains.size(), 8u);
  e.advance(1.0f / 60.0f);
  EXPECT_TRUE(e.view->stains.empty());
  EXPECT_FALSE(e.view->stain_node->is_visible());
  EXPECT_EQ(e.view->stain_node->get_visible_instance_count(), 0);
  // The report keeps its counters through a reset.
  e.view->emit_spray({1, 2}, engine::Color(1, 1, 1, 1));
  e.view->_clear_effects();
  EXPECT_EQ(e.view->report().clear_events, 1);
  EXPECT_EQ(e.view->report().emitted_crumbs, 56 + 26);
  EXPECT_EQ(e.view->report().live_crumbs, 0);
}

TEST(ClayEffects, CrumbCountsAndTheirCap) {
  {
    Effects e;
    e.view->begin_clear(row_clear(0, 48));  // six rows' worth of cells
    EXPECT_EQ(e.view->crumbs.size(), 280u);
  }
  struct Case {
    int cells;
    std::size_t crumbs;
  };
  for (const Case& c : {Case{1, 19}, Case{4, 40}, Case{9, 75}, Case{12, 80}}) {
    Effects e;
    std::vector<int> cells;
    for (int i = 0; i < c.cells; ++i) cells.push_back(i);
    e.view->emit_spray(cells, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(e.view->crumbs.size(), c.crumbs) << c.cells << " cells";
  }
  // At 512 crumbs a clear still deforms and stains, but throws nothing.
  Effects e;
  for (int i = 0; i < 7; ++i) e.view->emit_spray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(e.view->crumbs.size(), 512u);
  e.view->begin_clear(row_clear(5));
  EXPECT_EQ(e.view->crumbs.size(), 512u);
  EXPECT_EQ(e.view->effects.size(), 8u);
}

TEST(ClayEffects, ALongFrameMovesACrumbOneStep) {
  Effects e;
  e.view->emit_spray({27}, engine::Color(1, 1, 1, 1));
  const ClayViewCrumb before = e.view->crumbs.back();
  e.view->clock += 0.2f;
  e.view->_tick_effects(0.2f);
  const ClayViewCrumb& after = e.view->crumbs.back();
  EXPECT_NEAR(after.position.x - before.position.x, before.velocity.x * 0.05f, 1e-5f);
  EXPECT_NEAR(after.velocity.y, before.velocity.y - 6.5f * 0.05f, 1e-5f);
}

TEST(ClayEffects, ReducedMotionClearsBrieflyWithoutCrumbs) {
  Effects e;
  e.game.reduced = true;
  e.view->begin_clear(row_clear(2));
  ASSERT_EQ(e.view->effects.size(), 8u);
  EXPECT_FLOAT_EQ(e.view->effects.front().life, 0.125f);
  EXPECT_TRUE(e.view->crumbs.empty());
  for (int i = 0; i < 10; ++i) e.advance(1.0f / 60.0f);
  EXPECT_EQ(e.view->stains.size(), 8u);
}

TEST(ClayFootprint, CornersJoinOnlyBetweenNeighbours) {
  const std::array<float, 4> round{11, 11, 11, 11};
  EXPECT_EQ(clay_footprint_radii({27}, 27), round);
  // The end of one row and the start of the next are no neighbours; one above the other are.
  EXPECT_EQ(clay_footprint_radii({7, 8}, 7), round);
  EXPECT_EQ(clay_footprint_radii({7, 8}, 8), round);
  EXPECT_EQ(clay_footprint_radii({0, 8}, 0), (std::array<float, 4>{11, 11, 0, 0}));
  // A bar of three: straight across both joints.
  EXPECT_EQ(clay_footprint_radii({1, 2, 3}, 2), (std::array<float, 4>{0, 0, 0, 0}));
  // An L: square at the joint, round at the free corners.
  EXPECT_EQ(clay_footprint_radii({0, 8, 9}, 8), (std::array<float, 4>{0, 0, 11, 0}));
  EXPECT_EQ(clay_footprint_radii({0, 8, 9}, 9), (std::array<float, 4>{0, 11, 0, 11}));
}

TEST(ClayFootprint, OpacityInsideAndBeyondTheShape) {
  const std::vector<engine::Vector2> centres{{100, 100}, {174, 100}};
  const std::vector<std::array<float, 4>> radii{{11, 0, 11, 0}, {0, 11, 0, 11}};
  EXPECT_NEAR(clay_footprint_opacity({100, 100}, centres, radii, 2), 0.325f, 1e-6f);
  // Across the joint the squares overlap by only 0.4 units, inside the 1.8-unit edge: a line
  // under a unit wide dips by a tenth, no gap.
  EXPECT_NEAR(clay_footprint_opacity({136.4f, 100}, centres, radii, 2), 0.325f, 1e-6f);
  EXPECT_GT(clay_footprint_opacity({137, 100}, centres, radii, 2), 0.29f);
  // The halo ends 5.5 units beyond the edge.
  EXPECT_NEAR(clay_footprint_opacity({100, 100 - 37.2f - 6.0f}, centres, radii, 2), 0.0f, 1e-6f);
  EXPECT_GT(clay_footprint_opacity({100, 100 - 37.2f - 3.0f}, centres, radii, 2), 0.0f);
  // A rounded corner leaves its tip empty.
  EXPECT_LT(clay_footprint_opacity({100 - 36.5f, 100 - 36.5f}, centres, radii, 2), 0.325f);
}

TEST(ClayFootprint, ASameKeyDoesNotRedraw) {
  engine::SceneTree tree;
  auto* footprint = tree.get_root()->make_child<ClayFootprint>();
  const auto centre = [](int cell) {
    return engine::Vector2{37 + float(cell % 8) * 74 + 36, 300 + float(cell / 8) * 74 + 36};
  };
  const engine::Color blue = engine::Color::hex_rgb(0x2456AA);
  footprint->project({1, 2, 3}, centre, blue);
  const int drawn = footprint->redraw_requests;
  EXPECT_EQ(footprint->boxes.size(), 3u);
  EXPECT_EQ(footprint->target_rect.size, engine::Vector2(74 * 2 + 72 + 14, 72 + 14));
  footprint->project({1, 2, 3}, centre, blue);
  EXPECT_EQ(footprint->redraw_requests, drawn);
  // Another order or another colour rebuilds it.
  footprint->project({3, 2, 1}, centre, blue);
  EXPECT_EQ(footprint->redraw_requests, drawn + 1);
  footprint->project({3, 2, 1}, centre, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(footprint->redraw_requests, drawn + 2);
  // An empty projection draws nothing; repeated, and then cleared, it does nothing.
  footprint->project({}, centre, blue);
  EXPECT_TRUE(footprint->boxes.empty());
  const int empty = footprint->redraw_requests;
  footprint->project({}, centre, blue);
  footprint->clear();
  EXPECT_EQ(footprint->redraw_requests, empty);
  // More than twelve cells: all boxes, twelve shaded.
  std::vector<int> many;
  for (int i = 0; i < 16; ++i) many.push_back(i);
  footprint->project(many, centre, blue);
  EXPECT_EQ(footprint->boxes.size(), 16u);
}

}  // namespace
}  // namespace themes::testing
