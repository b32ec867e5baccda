// Board presentation in the running game node: the drop ghost follows the held piece without
// needless rebuilds, clears shake the screen (never under reduced motion) and placements send
// their planned sparks to the juice layer.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "board/records.hpp"
#include "feedback/board_geometry.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/nodes/board_accent.hpp"
#include "feedback/nodes/drag_shadow.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_ghost.hpp"
#include "feedback/placement_particles.hpp"
#include "game_harness.hpp"
#include "recording_juice_sink.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game::testing {
namespace {

const board::Shape kBar = board::shape_from_picture("####");
const board::Shape kSingle = board::shape_from_picture("#");
const board::Shape kSquare3 = board::shape_from_picture("###/###/###");

class GamePresentation : public ::testing::Test {
 protected:
  // Two bars complete the bottom row; the single lands anywhere.
  std::unique_ptr<GameHarness> open(bool reduced_motion = false) {
    return open_in(folder_.path(), reduced_motion);
  }
  std::unique_ptr<GameHarness> open_in(const std::filesystem::path& folder, bool reduced_motion) {
    if (reduced_motion) {
      board::Records records;
      records.setting_reduced_motion = true;
      board::RecordsFile(folder / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    auto harness = std::make_unique<GameHarness>(folder, engine::Vector2i{720, 1280},
                                                 scripted_trios({{kBar, kBar, kSingle}}));
    EXPECT_TRUE(harness->start_round());
    // A look that shows the placement sparks.
    harness->game()._set_board_look(themes::NeonTheme::ID, false);
    harness->frames(30);  // tray entry done
    return harness;
  }

  // Drops `slot` on `target` by mouse, calling `each_frame` after every frame until the drop
  // and its effects have settled.
  void drop(
      GameHarness& h, int slot, board::Cell target,
      const std::function<void()>& each_frame = [] {}) {
    const engine::Vector2 press = h.slot_point(slot);
    const engine::Vector2 release = h.release_point(slot, press, target, Pointer::Mouse);
    h.mouse_button(press, true);
    h.frames(1);
    h.mouse_move(release);
    h.frames(1);
    if (before_release_) before_release_();
    h.mouse_button(release, false);
    for (int i = 0; i < 30; ++i) {
      h.frames(1);
      each_frame();
    }
  }

  TempFolder folder_;
  std::function<void()> before_release_;
};

TEST_F(GamePresentation, DraggingFiveSecondsRebuildsTheGhostOnlyWhenItsTargetChanges) {
  auto h = open();
  Game& g = h->game();
  const feedback::PlacementGhost* ghost = g.placement_ghost();
  ASSERT_NE(ghost, nullptr);
  const int rebuilds_before = ghost->model().rebuild_count();

  const engine::Vector2 press = h->slot_point(0);
  h->mouse_button(press, true);
  h->frames(1);
  ASSERT_EQ(g.active_piece(), 0);
  // A slow loop over the board and past its right edge, where the bar has no legal target.
  const engine::Vector2 centre = h->release_point(0, press, {2, 3}, Pointer::Mouse);
  int expected = 0;
  bool shown_before = false;
  board::Cell target_before{-1, -1};
  // Counts a rebuild whenever a legal target shows that did not show the frame before.
  const auto note_frame = [&] {
    const diagnostics::GameState state = g.diagnostic_game_state();
    EXPECT_TRUE(state.preview_cache_target.has_value());
    const board::Cell target{state.preview_cache_target->first, state.preview_cache_target->second};
    const bool shown = state.preview_is_valid;
    if (shown && (!shown_before || target != target_before)) ++expected;
    shown_before = shown;
    target_before = target;
    return std::pair{shown, target};
  };
  note_frame();  // the pickup itself may already hover over the bottom rows
  for (int frame = 0; frame < 300; ++frame) {
    const double t = frame / 300.0;
    const engine::Vector2 offset{float(260.0 * std::sin(2.0 * std::numbers::pi * t)),
                                 float(200.0 * std::sin(4.0 * std::numbers::pi * t))};
    h->mouse_move(centre + offset);
    h->frames(1);
    const auto [shown, target] = note_frame();
    ASSERT_EQ(ghost->is_visible(), shown) << "frame " << frame;
    if (shown) {
      const engine::Vector2 anchor = g.board_container()->get_position() +
                                     engine::Vector2{float(target.x), float(target.y)} * Game::STEP;
      EXPECT_EQ(ghost->get_position(), anchor);
    }
    EXPECT_TRUE(g.drag_shadow()->is_visible());
  }
  const int rebuilds = ghost->model().rebuild_count() - rebuilds_before;
  EXPECT_EQ(rebuilds, expected);
  EXPECT_GE(rebuilds, 8);   // the loop crosses many cells...
  EXPECT_LE(rebuilds, 60);  // ...but far fewer than the 300 frames

  // Let go off the board: the piece flies back, ghost and shadow are gone.
  h->mouse_button(centre + engine::Vector2{400, 0}, false);
  h->frames(20);
  EXPECT_FALSE(ghost->is_visible());
  EXPECT_FALSE(g.drag_shadow()->is_visible());
}

TEST_F(GamePresentation, AClearShakesTheScreenAndReducedMotionKeepsItStill) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    TempFolder folder;
    auto h = open_in(folder.path(), reduced);
    Game& g = h->game();
    const engine::Vector2 rest = g.layout_origin();
    engine::Vector2 widest;
    bool shook = false;
    const auto watch = [&] {
      const engine::Vector2 d = g.get_position() - rest;
      shook = shook || g.board_shake().running();
      if (d.length() > widest.length()) widest = d;
    };
    // A plain placement shakes only slightly, sideways (frames may fall beside the peak).
    drop(*h, 0, {0, 7}, watch);
    EXPECT_EQ(shook, !reduced);
    EXPECT_LE(widest.length(), 4.5f * g.layout_scale() + 0.01f);
    EXPECT_EQ(widest.length() > 1.0f, !reduced);
    EXPECT_FLOAT_EQ(widest.y, 0.0f);
    // Completing the bottom row empties the board: the board-clear shake, mostly horizontal.
    widest = {};
    shook = false;
    drop(*h, 1, {4, 7}, watch);
    ASSERT_EQ(g.board_mask(), 0u);  // the row went
    EXPECT_EQ(shook, !reduced);
    if (reduced) {
      EXPECT_EQ(widest, engine::Vector2{});
    } else {
      // 22.68 units at most; the first frame already shows the 0.62 jump.
      EXPECT_LE(widest.length(), 22.68f * g.layout_scale() + 0.01f);
      EXPECT_GE(widest.length(), 0.6f * 22.68f * g.layout_scale());
      EXPECT_GT(std::abs(widest.x), 4.0f * std::abs(widest.y));
    }
    // Every shake ends exactly at rest.
    EXPECT_EQ(g.get_position(), rest);
    h.reset();
  }
}

TEST_F(GamePresentation, AViewportChangeStopsARunningShakeAtTheNewRest) {
  auto h = open();
  Game& g = h->game();
  drop(*h, 0, {0, 7});
  bool resized = false;
  drop(*h, 1, {4, 7}, [&] {
    if (resized) {
      EXPECT_FALSE(g.board_shake().running());
      EXPECT_EQ(g.get_position(), g.layout_origin());
    } else if (g.board_shake().running()) {
      h->tree().set_viewport_size({720, 1600});
      resized = true;
    }
  });
  EXPECT_TRUE(resized);
}

TEST(GamePresentationAccent, GameOverSweepsTheRimShutAndANewRoundLeavesItIdle) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280}, scripted_trios({{kSquare3, kSquare3, kSquare3}}));
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  Game& g = h.game();
  const feedback::BoardAccent* accent = g.board_accent();
  ASSERT_NE(accent, nullptr);
  EXPECT_FALSE(accent->model().animating());
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {3, 0});
  h.drag_piece(2, {0, 3});
  h.drag_piece(0, {3, 3});  // nothing of the trio fits any more
  ASSERT_TRUE(g.is_game_over());
  EXPECT_TRUE(accent->model().animating());
  EXPECT_TRUE(accent->model().state().closing);
  EXPECT_EQ(accent->model().state().tint, g.board_look().accent);

  ASSERT_TRUE(h.frames_until([&] { return g.is_result_shown(); }, 2200 / 16));
  g._restart_game();
  ASSERT_TRUE(h.frames_until([&] { return g.shell_mode() == "play"; }, 120));
  EXPECT_FALSE(accent->model().animating());
  EXPECT_EQ(accent->model().state().age, feedback::ACCENT_IDLE_AGE);
  EXPECT_FALSE(g.placement_ghost()->is_visible());
}

TEST_F(GamePresentation, PlacementsSendThePlannedSparksThroughTheJuiceLayer) {
  auto h = open();
  Game& g = h->game();
  feedback::testing::RecordingJuiceSink sink;
  feedback::JuiceLayer* juice =
      dynamic_cast<feedback::DropFeedbackComponent&>(g.components().drop_feedback.get())
          .juice_layer();
  ASSERT_NE(juice, nullptr);
  juice->set_observer(&sink);
  const engine::Vector2 board = g.board_container()->get_position();

  // The pickup ring is not a placement's; only what the release brings counts.
  before_release_ = [&] { sink.clear(); };
  const engine::Color single_color = g.tray_piece(2)->color();
  drop(*h, 2, {3, 3});
  const std::vector<int> single_cells{3 * 8 + 3};
  const feedback::PlacementParticlePlan plain =
      feedback::placement_particle_plan(single_cells, single_color, 0, board);
  ASSERT_EQ(int(sink.bursts.size()), plain.spark_count);
  ASSERT_EQ(plain.spark_count, 14);
  for (int i = 0; i < plain.spark_count; ++i) {
    const feedback::BurstRequest& b = sink.bursts[std::size_t(i)];
    EXPECT_EQ(b.origin, plain.emitter_for_spark(i).origin) << i;
    EXPECT_EQ(b.direction, plain.emitter_for_spark(i).direction) << i;
    EXPECT_EQ(b.count, 1);
    EXPECT_FLOAT_EQ(b.power, feedback::SPARK_POWER_PLAIN);
    EXPECT_EQ(b.tint, single_color);
  }
  ASSERT_EQ(sink.rings.size(), 1u);
  EXPECT_FLOAT_EQ(sink.rings[0].radius, 49.0f);
  EXPECT_EQ(sink.rings[0].origin, feedback::cell_center(board, single_cells[0]));

  // A placement that clears sparks less, in the look's feedback colour, without a ring; each
  // of the row's eight ghosts adds its own three sparks, after its delay.
  drop(*h, 0, {0, 7});
  drop(*h, 1, {4, 7});
  EXPECT_EQ(g.board_mask(), board::BoardMask{1} << 27);  // only the single is left
  int placement_sparks = 0;
  int ghost_sparks = 0;
  for (const feedback::BurstRequest& b : sink.bursts) {
    if (b.direction.length_squared() > 0.0f) {
      ++placement_sparks;
      EXPECT_FLOAT_EQ(b.power, feedback::SPARK_POWER_CLEAR);
      EXPECT_EQ(b.tint, g.board_look().accent);
    } else {
      ++ghost_sparks;
      EXPECT_EQ(b.count, 3);
      EXPECT_FLOAT_EQ(b.power, 0.88f);
      EXPECT_GE(b.delay, 0.045f);
    }
  }
  EXPECT_EQ(placement_sparks, 8);
  EXPECT_EQ(ghost_sparks, 8);
  EXPECT_TRUE(sink.rings.empty());
  // The juice layer itself received them too and lets them die out.
  h->frames(60);
  EXPECT_TRUE(juice->model().empty());
  juice->set_observer(nullptr);
}

}  // namespace
}  // namespace game::testing
