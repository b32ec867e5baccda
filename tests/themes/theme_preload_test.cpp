// The idle preload: when a prediction is made, what is warmed, and when a warm-up counts.

#include <gtest/gtest.h>

#include "look_fixture.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

using testing::LookRig;

// Whole milliseconds add up exactly in a double, so the 550 ms limit is met on a known frame; sums
// of 1/60 s could reach it one frame early or late.
constexpr double kFrameMs = 10.0;  // exact sums

TEST(ThemePreload, IdleNeedsEveryCondition) {
  // Only the two flags that must be true are set. The blockers keep their defaults, and the first
  // check proves that those count as idle.
  ThemePreloadIdleInputs idle{.shell_mode_play = true, .run_initialized = true};
  EXPECT_TRUE(_theme_preload_idle(idle));
  bool ThemePreloadIdleInputs::*const blockers[] = {&ThemePreloadIdleInputs::tree_paused,
                                                    &ThemePreloadIdleInputs::game_over,
                                                    &ThemePreloadIdleInputs::shell_busy,
                                                    &ThemePreloadIdleInputs::intro_running,
                                                    &ThemePreloadIdleInputs::placement_animating,
                                                    &ThemePreloadIdleInputs::piece_held,
                                                    &ThemePreloadIdleInputs::puzzle_waiting_visible,
                                                    &ThemePreloadIdleInputs::developer_open};
  for (auto blocker : blockers) {
    // A fresh copy for each blocker, so that a single flag is responsible for each refusal.
    ThemePreloadIdleInputs busy = idle;
    busy.*blocker = true;
    EXPECT_FALSE(_theme_preload_idle(busy));
  }
  // Either required flag alone is not enough.
  EXPECT_FALSE(_theme_preload_idle({.shell_mode_play = true}));
  EXPECT_FALSE(_theme_preload_idle({.run_initialized = true}));
}

TEST(ThemePreload, PredictsAfter550MsOfUninterruptedIdlePlay) {
  LookRig rig;
  ThemePreload& preload = rig.preload;
  const auto tick = [&](bool idle) {
    return preload._tick_theme_preload(kFrameMs, idle, false, rig.draw, 0);
  };
  for (int frame = 0; frame < 50; ++frame) ASSERT_FALSE(tick(true)) << frame;  // 490 ms
  EXPECT_FALSE(tick(false));  // a held piece restarts the wait
  // The first idle frame after the break starts the stretch at 0 ms, so 55 frames reach only 540
  // ms and the next one makes 550.
  for (int frame = 0; frame < 55; ++frame) ASSERT_FALSE(tick(true)) << frame;
  EXPECT_EQ(preload.next_theme_preload, NO_THEME_PREDICTION);

  const std::uint64_t state = rig.theme_rng.get_state();
  const std::optional<int> start = tick(true);  // 550 ms after the stretch began
  ASSERT_TRUE(start.has_value());
  // The prediction is a peek: an unchanged generator is what lets the later draw return the same
  // id.
  EXPECT_EQ(rig.theme_rng.get_state(), state);
  EXPECT_TRUE(preload.theme_preload_running);
  EXPECT_FALSE(tick(true));  // one warm-up at a time

  // The peeked id is the id the next automatic draw returns.
  EXPECT_EQ(rig.draw._draw_next_theme(0), *start);
}

TEST(ThemePreload, HeadlessNeverWarms) {
  LookRig rig;
  for (int frame = 0; frame < 200; ++frame) {
    // The third argument marks a headless run. 200 frames are far beyond the 550 ms wait, so a
    // start would have shown by now.
    ASSERT_FALSE(rig.preload._tick_theme_preload(kFrameMs, true, true, rig.draw, 0));
  }
  EXPECT_EQ(rig.preload.next_theme_preload, NO_THEME_PREDICTION);
}

TEST(ThemePreload, FinishedWarmUpsAreRecordedOnceAndAbandonedOnesNot) {
  LookRig rig;
  ThemePreload& preload = rig.preload;
  std::optional<int> id;
  // The start is expected on the 56th frame; the bound of 100 keeps a preload that never starts
  // from hanging the test.
  for (int f = 0; f < 100 && !id; ++f)
    id = preload._tick_theme_preload(kFrameMs, true, false, rig.draw, 0);
  ASSERT_TRUE(id);

  // A look change while the warm-up waits ends it without a record.
  rig.switcher._set_board_look(*id == 5 ? 6 : 5, false, false);
  EXPECT_FALSE(preload.still_predicted(*id));
  // Passing false yields no record but must still clear the running flag, since a warm-up marked
  // as running blocks the next one.
  EXPECT_FALSE(preload.finish_warm(*id, false, 30));
  EXPECT_FALSE(preload.theme_preload_running);
  EXPECT_FALSE(preload.theme_preload_ready.contains(*id));

  // The abandoned prediction is gone, so a new idle stretch has to make another. It now starts
  // from the look the switcher has just set, no longer from 0.
  std::optional<int> again;
  for (int f = 0; f < 100 && !again; ++f) {
    again =
        preload._tick_theme_preload(kFrameMs, true, false, rig.draw, rig.switcher.board_look_index);
  }
  ASSERT_TRUE(again);
  const auto record = preload.finish_warm(*again, true, 48);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (ThemePreloadRecord{*again, 48}));
  EXPECT_EQ(ThemePreloadRecord::TYPE, "theme_preload");
  EXPECT_EQ(ThemePreloadRecord::MESSAGE, "Nächstes Theme vorbereitet");
  // The same prediction stays and is never warmed twice.
  for (int f = 0; f < 100; ++f) {
    // 100 more frames outlast the wait again, so a second warm-up of the finished prediction would
    // be caught here.
    ASSERT_FALSE(preload._tick_theme_preload(kFrameMs, true, false, rig.draw, 0));
  }
}

TEST(ThemePreload, FramesRenderedPerLook) {
  struct Case {
    int id;
    int frames;
  };
  // Grouped by frame count, not by id. Look 11 is included although its weight in the draw is
  // zero, so its samples have to stay valid too.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {15, 1}, {14, 2}, {9, 5}, {13, 5},
                        {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3},  {10, 3}, {12, 4}, {11, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(_theme_tile_samples(c.id, preload_look(c.id)).frame_count(), c.frames) << c.id;
  }
  EXPECT_EQ(_theme_tile_samples(6, preload_look(6)).lux_kind, 2);
  EXPECT_EQ(_theme_tile_samples(15, preload_look(15)).caches,
            std::vector<WarmCache>{WarmCache::RetroArt});
  EXPECT_EQ(_theme_tile_samples(11, preload_look(11)).caches,
            std::vector<WarmCache>{WarmCache::ClayMaterials});
  // The warm-up shows the plain catalog record, without a variant.
  EXPECT_EQ(preload_look(2).name, "Apricot");
  EXPECT_EQ(preload_look(1).name, "Neon");
}

}  // namespace
}  // namespace themes
