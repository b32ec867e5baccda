/*
 * Steps scene tree timers with chosen frame deltas to check the time left, single firing, the
 * pause and time scale options, and a NaN length.
 */
#include "engine/time/scene_tree_timer.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/time/time_scale.hpp"
#include "engine/time/time_system.hpp"

namespace engine {
namespace {

TEST(SceneTreeTimer, FiresOnceAfterItsTimeAndIsReleased) {
  SceneTree tree;
  int fired = 0;
  auto timer = create_timer(tree, 0.25);
  timer->timeout.connect([&] { ++fired; });
  tree.process_frame(0.1);
  tree.process_frame(0.1);
  EXPECT_EQ(fired, 0);
  EXPECT_NEAR(timer->get_time_left(), 0.05, 1e-9);
  // The third frame passes 0.25 and fires the timer; the fourth shows that it does not fire again.
  tree.process_frame(0.1);
  tree.process_frame(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer->is_stopped());
  EXPECT_EQ(TimeSystem::of(tree).timer_count(), 0u);
}

TEST(SceneTreeTimer, PauseAndTimeScaleChoices) {
  SceneTree tree;
  set_time_scale(0.5);
  auto paused_stops = create_timer(tree, 1.0, /*process_always=*/false);
  auto runs_paused = create_timer(tree, 1.0, /*process_always=*/true);
  auto real_time = create_timer(tree, 1.0, true, /*ignore_time_scale=*/true);
  tree.set_paused(true);
  // The scaled delta is 0.5 * 0.5 = 0.25, leaving 0.75. Ignoring the scale takes off the full 0.5,
  // and the timer that stops on pause loses nothing.
  tree.process_frame(0.5);
  set_time_scale(1.0);
  EXPECT_DOUBLE_EQ(paused_stops->get_time_left(), 1.0);
  EXPECT_DOUBLE_EQ(runs_paused->get_time_left(), 0.75);
  EXPECT_DOUBLE_EQ(real_time->get_time_left(), 0.5);
}

TEST(SceneTreeTimer, ANonFiniteLengthFiresOnTheNextFrameInsteadOfNever) {
  SceneTree tree;
  bool fired = false;
  // Ordered comparisons with NaN are false, so a bare check for time left reaching zero would
  // never succeed.
  create_timer(tree, std::nan(""))->timeout.connect([&] { fired = true; });
  tree.process_frame(0.016);
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace engine
