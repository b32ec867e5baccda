// The progress reset in the running game: two confirmations wipe the best score, the runs and
// the achievements on disk and in memory and keep every setting and the data choice; a records
// file that cannot be read is never written over and the wipe says it failed.

#include <gtest/gtest.h>

#include <filesystem>

#include "board/records.hpp"
#include "engine/render/message_dialog.hpp"
#include "game_harness.hpp"
#include "shell/front_end_shell.hpp"
#include "warning_capture.hpp"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

fs::path records_path(const fs::path& folder) {
  return folder / std::string(board::RECORDS_FILE_NAME);
}

// A player with a best score, runs, achievement levels and settings of their own.
void store_progress(const fs::path& folder) {
  board::Records records;
  records.high_score = 900;
  records.score_records = {{900, 4}, {300, 1}};
  records.achievements.achievement_stats.lines_total = 400;
  records.achievements.achievement_stats.score_best = 900;
  records.achievements.achievement_levels[1] = 3;
  records.setting_muted = true;
  records.setting_haptics = false;
  records.setting_reduced_motion = true;
  records.development_data_choice = "yes";
  ASSERT_TRUE(board::RecordsFile(records_path(folder)).save_records(records, false));
}

// The settings page from home, and both confirmations.
void confirm_reset(GameHarness& h) {
  shell::FrontEndShell& front_end = *h.game().shell();
  front_end.show_settings(false);
  front_end.ask_progress_reset();
  for (int stage : {1, 2}) {
    ASSERT_EQ(front_end.progress_reset_stage(), stage);
    front_end.progress_reset_dialog()->confirmed.emit();
    h.frames(1);
  }
}

TEST(GameProgressReset, TheWipeClearsTheProgressAndKeepsTheSettingsAndTheChoice) {
  TempFolder folder;
  store_progress(folder.path());
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_EQ(g.high_score(), 900);
  const int epoch = g.offer_epoch();
  confirm_reset(h);

  EXPECT_EQ(g.shell()->route(), "home");
  EXPECT_EQ(g.shell_mode(), "home");
  EXPECT_EQ(g.high_score(), 0);
  EXPECT_TRUE(g.score_records().empty());
  EXPECT_GT(g.offer_epoch(), epoch);
  for (int category = 0; category < board::ACHIEVEMENT_CATEGORY_COUNT; ++category) {
    EXPECT_EQ(board::achievement_level(g.records().achievements.achievement_levels, category), 0);
    EXPECT_EQ(board::achievement_value(g.records().achievements.achievement_stats, category), 0);
  }
  EXPECT_TRUE(g.records().setting_muted);
  EXPECT_EQ(g.records().development_data_choice, "yes");

  // On disk, and still after the next save of the records.
  h.close();
  const board::Records stored = board::RecordsFile(records_path(folder.path())).load_records();
  EXPECT_EQ(stored.high_score, 0);
  EXPECT_TRUE(stored.score_records.empty());
  EXPECT_EQ(stored.achievements.achievement_stats, board::AchievementStats{});
  EXPECT_EQ(board::achievement_level(stored.achievements.achievement_levels, 1), 0);
  EXPECT_TRUE(stored.setting_muted);
  EXPECT_FALSE(stored.setting_haptics);
  EXPECT_TRUE(stored.setting_reduced_motion);
  EXPECT_EQ(stored.development_data_choice, "yes");
}

TEST(GameProgressReset, AnUnreadableFileIsNeverWrittenOverAndTheWipeSaysSo) {
  TempFolder folder;
  store_progress(folder.path());
  GameHarness h(folder.path());
  Game& g = h.game();
  // Something else takes the file's place while the game runs.
  fs::remove(records_path(folder.path()));
  fs::create_directory(records_path(folder.path()));
  plinvor::test::WarningCapture warnings;
  confirm_reset(h);

  engine::MessageDialog* box = g.shell()->progress_reset_failure();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title_label()->get_text(), "Zurücksetzen fehlgeschlagen");
  EXPECT_EQ(g.shell()->route(), "settings");
  EXPECT_EQ(g.high_score(), 900);
  EXPECT_EQ(g.score_records().size(), 2u);
  EXPECT_EQ(board::achievement_level(g.records().achievements.achievement_levels, 1), 3);
  EXPECT_TRUE(fs::is_directory(records_path(folder.path())));
  EXPECT_FALSE(fs::exists(folder.path() / "marlune_records.cfg.bak"));
}

}  // namespace
}  // namespace game::testing
