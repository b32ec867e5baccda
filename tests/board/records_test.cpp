/*
 * Exercises the records file from first load to repeated saves, against real files in a temporary
 * folder. A typical test plants a file, loads it through RecordsFile, changes the Records in
 * memory, saves, and reads the file back as raw settings or through another load. Injected write
 * options make saves fail on demand, and captured warnings show what was reported. The path and
 * its backups are shared within a test, so the order of loads, saves and planted damage matters: a
 * load sets last_load, fixes the settings that later saves compare against, and may put damaged
 * bytes into a backup.
 */
#include "board/records.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>

#include "hostile_paths.hpp"
#include "warning_capture.hpp"

namespace board {
namespace {

using plinvor::test::WarningCapture;

using engine::SettingList;
using engine::SettingMap;
using engine::SettingsFile;
using engine::SettingValue;

// Gives each test its own folder, keyed by process id and test name, so parallel runs do not share
// files. The folder is emptied before as well as after, because a killed earlier run with the same
// id could have left files.
class RecordsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("plinvor_records_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = folder_ / RECORDS_FILE_NAME;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A fatal assertion here returns from this helper alone; the calling test carries on.
  void store(const SettingsFile& config) { ASSERT_TRUE(config.save(path_).ok); }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes it
  // before a load can follow. An existing file is truncated first.
  void store_bytes(std::string_view bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  // Reads the file as plain settings, without the conversions of a records load, so tests can see
  // which keys are really on disk. It uses EXPECT because a fatal assertion cannot be used in a
  // function that returns a value.
  SettingsFile stored() {
    SettingsFile config;
    EXPECT_TRUE(config.load(path_).parsed());
    return config;
  }
  // Replaces the file with one holding a single key, then loads it with a new RecordsFile. Fields
  // without a stored key take defaults or values derived from the given one, and repeated calls in
  // one test do not build on each other.
  Records load_with(const char* section, const char* key, SettingValue value) {
    SettingsFile config;
    config.set_value(section, key, std::move(value));
    store(config);
    return RecordsFile(path_).load_records();
  }

  std::filesystem::path folder_;
  std::filesystem::path path_;
};

SettingList ints(std::initializer_list<SettingValue> values) {
  return SettingList(values);
}

TEST_F(RecordsFileTest, MissingFileIsAFirstLaunchWithoutWarnings) {
  WarningCapture warnings;
  const Records records = RecordsFile(path_).load_records();
  EXPECT_TRUE(records.has_launched);
  EXPECT_FALSE(records.porcelain_welcome_seen);
  EXPECT_TRUE(records.recent_theme_choices.empty());
  EXPECT_EQ(records.high_score, 0);
  EXPECT_TRUE(records.score_records.empty());
  EXPECT_FALSE(records.setting_muted);
  EXPECT_FALSE(records.setting_reduced_motion);
  EXPECT_TRUE(records.setting_haptics);
  EXPECT_EQ(records.dev_quick_enabled, PLINVOR_FEATURE_DEV != 0);
  EXPECT_EQ(records.development_data_choice, "");
  EXPECT_TRUE(warnings.codes().empty());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(RecordsFileTest, LookHistoryRules) {
  struct Case {
    const char* what;
    SettingValue stored;
    std::vector<int> loaded;
  };
  // Ids from -1 to 15 pass here, while -2 and 20 are dropped. In the first list the second 3 is a
  // duplicate and 1.5 is no integer, which leaves 3 and 7; the ten ids of the second list stop
  // after the first eight.
  const Case cases[] = {
      {"filter and de-duplicate", ints({3, 3, 20, -2, 1.5, 7}), {3, 7}},
      {"at most eight", ints({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}), {-1, 0, 1, 2, 3, 4, 5, 6}},
      {"not a list", SettingValue(4), {}},
      {"flags are no ids", ints({true, 15, "3"}), {15}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load_with("app", "recent_themes", c.stored).recent_theme_choices, c.loaded) << c.what;
  }
}

TEST_F(RecordsFileTest, NumbersAreConvertedAndClamped) {
  struct Case {
    const char* section;
    const char* key;
    SettingValue stored;
    int loaded;
  };
  // Fractions are cut, so 1234.9 gives 1234, and finite values too big for the range stop at
  // SCORE_MAX, 2^40 included. NaN and infinity become 0 instead, as does a string. The streak is
  // held between 0 and 2 and takes 1.0 as 1, but a flag does not count as a number.
  const Case cases[] = {
      {"records", "high_score", SettingValue(-7), 0},
      {"records", "high_score", SettingValue(1234.9), 1234},
      {"records", "high_score", SettingValue(std::nan("")), 0},
      {"records", "high_score", SettingValue(INFINITY), 0},
      {"records", "high_score", SettingValue(1e30), SCORE_MAX},
      {"records", "high_score", SettingValue(std::int64_t{1} << 40), SCORE_MAX},
      {"records", "high_score", SettingValue("900"), 0},
      {"app", "neon_theme_streak", SettingValue(9), 2},
      {"app", "neon_theme_streak", SettingValue(-1), 0},
      {"app", "neon_theme_streak", SettingValue(1.0), 1},
      {"app", "neon_theme_streak", SettingValue(true), 0},
  };
  for (const Case& c : cases) {
    const Records records = load_with(c.section, c.key, c.stored);
    const int value =
        std::string_view(c.key) == "high_score" ? records.high_score : records.neon_theme_streak;
    EXPECT_EQ(value, c.loaded) << c.key;
  }
}

TEST_F(RecordsFileTest, RunsAndTheSyntheticRun) {
  SettingList twelve;
  // Scores fall from 1200 to 1189 while the combos rise from 0 to 11, so the tenth and last kept
  // entry is recognisable as 1191 with combo 9.
  for (int i = 0; i < 12; ++i) twelve.emplace_back(SettingMap{{"score", 1200 - i}, {"combo", i}});
  Records records = load_with("records", "runs", twelve);
  ASSERT_EQ(records.score_records.size(), 10u);
  EXPECT_EQ(records.score_records.front(), (RunRecord{1200, 0}));
  EXPECT_EQ(records.score_records.back(), (RunRecord{1191, 9}));

  // Negative numbers in a complete entry are raised to 0 and the entry stays; a fractional score,
  // a missing combo or a bare number drops the entry. The result also shows that the load keeps
  // the stored order: {0, 2} comes before {80, 0}.
  const SettingList mixed = {SettingMap{{"score", -5}, {"combo", 2}},
                             SettingMap{{"score", 10.5}, {"combo", 2}}, SettingMap{{"score", 10}},
                             SettingValue(7), SettingMap{{"score", 80}, {"combo", -1}}};
  records = load_with("records", "runs", mixed);
  EXPECT_EQ(records.score_records, (std::vector<RunRecord>{{0, 2}, {80, 0}}));

  // A best score without a list of runs gets one made-up run with combo 0, so the list agrees with
  // the best score.
  records = load_with("records", "high_score", SettingValue(5000));
  EXPECT_EQ(records.score_records, (std::vector<RunRecord>{{5000, 0}}));
  EXPECT_EQ(records.previous_high_score, 5000);
}

// Flags need a real boolean: the string "true" and the number 1 fall back to the default. The
// choice accepts the strings yes and no, and the other values tried here, a different word and a
// number, are not taken over.
TEST_F(RecordsFileTest, FlagsAndChoice) {
  EXPECT_TRUE(load_with("settings", "reduced_motion", SettingValue(true)).setting_reduced_motion);
  EXPECT_FALSE(
      load_with("settings", "reduced_motion", SettingValue("true")).setting_reduced_motion);
  EXPECT_FALSE(load_with("settings", "haptics", SettingValue(false)).setting_haptics);
  EXPECT_TRUE(
      load_with("app", "porcelain_welcome_seen", SettingValue(true)).porcelain_welcome_seen);
  EXPECT_FALSE(load_with("app", "porcelain_welcome_seen", SettingValue(1)).porcelain_welcome_seen);
  EXPECT_TRUE(load_with("developer", "quick_actions", SettingValue(true)).dev_quick_enabled);
  EXPECT_EQ(load_with("privacy", "round_upload_v2", SettingValue("yes")).development_data_choice,
            "yes");
  EXPECT_EQ(load_with("privacy", "round_upload_v2", SettingValue("no")).development_data_choice,
            "no");
  EXPECT_EQ(load_with("privacy", "round_upload_v2", SettingValue("maybe")).development_data_choice,
            "");
  EXPECT_EQ(load_with("privacy", "round_upload_v2", SettingValue(1)).development_data_choice, "");
}

// A stored volume stands in for a missing mute flag: 0 and 0.001 count as muted, 0.5 does not. NaN
// and the string "0" are not usable volumes and leave the sound on, and a stored mute flag wins
// even over volume 0.
TEST_F(RecordsFileTest, EarlierVolumeDecidesTheMutedDefault) {
  struct Case {
    std::optional<SettingValue> volume, muted;
    bool loaded;
  };
  const Case cases[] = {
      {SettingValue(0), std::nullopt, true},    {SettingValue(0.001), std::nullopt, true},
      {SettingValue(0.5), std::nullopt, false}, {SettingValue(std::nan("")), std::nullopt, false},
      {SettingValue("0"), std::nullopt, false}, {SettingValue(0), SettingValue(false), false},
      {std::nullopt, SettingValue(true), true},
  };
  for (const Case& c : cases) {
    SettingsFile config;
    if (c.volume) config.set_value("settings", "volume", *c.volume);
    if (c.muted) config.set_value("settings", "muted", *c.muted);
    store(config);
    EXPECT_EQ(RecordsFile(path_).load_records().setting_muted, c.loaded);
  }
}

TEST_F(RecordsFileTest, NormalSaveWritesExactlyItsKeys) {
  SettingsFile config;
  config.set_value("settings", "volume", 0);
  // Loading turns this entry into achievement progress: combo_best starts at 8 although the file
  // has no stats, and the save below writes level 1 under key 0.
  config.set_value("records", "challenges", SettingMap{{"1", true}});
  config.set_value("extra", "kept", 1);
  store(config);
  RecordsFile file(path_);
  Records records = file.load_records();
  ASSERT_TRUE(records.setting_muted);
  EXPECT_EQ(records.achievements.achievement_stats.combo_best, 8);
  ASSERT_TRUE(file.save_records(records, false));

  const SettingsFile saved = stored();
  // A full save writes the known keys and nothing else, so the extra section, the volume and the
  // challenges are gone afterwards. The order of sections and keys is part of the comparison.
  EXPECT_EQ(saved.get_sections(),
            (std::vector<std::string>{"app", "records", "settings", "developer", "privacy"}));
  EXPECT_EQ(saved.get_section_keys("app"),
            (std::vector<std::string>{"has_launched", "porcelain_welcome_seen", "recent_themes",
                                      "neon_theme_streak"}));
  EXPECT_EQ(
      saved.get_section_keys("records"),
      (std::vector<std::string>{"achievement_stats", "achievement_levels", "high_score", "runs"}));
  EXPECT_EQ(saved.get_section_keys("settings"),
            (std::vector<std::string>{"muted", "reduced_motion", "haptics"}));
  EXPECT_TRUE(saved.get_flag("settings", "muted", false));
  EXPECT_FALSE(saved.has_section_key("settings", "volume"));
  EXPECT_FALSE(saved.has_section_key("records", "challenges"));
  EXPECT_EQ(saved.get_value("records", "achievement_stats", {}).map()->at("combo_best"),
            SettingValue(8));
  EXPECT_EQ(saved.get_value("records", "achievement_levels", {}).map()->at("0"), SettingValue(1));

  // Everything the save wrote loads back as it was.
  records.recent_theme_choices = {4, -1};
  records.high_score = 777;
  records.score_records = {{777, 3}, {12, 0}};
  records.development_data_choice = "yes";
  ASSERT_TRUE(file.save_records(records, false));
  const Records again = file.load_records();
  EXPECT_EQ(again.recent_theme_choices, records.recent_theme_choices);
  EXPECT_EQ(again.score_records, records.score_records);
  EXPECT_EQ(again.high_score, 777);
  EXPECT_EQ(again.development_data_choice, "yes");
  EXPECT_EQ(again.achievements.achievement_stats, records.achievements.achievement_stats);
}

// The second argument of save_records marks a practice round. Such a save still writes settings
// and achievements, but the best score of 300 and its run stay on disk in place of the 9000 held
// in memory.
TEST_F(RecordsFileTest, PracticeRoundKeepsStoredScores) {
  RecordsFile file(path_);
  Records records;
  records.high_score = 300;
  records.score_records = {{300, 2}};
  ASSERT_TRUE(file.save_records(records, false));
  records.high_score = 9000;
  records.score_records = {{9000, 5}};
  records.setting_haptics = false;
  records.achievements.achievement_stats.lines_total = 40;
  ASSERT_TRUE(file.save_records(records, true));
  const Records loaded = file.load_records();
  EXPECT_EQ(loaded.high_score, 300);
  EXPECT_EQ(loaded.score_records, (std::vector<RunRecord>{{300, 2}}));
  EXPECT_FALSE(loaded.setting_haptics);
  EXPECT_EQ(loaded.achievements.achievement_stats.lines_total, 40);
}

// These writers read the file, change their own keys and write it back, so keys outside their part
// survive. That includes the volume, which a full save would drop.
TEST_F(RecordsFileTest, LoadModifySaveWritersKeepOtherKeys) {
  SettingsFile config;
  config.set_value("records", "high_score", 4200);
  config.set_value("settings", "volume", 0.5);
  store(config);
  RecordsFile file(path_);
  // These Records were not loaded and hold a best score of 0, so the 4200 checked below can come
  // from nowhere but the file.
  Records records;
  records.recent_theme_choices = {5, 2};
  records.neon_theme_streak = 1;
  ASSERT_TRUE(file.save_theme_history(records));
  ASSERT_TRUE(file.mark_app_launched(records));
  EXPECT_TRUE(records.porcelain_welcome_seen);
  SettingsFile saved = stored();
  EXPECT_EQ(saved.get_integer("records", "high_score", 0), 4200);
  EXPECT_TRUE(saved.has_section_key("settings", "volume"));
  EXPECT_EQ(saved.get_integer("app", "neon_theme_streak", 0), 1);
  EXPECT_TRUE(saved.get_flag("app", "porcelain_welcome_seen", false));
  EXPECT_EQ(file.load_records().recent_theme_choices, (std::vector<int>{5, 2}));

  records.setting_muted = true;
  ASSERT_TRUE(file.perform_progress_reset(records));
  saved = stored();
  // The fallback of -1 differs from the expected 0, so a missing key cannot pass as a reset one.
  // The fallback 1 below does the same for the list and the maps.
  EXPECT_EQ(saved.get_integer("records", "high_score", -1), 0);
  EXPECT_EQ(saved.get_value("records", "runs", 1), SettingValue(SettingList{}));
  EXPECT_EQ(saved.get_value("records", "achievement_levels", 1), SettingValue(SettingMap{}));
  EXPECT_EQ(saved.get_value("records", "challenges", 1), SettingValue(SettingMap{}));
  EXPECT_EQ(saved.get_value("records", "achievement_stats", {}).map()->size(), 5u);
  EXPECT_TRUE(saved.get_flag("settings", "muted", false));
  EXPECT_EQ(saved.get_integer("app", "neon_theme_streak", 0), 1);
}

TEST_F(RecordsFileTest, FailedRenameLeavesThePreviousFile) {
  Records records;
  records.high_score = 1500;
  ASSERT_TRUE(RecordsFile(path_).save_records(records, false));

  WarningCapture warnings;
  engine::AtomicWriteOptions interrupted;
  // Returning false stops the write at its last step, before the new content takes the stored
  // file's place.
  interrupted.before_rename = [](const std::filesystem::path&) { return false; };
  RecordsFile failing(path_, interrupted);
  records.high_score = 99999;
  EXPECT_FALSE(failing.save_records(records, false));
  EXPECT_FALSE(failing.save_theme_history(records));
  EXPECT_EQ(warnings.codes(),
            (std::vector<std::string>{"Lokale Einstellungen konnten nicht gespeichert werden.",
                                      "Themen-Historie konnte nicht gespeichert werden."}));
  EXPECT_EQ(RecordsFile(path_).load_records().high_score, 1500);
}

TEST_F(RecordsFileTest, DamagedFileIsKeptAsBackup) {
  const std::string damaged = "[records\nhigh_score = = 12\n";
  store_bytes(damaged);
  RecordsFile file(path_);
  {
    WarningCapture warnings;
    const Records records = file.load_records();
    EXPECT_EQ(records.high_score, 0);
    EXPECT_EQ(warnings.codes().size(), 1u);
  }
  ASSERT_TRUE(std::filesystem::exists(file.backup_path()));
  EXPECT_EQ(engine::read_file(file.backup_path()), damaged);

  Records records;
  records.high_score = 10;
  ASSERT_TRUE(file.save_records(records, false));
  EXPECT_EQ(file.load_records().high_score, 10);
  // The save above replaced a file that was already backed up, so it makes no second backup and
  // the damaged bytes stay at generation 0.
  EXPECT_EQ(engine::read_file(file.backup_path()), damaged);

  // A file damaged later is kept by the next load-modify-save writer, and the first backup
  // moves one generation back instead of being replaced.
  const std::string later = "not = [valid";
  store_bytes(later);
  {
    WarningCapture warnings;
    // No load comes first here; the writer finds the damage itself and keeps the bytes before it
    // writes.
    ASSERT_TRUE(file.save_theme_history(records));
    EXPECT_EQ(warnings.codes().size(), 1u);
  }
  // Generation 0, the default of backup_path, is the newest; higher numbers are older.
  EXPECT_EQ(engine::read_file(file.backup_path()), later);
  EXPECT_EQ(engine::read_file(file.backup_path(1)), damaged);
  EXPECT_TRUE(stored().has_section_key("app", "recent_themes"));
}

// The progress reset over a damaged file keeps it as the backup and, like one over a missing
// file, writes every section from memory: the data choice, the launch mark and the developer
// switch survive beside the zeroed progress.
TEST_F(RecordsFileTest, ResetOverADamagedOrMissingFileWritesEverySection) {
  for (const bool damaged : {true, false}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    std::filesystem::remove(path_);
    const std::string bytes = "[records\nhigh_score = = 12\n";
    if (damaged) store_bytes(bytes);
    RecordsFile file(path_);
    Records records;
    records.high_score = 900;
    records.score_records = {{900, 3}};
    records.achievements.achievement_stats.lines_total = 40;
    records.development_data_choice = "yes";
    records.porcelain_welcome_seen = true;
    // Flipped away from the build's default, so a switch that was not written would load back as
    // the wrong value. Turning haptics off works the same way.
    records.dev_quick_enabled = !records.dev_quick_enabled;
    records.setting_haptics = false;
    WarningCapture warnings;
    // Nothing was loaded through this object before, so the reset has to find out the state of the
    // file itself.
    ASSERT_TRUE(file.perform_progress_reset(records));
    if (damaged) {
      EXPECT_EQ(engine::read_file(file.backup_path()), bytes);
    }
    const Records back = file.load_records();
    EXPECT_EQ(back.high_score, 0);
    EXPECT_TRUE(back.score_records.empty());
    EXPECT_EQ(back.achievements.achievement_stats, AchievementStats{});
    EXPECT_EQ(back.development_data_choice, "yes");
    EXPECT_TRUE(back.porcelain_welcome_seen);
    EXPECT_EQ(back.dev_quick_enabled, records.dev_quick_enabled);
    EXPECT_FALSE(back.setting_haptics);
  }
}

// Damage, a launch, damage again, another launch: the first file's records are all still in a
// backup; after more generations than are kept, the oldest goes.
TEST_F(RecordsFileTest, BackupsKeepTheirPast) {
  Records earned;
  earned.high_score = 4200;
  earned.score_records = {{4200, 6}, {3100, 2}};
  ASSERT_TRUE(RecordsFile(path_).save_records(earned, false));
  // The appended line is 8 bytes long; the recovery below cuts exactly those off again to get back
  // to the text that was saved.
  const std::string first = *engine::read_file(path_) + "[broken\n";
  store_bytes(first);

  // One launch is a load, the launch mark and a full save. The load has to see damage each time,
  // and together the three steps use up one backup generation.
  const auto launch = [this] {
    WarningCapture quiet;
    RecordsFile file(path_);
    Records records = file.load_records();
    EXPECT_EQ(file.last_load(), StoredRecords::Damaged);
    EXPECT_TRUE(file.mark_app_launched(records));
    EXPECT_TRUE(file.save_records(records, false));
  };
  // The first launch puts the 4200 file into generation 0, and the second, after new damage, moves
  // it to generation 1.
  launch();
  store_bytes(*engine::read_file(path_) + "=\n");
  launch();
  ASSERT_EQ(engine::read_file(RecordsFile(path_).backup_path(1)), first);
  SettingsFile recovered;
  ASSERT_TRUE(recovered.load_from_text(first.substr(0, first.size() - 8)).parsed());
  EXPECT_EQ(records_from_config(recovered).score_records, earned.score_records);

  // As many damaged files as there are generations push out both earlier backups. The last one
  // written lands in generation 0, and "damage 0" ends up in the highest kept number.
  for (int i = 0; i < RECORDS_BACKUP_GENERATIONS; ++i) {
    store_bytes("damage " + std::to_string(i));
    launch();
  }
  const RecordsFile file(path_);
  for (int g = 0; g < RECORDS_BACKUP_GENERATIONS; ++g) {
    EXPECT_EQ(engine::read_file(file.backup_path(g)),
              "damage " + std::to_string(RECORDS_BACKUP_GENERATIONS - 1 - g));
  }
  EXPECT_FALSE(std::filesystem::exists(file.backup_path(RECORDS_BACKUP_GENERATIONS)));
}

TEST(RecordsMerge, RunListsJoinWithoutLosingOrRepeatingARun) {
  struct Case {
    const char* what;
    std::vector<RunRecord> ours, stored, merged;
  };
  // An entry found in both lists appears once, like {500, 1} in the first case, but a duplicate
  // within one list is kept, since two rounds can end alike. The same score with another combo is
  // a different run.
  const Case cases[] = {
      {"each side's new run", {{900, 3}, {500, 1}}, {{700, 2}, {500, 1}},
       {{900, 3}, {700, 2}, {500, 1}}},
      {"two equal runs in one list stay two", {{500, 1}, {500, 1}}, {{500, 1}},
       {{500, 1}, {500, 1}}},
      {"equal scores keep ours first", {{500, 1}}, {{500, 4}}, {{500, 1}, {500, 4}}},
      {"nothing stored", {{10, 0}}, {}, {{10, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(merged_runs(c.ours, c.stored), c.merged) << c.what;

  // Ours holds the even scores 100 to 82 and stored the odd ones 99 to 81. Merged they alternate,
  // so the tenth is 91 from the stored list; combo 0 or 1 tells the origin.
  std::vector<RunRecord> ours, stored;
  for (int i = 0; i < 10; ++i) ours.push_back({100 - 2 * i, 0});
  for (int i = 0; i < 10; ++i) stored.push_back({99 - 2 * i, 1});
  const std::vector<RunRecord> merged = merged_runs(ours, stored);
  ASSERT_EQ(merged.size(), 10u);
  EXPECT_EQ(merged.front(), (RunRecord{100, 0}));
  EXPECT_EQ(merged.back(), (RunRecord{91, 1}));
}

TEST(RecordsRuns, AFinishedRunJoinsTheListUnlessItIsPracticeOrScoredNothing) {
  const std::vector<RunRecord> ten = {{900, 4}, {800, 0}, {700, 2}, {600, 1}, {500, 0},
                                      {400, 3}, {300, 0}, {200, 1}, {100, 0}, {50, 0}};
  struct Case {
    const char* what;
    std::vector<RunRecord> before;
    RunRecord run;
    bool dev_session;
    std::vector<RunRecord> after;
  };
  const Case cases[] = {
      {"a developer round adds no row", {{500, 1}}, {900, 7}, true, {{500, 1}}},
      {"a round without points adds no row", {{500, 1}}, {0, 0}, false, {{500, 1}}},
      {"the first run", {}, {36, 0}, false, {{36, 0}}},
      {"an equal score goes after the stored one", {{500, 1}, {20, 0}}, {500, 3}, false,
       {{500, 1}, {500, 3}, {20, 0}}},
      {"the eleventh run is cut", ten, {10, 0}, false, ten},
      {"a better eleventh run pushes the last one out", ten, {750, 5}, false,
       {{900, 4}, {800, 0}, {750, 5}, {700, 2}, {600, 1}, {500, 0}, {400, 3}, {300, 0},
        {200, 1}, {100, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<RunRecord> runs = c.before;
    add_finished_run(runs, c.run, c.dev_session);
    EXPECT_EQ(runs, c.after) << c.what;
  }
}

// Two writers on one file without the single-instance lock: each save reads the file first, so
// neither best score nor any run is lost, achievements only rise, and a setting the player
// changed in one process wins while the other process leaves it alone.
TEST_F(RecordsFileTest, TwoWritersMergeInsteadOfOverwriting) {
  Records start;
  start.high_score = 300;
  start.score_records = {{300, 1}};
  ASSERT_TRUE(RecordsFile(path_).save_records(start, false));

  // Both objects load before either saves, so each starts from the 300 and knows nothing of the
  // other's change.
  RecordsFile file_a(path_), file_b(path_);
  Records a = file_a.load_records();
  Records b = file_b.load_records();
  a.high_score = 900;
  a.score_records = merged_runs({{900, 3}}, a.score_records);
  a.achievements.achievement_stats.lines_total = 60;
  a.setting_muted = true;
  ASSERT_TRUE(file_a.save_records(a, false));
  b.high_score = 700;
  b.score_records = merged_runs({{700, 2}}, b.score_records);
  b.achievements.achievement_stats.boards_total = 4;
  b.setting_haptics = false;
  // B still holds the unmuted flag it loaded. Since that equals its loaded value, it does not
  // count as a change and A's mute on disk stays, whereas the haptics flag differs and is written.
  ASSERT_TRUE(file_b.save_records(b, false));

  Records loaded = RecordsFile(path_).load_records();
  EXPECT_EQ(loaded.high_score, 900);
  EXPECT_EQ(loaded.score_records, (std::vector<RunRecord>{{900, 3}, {700, 2}, {300, 1}}));
  EXPECT_EQ(loaded.achievements.achievement_stats.lines_total, 60);
  EXPECT_EQ(loaded.achievements.achievement_stats.boards_total, 4);
  EXPECT_TRUE(loaded.setting_muted);
  EXPECT_FALSE(loaded.setting_haptics);
  // The writer that saved last goes on with everything earned; its own settings stay its own.
  EXPECT_EQ(b.high_score, 900);
  EXPECT_EQ(b.score_records, loaded.score_records);
  EXPECT_FALSE(b.setting_muted);

  // A's next save keeps B's change of a setting A never touched, and its own.
  ASSERT_TRUE(file_a.save_records(a, false));
  loaded = RecordsFile(path_).load_records();
  // A has not loaded since B's save, and its own Records had haptics on going into this one. That
  // matches what A loaded at the start, so B's change stands.
  EXPECT_FALSE(loaded.setting_haptics);
  EXPECT_TRUE(loaded.setting_muted);
  EXPECT_EQ(loaded.score_records.size(), 3u);

  // A practice round merges the achievements but never the scores.
  b.achievements.achievement_stats.multi_total = 7;
  b.high_score = 50000;
  ASSERT_TRUE(file_b.save_records(b, true));
  loaded = RecordsFile(path_).load_records();
  EXPECT_EQ(loaded.high_score, 900);
  EXPECT_EQ(loaded.achievements.achievement_stats.multi_total, 7);
  EXPECT_EQ(loaded.achievements.achievement_stats.lines_total, 60);
}

// Whatever stands at the file's path that cannot be read is not damage: it stays exactly as it
// is, the game plays on defaults, and no save writes over it or through it.
TEST_F(RecordsFileTest, UnreadableFileIsLeftAloneAndNeverSavedOver) {
  using plinvor::test::Hostile;
  // Target of the links: a load that followed one would give 31337, and a save that did would
  // change these bytes.
  const auto decoy = folder_ / "decoy.cfg";
  const std::string decoy_bytes = "[records]\nhigh_score = 31337\n";
  for (Hostile kind : {Hostile::Fifo, Hostile::LinkToDecoy, Hostile::DanglingLink,
                       Hostile::Folder, Hostile::Device}) {
    SCOPED_TRACE(plinvor::test::hostile_name(kind));
    plinvor::test::put_bytes(decoy, decoy_bytes);
    if (!plinvor::test::plant(kind, path_, decoy)) continue;  // no device nodes here
    const auto planted = plinvor::test::kind_at(path_);
    ::alarm(10);  // a blocking open would hang here; the alarm ends the run instead
    WarningCapture warnings;
    RecordsFile file(path_);
    Records records = file.load_records();
    EXPECT_EQ(file.last_load(), StoredRecords::Unreadable);
    EXPECT_EQ(records.high_score, 0);
    records.high_score = 10;
    EXPECT_FALSE(file.save_records(records, false));
    EXPECT_FALSE(file.save_theme_history(records));
    EXPECT_FALSE(file.mark_app_launched(records));
    EXPECT_FALSE(file.perform_progress_reset(records));
    ::alarm(0);
    EXPECT_EQ(plinvor::test::kind_at(path_), planted);
    EXPECT_EQ(plinvor::test::file_bytes(decoy), decoy_bytes);
    EXPECT_FALSE(std::filesystem::exists(file.backup_path()));
    const std::vector<std::string> codes = warnings.codes();
    ASSERT_FALSE(codes.empty());
    // The load's warning comes first. The text for a refused full save follows exactly once,
    // although four writers were refused.
    EXPECT_EQ(codes.front(),
              "Gespeicherte Daten konnten nicht gelesen werden; sie bleiben unverändert.");
    EXPECT_EQ(std::count(codes.begin(), codes.end(),
                         "Lokale Einstellungen konnten nicht gespeichert werden."),
              1);
  }
  std::filesystem::remove_all(path_);

  // Far too large to be ours (a sparse file costs no disk).
  std::filesystem::resize_file(decoy, RECORDS_READ_LIMIT + 1);
  // One byte over the limit is enough: the load reports the file as unreadable, not as damaged,
  // and the save leaves its size unchanged.
  std::filesystem::rename(decoy, path_);
  RecordsFile file(path_);
  Records records = file.load_records();
  EXPECT_EQ(file.last_load(), StoredRecords::Unreadable);
  EXPECT_FALSE(file.save_records(records, false));
  EXPECT_EQ(std::filesystem::file_size(path_), RECORDS_READ_LIMIT + 1);
}

// A good file made unreadable (mode 000) is untouched by a whole launch and loads in full once
// it is readable again. Root reads such files, so the launch runs as an ordinary user.
TEST_F(RecordsFileTest, FileWithoutPermissionsSurvivesALaunch) {
  Records earned;
  earned.high_score = 4200;
  earned.score_records = {{4200, 6}, {3100, 2}};
  earned.achievements.achievement_stats.lines_total = 77;
  ASSERT_TRUE(RecordsFile(path_).save_records(earned, false));
  const std::string bytes = *engine::read_file(path_);
  ASSERT_EQ(::chmod(path_.c_str(), 0), 0);

  // The checks are joined into one bool, which is the lambda's result and is tested outside. The
  // && chain stops at the first check that does not hold, and the refused writes must all return
  // false.
  const bool launched = plinvor::test::run_unprivileged(folder_, [this] {
    RecordsFile file(path_);
    Records records = file.load_records();
    bool ok = file.last_load() == StoredRecords::Unreadable && records.high_score == 0;
    records.high_score = 50;
    ok = ok && !file.mark_app_launched(records) && !file.save_theme_history(records);
    ok = ok && !file.save_records(records, false);
    return ok;
  });
  EXPECT_TRUE(launched);
  // Permissions come back before the comparison, as the test process may itself be an ordinary
  // user that could not read the file.
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  EXPECT_EQ(engine::read_file(path_), bytes);
  RecordsFile file(path_);
  const Records again = file.load_records();
  EXPECT_EQ(file.last_load(), StoredRecords::Loaded);
  EXPECT_EQ(again.high_score, 4200);
  EXPECT_EQ(again.score_records, earned.score_records);
  EXPECT_EQ(again.achievements.achievement_stats.lines_total, 77);
}

TEST_F(RecordsFileTest, SaveRecreatesADeletedFolderAndCleansUpKilledSaves) {
  Records records;
  records.high_score = 120;
  RecordsFile file(path_);
  // The folder goes after the RecordsFile was made, so the save itself has to create it again.
  std::filesystem::remove_all(folder_);
  ASSERT_TRUE(file.save_records(records, false));
  EXPECT_EQ(RecordsFile(path_).load_records().high_score, 120);

  // What a save killed before its rename leaves, beside things that only look like it.
  const std::string ours = std::string(RECORDS_FILE_NAME) + ".tmp-" + std::string(32, 'a');
  // A real temporary name ends in 32 hex digits. The run of a's above qualifies, and so does this
  // value, which is used for entries that must stay for another reason: a foreign base name, or
  // being a folder.
  const std::string hex = "0123456789abcdef0123456789abcdef";
  store_bytes("");
  plinvor::test::put_bytes(folder_ / ours, "half a save");
  plinvor::test::put_bytes(folder_ / (std::string(RECORDS_FILE_NAME) + ".tmp-short"), "x");
  plinvor::test::put_bytes(folder_ / ("other.cfg.tmp-" + hex), "x");
  std::filesystem::create_directory(folder_ / (std::string(RECORDS_FILE_NAME) + ".tmp-" + hex));
  const auto decoy = folder_ / "decoy";
  plinvor::test::put_bytes(decoy, "decoy");
  // The link has a fitting name but is no regular file. It must stay, and so must the decoy behind
  // it.
  std::filesystem::create_symlink(decoy,
                                  folder_ / (std::string(RECORDS_FILE_NAME) + ".tmp-" +
                                             std::string(32, 'b')));
  RecordsFile(path_).load_records();
  EXPECT_FALSE(std::filesystem::exists(folder_ / ours));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    left.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{
                      "decoy", std::string(RECORDS_FILE_NAME),
                      std::string(RECORDS_FILE_NAME) + ".tmp-" + hex,
                      std::string(RECORDS_FILE_NAME) + ".tmp-" + std::string(32, 'b'),
                      std::string(RECORDS_FILE_NAME) + ".tmp-short", "other.cfg.tmp-" + hex}));
  EXPECT_EQ(plinvor::test::file_bytes(decoy), "decoy");
}

// A full disk fails the save, leaves the stored file as it was and leaves no temporary file.
TEST_F(RecordsFileTest, FullDiskKeepsTheStoredFile) {
  Records records;
  records.high_score = 800;
  ASSERT_TRUE(RecordsFile(path_).save_records(records, false));
  const std::string bytes = *engine::read_file(path_);
  engine::AtomicWriteOptions full;
  // Takes the place of the real write and fails as a full disk does, with errno set to ENOSPC.
  full.write_bytes = [](int, std::string_view) {
    errno = ENOSPC;
    return false;
  };
  RecordsFile file(path_, full);
  file.load_records();
  records.high_score = 900;
  WarningCapture warnings;
  EXPECT_FALSE(file.save_records(records, false));
  EXPECT_EQ(warnings.codes(),
            (std::vector<std::string>{"Lokale Einstellungen konnten nicht gespeichert werden."}));
  EXPECT_EQ(engine::read_file(path_), bytes);
  // The stored file is the sole entry in the folder, so the failed save left no temporary file
  // beside it.
  EXPECT_EQ(engine::list_files(folder_), (std::vector<std::string>{std::string(RECORDS_FILE_NAME)}));
}

// A file swollen far past what the game keeps loads, and the next save writes back only what
// the game keeps (the load's time is in the records benchmark).
TEST_F(RecordsFileTest, SwollenFileIsSavedBackSmall) {
  std::string text = "[records]\nhigh_score = 5000\nruns = [";
  // Scores run from 5000 down to 1 and start over, so the 200000 entries hold each score 40 times.
  for (int i = 0; i < 200000; ++i) {
    text += (i > 0 ? ", " : "");
    text += "{ combo = 1, score = " + std::to_string(5000 - i % 5000) + " }";
  }
  text += "]\n";
  store_bytes(text);
  RecordsFile file(path_);
  Records records = file.load_records();
  EXPECT_EQ(records.score_records.size(), 10u);
  ASSERT_TRUE(file.save_records(records, false));
  // The limit is far below the planted text, which has several megabytes, so it can be met just by
  // dropping the runs beyond the tenth.
  EXPECT_LT(std::filesystem::file_size(path_), 2048u);
  EXPECT_EQ(file.load_records().score_records.size(), 10u);
}

// The launch mark writes through the file's load-modify-save: a first launch gets exactly the
// three app keys, a damaged file is kept byte for byte as the backup first, and a file that
// cannot be read is never written over.
TEST_F(RecordsFileTest, TheLaunchMarkCreatesKeepsOrLeavesTheFile) {
  {
    RecordsFile file(path_);
    Records records = file.load_records();
    records.recent_theme_choices = {3, 1};
    // The file is still missing, so little may be written: no records, no settings, and in the app
    // section no theme streak.
    ASSERT_TRUE(file.mark_app_launched(records));
    const SettingsFile saved = stored();
    EXPECT_EQ(saved.get_sections(), (std::vector<std::string>{"app"}));
    EXPECT_EQ(saved.get_section_keys("app"),
              (std::vector<std::string>{"has_launched", "porcelain_welcome_seen", "recent_themes"}));
  }
  {
    const std::string damaged = "[records]\nhigh_score = 900\n[broken\n";
    store_bytes(damaged);
    WarningCapture quiet;
    RecordsFile file(path_);
    Records records;
    ASSERT_TRUE(file.mark_app_launched(records));
    EXPECT_EQ(engine::read_file(file.backup_path()), damaged);
    EXPECT_TRUE(stored().get_flag("app", "has_launched", false));
  }
  {
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);  // in the way, and not a file we can read
    WarningCapture warnings;
    RecordsFile file(path_);
    Records records;
    EXPECT_FALSE(file.mark_app_launched(records));
    EXPECT_TRUE(records.porcelain_welcome_seen);  // kept in memory
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_TRUE(std::filesystem::is_empty(path_));
    const std::vector<std::string> codes = warnings.codes();
    // Searched for anywhere in the list, since reading the folder at the path may have warned
    // before it.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "Startstatus konnte nicht gespeichert werden."),
              codes.end());
    std::filesystem::remove(path_);
  }
}

}  // namespace
}  // namespace board
