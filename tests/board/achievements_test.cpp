/*
 * Checks how achievement levels are read, raised, advanced by placements and loaded from settings,
 * and how saves are gathered by a timer. The progress tests start from an empty record, feed it
 * stats or stored values, and compare both the stats and the levels that result. The timer tests
 * drive time by hand through `advance`, whose true result means that a save is due now.
 */
#include "board/achievements.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "board/achievement_save_timer.hpp"
#include "engine/os/settings_file.hpp"

namespace board {
namespace {

// Stored levels are clamped to 0 to 8 on reading, so 12 reads as 8 and -3 as 0. A stat value
// reaches a level exactly at its target: 10 gives level 1 in category 0, 9 gives none, and values
// past the last target stay at 8.
TEST(AchievementsTest, StoredLevelReading) {
  AchievementLevels levels;
  levels[0] = 12;
  levels[1] = -3;
  levels[2] = 5;
  EXPECT_EQ(achievement_level(levels, 0), 8);
  EXPECT_EQ(achievement_level(levels, 1), 0);
  EXPECT_EQ(achievement_level(levels, 2), 5);
  EXPECT_EQ(achievement_level(levels, 3), 0);  // missing
  EXPECT_EQ(achievement_level(levels, 7), 0);  // no such category
  EXPECT_EQ(level_for_value(0, 10), 1);
  EXPECT_EQ(level_for_value(0, 9), 0);
  EXPECT_EQ(level_for_value(1, 12000), 8);
  EXPECT_EQ(level_for_value(1, 999999), 8);
}

TEST(AchievementsTest, ReconcileRaisesSeveralLevelsAndNeverLowers) {
  AchievementProgress progress;
  progress.achievement_stats.lines_total = 400;  // three targets of "Linienräumer"
  progress.achievement_levels[4] = 6;            // above what boards_total supports
  const auto unlocks = reconcile_achievements(progress);
  // One unlock covers the whole jump from level 0 to 3, not one for each level passed.
  EXPECT_EQ(unlocks, (std::vector<AchievementUnlock>{{1, 3, 3}}));
  EXPECT_EQ(progress.achievement_levels[4], 6);
  // This tests that an entry is present, not that its level is above 0: category 0 has made no
  // progress here, yet reconciling must fill its entry in.
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) EXPECT_TRUE(progress.achievement_levels[c]);
  // A second pass over the same stats finds nothing new, so no unlock is reported twice.
  EXPECT_TRUE(reconcile_achievements(progress).empty());
}

TEST(AchievementsTest, AdvanceCountsEachPlacementOnce) {
  AchievementProgress progress;
  PlacementFacts facts;
  facts.feedback_serial = 1;
  facts.score = 0;
  EXPECT_FALSE(advance_achievements(progress, facts).changed);  // nothing new: no save

  facts.feedback_serial = 2;
  facts.lines = 2;
  facts.board_empty = true;
  facts.max_combo = 3;
  facts.score = 700;
  AchievementAdvance advance = advance_achievements(progress, facts);
  EXPECT_TRUE(advance.changed);
  const AchievementStats expected{3, 2, 700, 1, 1};
  EXPECT_EQ(progress.achievement_stats, expected);
  EXPECT_FALSE(advance_achievements(progress, facts).changed);  // same serial

  struct Skip {
    const char* what;
    bool dev_session, game_over, in_play;
  };
  // Each entry breaks one condition for counting. The serial 10 is new, so a repeated serial
  // cannot be what stops the change.
  for (const Skip& skip : {Skip{"practice", true, false, true}, Skip{"over", false, true, true},
                           Skip{"not in play", false, false, false}}) {
    PlacementFacts other = facts;
    other.feedback_serial = 10;
    other.dev_session = skip.dev_session;
    other.game_over = skip.game_over;
    other.in_play = skip.in_play;
    EXPECT_FALSE(advance_achievements(progress, other).changed) << skip.what;
  }
  EXPECT_EQ(progress.achievement_stats, expected);

  facts.feedback_serial = 3;
  facts.max_combo = 12;
  advance = advance_achievements(progress, facts);
  // The combo of 12 passes the first target of category 0, which is 10.
  EXPECT_EQ(advance.unlocks, (std::vector<AchievementUnlock>{{0, 1, 1}}));
}

TEST(AchievementsTest, LoadClampsAndMigratesEarlierChallenges) {
  using engine::SettingMap;
  using engine::SettingValue;
  struct Case {
    const char* what;
    std::optional<SettingValue> stats, levels, challenges;
    AchievementStats expected_stats;
    std::array<int, 5> expected_levels;
  };
  // Stats and levels are read apart, and the higher level wins. Under "only challenges" the combo
  // stat becomes 8, short of the first target of 10, yet level 1 stands because the migrated
  // challenge grants it. Under "stored levels raise" the stats are all 0, but 3 is kept and 40 is
  // cut to 8.
  const Case cases[] = {
      {"stats clamped, wrong types count 0",
       SettingMap{{"combo_best", SettingValue(std::int64_t{5000000000})},
                  {"lines_total", SettingValue(-4)},
                  {"score_best", SettingValue(2.5)},
                  {"boards_total", SettingValue(7)},
                  {"other", SettingValue(1)}},
       std::nullopt,
       std::nullopt,
       AchievementStats{ACHIEVEMENT_STAT_MAX, 0, 0, 0, 7},
       {8, 0, 0, 0, 1}},
      {"only challenges, all true",
       std::nullopt,
       std::nullopt,
       SettingMap{{"0", SettingValue(true)}, {"1", SettingValue(true)}, {"2", SettingValue(true)}},
       AchievementStats{8, 12, 0, 0, 1},
       {1, 1, 0, 0, 1}},
      {"challenges ignored when stats exist",
       SettingMap{{"lines_total", SettingValue(3)}},
       std::nullopt,
       SettingMap{{"1", SettingValue(true)}},
       AchievementStats{0, 3, 0, 0, 0},
       {0, 0, 0, 0, 0}},
      {"challenge text is not true",
       SettingMap{},
       std::nullopt,
       SettingMap{{"1", SettingValue("true")}},
       AchievementStats{},
       {0, 0, 0, 0, 0}},
      {"stored levels raise, clamp and skip wrong types",
       std::nullopt,
       SettingMap{{"0", SettingValue(3)},
                  {"1", SettingValue(40)},
                  {"2", SettingValue(-1)},
                  {"3", SettingValue("5")}},
       std::nullopt,
       AchievementStats{},
       {3, 8, 0, 0, 0}},
      {"levels not a map",
       std::nullopt,
       SettingValue(5),
       std::nullopt,
       AchievementStats{},
       {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SettingsFile config;
    // An absent optional leaves its key out of the file, which differs from an empty map: the map
    // counts as existing stats.
    if (c.stats) config.set_value("records", "achievement_stats", *c.stats);
    if (c.levels) config.set_value("records", "achievement_levels", *c.levels);
    if (c.challenges) config.set_value("records", "challenges", *c.challenges);
    AchievementProgress progress;
    progress.achievement_stats.multi_total = 99;  // loading starts from zero
    load_achievements(progress, config);
    EXPECT_EQ(progress.achievement_stats, c.expected_stats);
    for (int k = 0; k < ACHIEVEMENT_CATEGORY_COUNT; ++k) {
      EXPECT_EQ(achievement_level(progress.achievement_levels, k), c.expected_levels[k]) << k;
    }
  }
}

// The first queued change starts the window and later ones do not restart it: the save is not due
// after 0.3 + 0.2 = 0.5 seconds, but is due at 0.55, only 0.25 after the second `queue`. The NaN
// and negative steps must leave the elapsed time alone, or that last step would not complete the
// window.
TEST(AchievementSaveTimerTest, OneSaveForAllChangesInTheWindow) {
  AchievementSaveTimer timer;
  EXPECT_FALSE(timer.advance(1.0));
  timer.queue();
  EXPECT_TRUE(timer.achievement_save_pending());
  EXPECT_FALSE(timer.advance(0.3));
  timer.queue();  // a later change joins the pending save
  EXPECT_FALSE(timer.advance(0.2));
  EXPECT_FALSE(timer.advance(NAN));
  EXPECT_FALSE(timer.advance(-5.0));
  EXPECT_TRUE(timer.advance(0.05));
  EXPECT_FALSE(timer.achievement_save_pending());
  EXPECT_FALSE(timer.advance(1.0));
}

// `flush` returns whether a save was pending and clears it, so the caller must do the save itself;
// the timer will not report it again.
TEST(AchievementSaveTimerTest, FlushHandsOverAPendingSave) {
  AchievementSaveTimer timer;
  EXPECT_FALSE(timer.flush());
  timer.queue();
  EXPECT_TRUE(timer.flush());
  EXPECT_FALSE(timer.achievement_save_pending());
  EXPECT_FALSE(timer.advance(1.0));
}

}  // namespace
}  // namespace board
