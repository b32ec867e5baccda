// Achievements in the headless game node: placements of a scripted round raise the lifetime
// statistics and levels, and the records file gets them in one delayed write, also while the
// game is paused, at once when the app pauses or shuts down, and again after a failed write.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "board/records.hpp"
#include "engine/core/serial_worker.hpp"
#include "engine/core/thread.hpp"
#include "engine/os/files.hpp"
#include "engine/os/settings_file.hpp"
#include "game_harness.hpp"
#include "hostile_paths.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/text/interface_language.hpp"
#include "warning_capture.hpp"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

board::Shape column_of(int length) {
  board::Shape shape;
  for (int y = 0; y < length; ++y) shape.push_back({0, y});
  return shape;
}

fs::path records_path(const fs::path& folder) {
  return folder / std::string(board::RECORDS_FILE_NAME);
}

// What earlier rounds left: one short of the next level in three categories, and a best score
// above what the placements before the first clear make.
board::AchievementStats earlier_stats() {
  board::AchievementStats stats;
  stats.score_best = 30;
  stats.lines_total = 149;  // level 1; 150 is level 2
  stats.multi_total = 9;    // 10 is level 1
  stats.boards_total = 4;   // 5 is level 1
  return stats;
}

void store(const fs::path& folder, const board::AchievementStats& stats) {
  board::Records earlier;
  earlier.achievements.achievement_stats = stats;
  ASSERT_TRUE(board::RecordsFile(records_path(folder)).save_records(earlier, false));
}

board::AchievementProgress stored_progress(const fs::path& folder) {
  return board::RecordsFile(records_path(folder)).load_records().achievements;
}

// Row 0 but its last cell and column 7 below it; then the single in the corner clears both lines
// and empties the board.
TrioSource corner_round() {
  return scripted_trios(
      {{row_of(4), row_of(3), column_of(4)}, {column_of(3), row_of(1), row_of(1)}});
}
void fill_all_but_the_corner(GameHarness& h) {
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {4, 0});
  h.drag_piece(2, {7, 1});
  h.drag_piece(0, {7, 5});
}

TEST(GameAchievements, ABoardEmptyingTwoLineClearRaisesThreeCategoriesInOneDelayedWrite) {
  TempFolder folder;
  store(folder.path(), earlier_stats());
  GameHarness h(folder.path(), {720, 1280}, corner_round());
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  const auto before = plinvor::test::file_bytes(records_path(folder.path()));
  // Four placements that clear nothing and stay below the best score change nothing.
  fill_all_but_the_corner(h);
  h.frames(60);
  EXPECT_EQ(g.records().achievements.achievement_stats, earlier_stats());
  EXPECT_EQ(plinvor::test::file_bytes(records_path(folder.path())), before);

  h.drag_piece(1, {7, 0});
  ASSERT_TRUE(g.model().empty());
  board::AchievementStats expected = earlier_stats();
  expected.combo_best = 1;
  expected.score_best = g.score();
  expected.lines_total = 151;
  expected.multi_total = 10;
  expected.boards_total = 5;
  const board::AchievementProgress& progress = g.records().achievements;
  EXPECT_EQ(progress.achievement_stats, expected);
  EXPECT_EQ(board::achievement_level(progress.achievement_levels, 1), 2);
  EXPECT_EQ(board::achievement_level(progress.achievement_levels, 3), 1);
  EXPECT_EQ(board::achievement_level(progress.achievement_levels, 4), 1);
  EXPECT_EQ(board::achievement_level(progress.achievement_levels, 0), 0);
  // The toast under the board counts all three and names the board clear.
  ASSERT_NE(g.shell(), nullptr);
  const shell::AchievementToast* toast = g.shell()->achievement_toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->is_visible());
  EXPECT_EQ(toast->title_label()->get_text(),
            shell::ui_text_filled("%d Erfolge freigeschaltet", 3));
  EXPECT_EQ(toast->name_label()->get_text(), shell::ui_text("Board Clears") + " · 5");
  // A second change inside the window (one more placement) and the game paused: the statistics
  // of the first change alone never reach the file, both go in one write 0.55 s after the first.
  const board::AchievementStats after_clear = progress.achievement_stats;
  h.drag_piece(2, {3, 3});
  EXPECT_EQ(progress.achievement_stats.score_best, g.score());
  EXPECT_NE(progress.achievement_stats, after_clear);
  h.tree().set_paused(true);
  std::vector<board::AchievementStats> on_disk;
  for (int frame = 0; frame < 90; ++frame) {
    if (on_disk.empty() || on_disk.back() != stored_progress(folder.path()).achievement_stats)
      on_disk.push_back(stored_progress(folder.path()).achievement_stats);
    h.frames(1);
  }
  on_disk.push_back(stored_progress(folder.path()).achievement_stats);
  std::erase(on_disk, earlier_stats());
  ASSERT_FALSE(on_disk.empty());
  EXPECT_EQ(on_disk.front(), progress.achievement_stats);
  const board::AchievementProgress stored = stored_progress(folder.path());
  EXPECT_EQ(stored.achievement_stats, progress.achievement_stats);
  EXPECT_EQ(stored.achievement_levels, progress.achievement_levels);
}

// Written on the records' worker as in a real run (frames that do not wait for it): the worker
// is held, so the delayed write stays queued while play goes on; another copy of the game then
// stores a higher best. When the write lands, the next frame takes what the file held (the
// other best and its run) without lowering what play earned after the write began.
TEST(GameAchievements, TheDelayedWriteHoldsUpNoFrameAndItsOutcomeRaisesOnlyAtTheNextFrame) {
  TempFolder folder;
  store(folder.path(), earlier_stats());
  GameHarness h(folder.path(), {720, 1280}, corner_round());
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  g.finish_records_writes();
  g.set_records_writes_wait(false);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  g.records_writes().post([open]() -> engine::SerialWorker::Completion {
    open.wait_for(std::chrono::seconds(20));
    return {};
  });
  fill_all_but_the_corner(h);
  h.drag_piece(1, {7, 0});
  h.frames(60);
  EXPECT_EQ(stored_progress(folder.path()).achievement_stats, earlier_stats());
  EXPECT_TRUE(g.records_writes().busy());
  EXPECT_EQ(g.records().achievements.achievement_stats.boards_total, 5);
  // One more placement after the write took its copy.
  h.drag_piece(2, {3, 3});
  const board::AchievementStats later = g.records().achievements.achievement_stats;
  {
    board::RecordsFile other(records_path(folder.path()));
    board::Records theirs = other.load_records();
    theirs.high_score = 90000;
    theirs.score_records = {{90000, 7}};
    ASSERT_TRUE(other.save_records(theirs, false));
  }
  gate.set_value();
  while (g.records_writes().busy()) engine::thread_sleep_ms(1);
  EXPECT_EQ(g.score_records().size(), 0u);  // nothing taken before the frame
  h.frames(1);
  EXPECT_EQ(g.records().achievements.achievement_stats, later);
  ASSERT_EQ(g.score_records().size(), 1u);
  EXPECT_EQ(g.score_records().front(), (board::RunRecord{90000, 7}));
  const board::Records stored = board::RecordsFile(records_path(folder.path())).load_records();
  EXPECT_EQ(stored.high_score, 90000);
  EXPECT_EQ(stored.achievements.achievement_stats.boards_total, 5);
  g.finish_records_writes();
}

// A change still waiting for its delayed write is written at once when the app goes to the
// background, when the window loses focus, and when the game shuts down.
TEST(GameAchievements, APendingSaveIsWrittenAtPauseFocusLossAndShutdown) {
  for (const int what : {int(engine::NOTIFICATION_APPLICATION_PAUSED),
                         int(engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT), 0}) {
    SCOPED_TRACE(what);
    TempFolder folder;
    store(folder.path(), earlier_stats());
    GameHarness h(folder.path(), {720, 1280}, corner_round());
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    fill_all_but_the_corner(h);
    h.drag_piece(1, {7, 0});
    if (what != 0) {
      h.tree().notify(what);
    } else {
      h.close();
    }
    EXPECT_EQ(stored_progress(folder.path()).achievement_stats.boards_total, 5);
  }
}

// The write fails (the file's place is taken by a folder): a warning, play goes on, and the next
// save point writes what was earned.
TEST(GameAchievements, AFailedSaveWarnsAndTheNextSaveWritesTheStatistics) {
  TempFolder folder;
  store(folder.path(), earlier_stats());
  {
    GameHarness h(folder.path(), {720, 1280}, corner_round());
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    fill_all_but_the_corner(h);
    const fs::path path = records_path(folder.path());
    fs::remove(path);
    fs::create_directory(path);
    plinvor::test::WarningCapture warnings;
    h.drag_piece(1, {7, 0});
    h.frames(45);
    bool told = false;
    for (const auto& warning : warnings.warnings())
      told = told || warning.code.find("Lokale Einstellungen") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(h.game().shell_mode(), "play");
    EXPECT_EQ(h.game().records().achievements.achievement_stats.boards_total, 5);
    fs::remove(path);
  }
  EXPECT_EQ(stored_progress(folder.path()).achievement_stats.boards_total, 5);
}

// Achievement sections of the wrong types load by the failure rules (wrong values count as 0,
// wrong levels are skipped, an unusable statistics entry migrates the older challenges), and
// loading alone never writes them back.
TEST(GameAchievements, WrongTypesLoadByTheRulesAndTheFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    engine::SettingValue stats;
    engine::SettingValue levels;
    engine::SettingValue challenges;
    board::AchievementStats expected;
    int combo_level;
  };
  engine::SettingMap mixed;
  mixed.emplace("combo_best", engine::SettingValue("zehn"));
  mixed.emplace("lines_total", engine::SettingValue(std::int64_t{60}));
  mixed.emplace("score_best", engine::SettingValue(2.5));
  engine::SettingMap old_challenges;
  old_challenges.emplace("1", engine::SettingValue(true));
  engine::SettingMap bad_levels;
  bad_levels.emplace("0", engine::SettingValue("8"));
  bad_levels.emplace("1", engine::SettingValue(std::int64_t{99}));
  board::AchievementStats lines_60;
  lines_60.lines_total = 60;
  board::AchievementStats combo_8;
  combo_8.combo_best = 8;
  const Case cases[] = {
      {"wrong values and levels", engine::SettingValue(mixed), engine::SettingValue(bad_levels),
       engine::SettingValue(false), lines_60, 0},
      {"statistics not a map: challenges", engine::SettingValue("viel"),
       engine::SettingValue(std::int64_t{7}), engine::SettingValue(old_challenges), combo_8, 1},
      {"nothing usable", engine::SettingValue(std::int64_t{3}), engine::SettingValue("x"),
       engine::SettingValue("y"), board::AchievementStats{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    store(folder.path(), {});
    engine::SettingsFile config;
    ASSERT_EQ(config.load(records_path(folder.path())).status, engine::SettingsLoadStatus::Parsed);
    config.set_value("records", "achievement_stats", c.stats);
    config.set_value("records", "achievement_levels", c.levels);
    config.set_value("records", "challenges", c.challenges);
    ASSERT_TRUE(config.save(records_path(folder.path())).ok);
    const auto records_section = [&] {
      engine::SettingsFile stored;
      EXPECT_TRUE(stored.load(records_path(folder.path())).parsed());
      engine::SettingsFile only;
      for (const std::string& key : stored.get_section_keys("records"))
        only.set_value("records", key, *stored.find_value("records", key));
      return only.to_text();
    };
    const std::string before = records_section();
    {
      GameHarness h(folder.path());
      h.frames(60);
      const board::AchievementProgress& progress = h.game().records().achievements;
      EXPECT_EQ(progress.achievement_stats, c.expected);
      EXPECT_EQ(board::achievement_level(progress.achievement_levels, 0), c.combo_level);
      // "99" clamps to 8 in the first case; lines 60 alone would be level 1.
      if (c.combo_level == 0 && c.expected == lines_60) {
        EXPECT_EQ(board::achievement_level(progress.achievement_levels, 1), 8);
      }
    }
    EXPECT_EQ(records_section(), before);
  }
}

}  // namespace
}  // namespace game::testing
