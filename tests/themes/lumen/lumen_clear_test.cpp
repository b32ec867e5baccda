// The Lumen clear's flash tiles on their own in a headless tree, fed frame records and the
// sweep schedule the game hands them: when each cell waits, lights, fades and is gone, what a
// second clear, a refilled cell, a long frame and reduced motion do, and that tiles and their
// material are made once.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "themes/lumen/clear_sweep.hpp"
#include "themes/lumen/stage/lumen_clear.hpp"

namespace {

namespace lumen = themes::lumen;
using lumen::LumenClear;

const engine::Vector2 kBoard{37, 300};

class LumenClearTiles : public ::testing::Test {
 protected:
  LumenClearTiles() {
    tree.set_headless(true);
    clear = tree.get_root()->add_child(std::make_unique<LumenClear>());
    play.board_position = kBoard;
    play.model = &model;
    model.placed_colors.fill(engine::Color(0.95f, 0.93f, 0.88f, 1.0f));
  }

  // The sweep of `rows` and `columns` at step 0.05 (eight notes of 0.05 s), handed over as the
  // game does.
  lumen::ClearSweep start(std::vector<int> rows, std::vector<int> columns, bool reduced = false) {
    const lumen::ClearSweep sweep =
        lumen::plan_clear_sweep(board::lines_cleared(rows, columns), false, 8, 0.05, reduced);
    play.reduced_motion = reduced;
    clear->start(play, sweep.cells, sweep.delays, sweep.hold);
    return sweep;
  }
  // Advances to `age` seconds after the start in one step.
  void to(double age) { clear->sync(play, age - clear->age()); }

  engine::SceneTree tree;
  LumenClear* clear = nullptr;
  board::BoardModel model;
  lumen::LumenPlay play;
};

TEST_F(LumenClearTiles, AStartCoversEveryCellAtOnceWithAnUnlitTileCentredOnIt) {
  const lumen::ClearSweep sweep = start({4}, {});
  EXPECT_EQ(clear->get_name(), "LumenClear");
  EXPECT_EQ(clear->get_z_index(), 10);
  ASSERT_EQ(clear->active().size(), 8u);
  EXPECT_EQ(clear->order(), sweep.cells);
  for (int index : sweep.cells) {
    const engine::ColorRect* tile = clear->tile(index);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->is_visible());
    EXPECT_EQ(tile->get_light_mask(), 0u);
    EXPECT_EQ(tile->get_material(), clear->material());
    EXPECT_NEAR(tile->get_size().x, 97.297f, 1e-3f);
    const engine::Vector2 centre = tile->get_position() + tile->get_size() * 0.5f;
    EXPECT_EQ(centre, kBoard + engine::Vector2(float(index % 8), 4.0f) * 74.0f +
                          engine::Vector2(36, 36));
    EXPECT_EQ(tile->get_color(), engine::Color(0.28f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(tile->get_self_modulate().a, 1.0f);
    EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
  }
  // A zero step only places: the tiles follow a moved board, nothing advances.
  play.board_position += engine::Vector2(0, 9);
  clear->sync(play, 0.0);
  EXPECT_EQ(clear->age(), 0.0);
  EXPECT_NEAR(clear->tile(32)->get_position().y, kBoard.y + 9 + 4 * 74 + 36 - 97.297f / 2, 1e-3f);
}

TEST_F(LumenClearTiles, ACellInColumnThreeWaitsLightsFadesAndIsGoneOnItsOwnWindow) {
  const lumen::ClearSweep sweep = start({4}, {});
  ASSERT_NEAR(sweep.hold, 0.0975, 1e-12);
  const int cell = 4 * 8 + 3;
  const struct {
    double age;
    bool shown;
    float amount, alpha, scale;
  } cases[] = {
      {0.2549, true, 0.0f, 1.0f, 1.0f},           // still covered, unlit
      {0.255 + 0.0117, true, 1.0f, 1.0f, 1.02667f},  // fully lit by phase 0.12
      {0.255 + 0.24 * 0.0975, true, 1.0f, 1.0f, -1.0f},  // fading from here
      {0.3525 - 1e-6, true, 0.84f, 0.0f, 0.931f},
      {0.3525 + 1e-9, false, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    to(c.age);
    const engine::ColorRect* tile = clear->tile(cell);
    EXPECT_EQ(tile->is_visible(), c.shown) << c.age;
    EXPECT_EQ(clear->active().count(cell), c.shown ? 1u : 0u) << c.age;
    if (!c.shown) continue;
    EXPECT_NEAR(tile->get_color().g, c.amount, 2e-3f) << c.age;
    EXPECT_NEAR(tile->get_self_modulate().a, c.alpha, 2e-3f) << c.age;
    if (c.scale > 0.0f) {
      EXPECT_NEAR(tile->get_scale().x, c.scale, 2e-3f) << c.age;
    }
  }
}

TEST_F(LumenClearTiles, ACrossingCellGoesWithTheEarlierLine) {
  start({5}, {2});
  const int crossing = 5 * 8 + 2;
  EXPECT_NEAR(clear->active().at(crossing).delay, 0.105 + 2 * 0.05, 1e-12);
  to(0.105 + 2 * 0.05 - 0.001);
  EXPECT_EQ(clear->tile(crossing)->get_color().g, 0.0f);
  EXPECT_EQ(clear->tile(5 * 8 + 3)->get_color().g, 0.0f);  // row 5 further along: column 3
  to(0.105 + 2 * 0.05 + 0.02);
  EXPECT_GT(clear->tile(crossing)->get_color().g, 0.9f);
  EXPECT_EQ(clear->tile(6 * 8 + 2)->get_color().g, 0.0f);  // column 2 below it: row 6
}

TEST_F(LumenClearTiles, UnderReducedMotionEveryCellLightsAfterTheBlackoutAtItsOwnSize) {
  start({4}, {6}, true);
  for (const auto& [index, timing] : clear->active()) EXPECT_DOUBLE_EQ(timing.delay, 0.105) << index;
  to(0.105 + 0.05);
  for (const auto& [index, timing] : clear->active()) {
    const engine::ColorRect* tile = clear->tile(index);
    EXPECT_GT(tile->get_color().g, 0.9f) << index;
    EXPECT_LT(tile->get_self_modulate().a, 1.0f) << index;
    EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1)) << index;
  }
}

TEST_F(LumenClearTiles, ASecondClearReplacesTheFirstAndReusesItsTilesAndMaterial) {
  start({4}, {});
  to(0.3);
  const auto material = clear->material();
  engine::ColorRect* shared = clear->tile(4 * 8 + 6);
  start({}, {6});
  EXPECT_EQ(clear->age(), 0.0);
  EXPECT_EQ(clear->active().size(), 8u);
  EXPECT_FALSE(clear->tile(4 * 8 + 0)->is_visible());  // only on the first clear's row
  EXPECT_EQ(clear->tile(4 * 8 + 6), shared);
  EXPECT_TRUE(shared->is_visible());
  EXPECT_EQ(shared->get_color().g, 0.0f);
  EXPECT_EQ(clear->tile_count(), 15);
  EXPECT_EQ(clear->material(), material);
  EXPECT_EQ(clear->get_child_count(), 15);
}

TEST_F(LumenClearTiles, ARefilledCellEndsAtTheNextFrameInItsDelayOrItsHold) {
  start({4}, {});
  model.occupied[4 * 8 + 7] = true;  // still waiting for the sweep
  model.occupied[4 * 8 + 0] = true;  // lit
  to(0.12);
  EXPECT_FALSE(clear->tile(4 * 8 + 7)->is_visible());
  EXPECT_FALSE(clear->tile(4 * 8 + 0)->is_visible());
  EXPECT_EQ(clear->active().size(), 6u);
  EXPECT_TRUE(clear->tile(4 * 8 + 3)->is_visible());
}

TEST_F(LumenClearTiles, ALongFrameCarriesAFlashPastItsWindowUnlitAndThenNothingRuns) {
  start({4}, {});
  to(0.15);  // cell 0 lit, cell 7 still waits until 0.455
  EXPECT_GT(clear->tile(4 * 8 + 0)->get_color().g, 0.0f);
  to(2.0);
  EXPECT_TRUE(clear->active().empty());
  EXPECT_EQ(clear->tile(4 * 8 + 7)->get_color().g, 0.0f);  // never drawn lit
  EXPECT_FALSE(clear->tile(4 * 8 + 7)->is_visible());
  // With nothing running the age stands still; a reset starts it from 0.
  clear->sync(play, 1.0);
  EXPECT_EQ(clear->age(), 2.0);
  clear->reset();
  EXPECT_EQ(clear->age(), 0.0);
}

TEST_F(LumenClearTiles, TheTileSendsTheCellsRedCappedAt028) {
  model.placed_colors[4 * 8 + 1] = engine::Color(0.12f, 0.5f, 0.9f, 1.0f);
  model.placed_colors[4 * 8 + 2] = engine::Color(0.28f, 0.1f, 0.1f, 1.0f);
  start({4}, {});
  EXPECT_FLOAT_EQ(clear->tile(4 * 8 + 1)->get_color().r, 0.12f);
  EXPECT_FLOAT_EQ(clear->tile(4 * 8 + 2)->get_color().r, 0.28f);
  EXPECT_FLOAT_EQ(clear->tile(4 * 8 + 3)->get_color().r, 0.28f);
}

}  // namespace
