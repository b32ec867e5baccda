#pragma once
// The one file that outlives a launch, `marlune_records.cfg`: launch marker and look history,
// best score and the ten best runs, achievement progress, settings, the developer quick bar and
// the development-data choice. Loading never fails: bad values fall back or are clamped key by
// key. Saves are atomic, and an existing file that cannot be parsed is moved aside as
// `marlune_records.cfg.bak` instead of being overwritten, so a damaged file is never lost.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/achievements.hpp"
#include "engine/os/files.hpp"
#include "engine/os/settings_file.hpp"

namespace board {

inline constexpr std::string_view RECORDS_FILE_NAME = "marlune_records.cfg";
inline constexpr std::string_view RECORDS_BACKUP_SUFFIX = ".bak";
inline constexpr int LOOK_ID_MIN = -1;
inline constexpr int LOOK_ID_MAX = 15;  // catalog looks minus one
inline constexpr int RECENT_THEMES_MAX = 8;
inline constexpr int NEON_THEME_STREAK_MAX = 2;
inline constexpr int SCORE_RECORDS_MAX = 10;
inline constexpr int SCORE_MAX = 2147483647;
// An earlier volume setting at or below this means the player had muted the game.
inline constexpr double LEGACY_MUTED_VOLUME = 0.001;

struct RunRecord {
  int score = 0;
  int combo = 0;
  bool operator==(const RunRecord&) const = default;
};

// The records as the game keeps them in memory; every field starts at its default.
struct Records {
  bool has_launched = true;
  bool porcelain_welcome_seen = false;
  std::vector<int> recent_theme_choices;  // most recent first
  int neon_theme_streak = 0;
  int high_score = 0;
  std::vector<RunRecord> score_records;  // best first, at most 10
  AchievementProgress achievements;
  bool setting_muted = false;
  bool setting_reduced_motion = false;
  bool setting_haptics = true;
  bool dev_quick_enabled = PLINVOR_FEATURE_DEV != 0;
  std::string development_data_choice;  // "", "yes" or "no"
  int previous_high_score = 0;          // the best score as loaded
};

// Applies every load rule to an opened file (also the earlier `challenges` and `volume` keys).
Records records_from_config(const engine::SettingsFile& config);

class RecordsFile {
 public:
  explicit RecordsFile(std::filesystem::path path, engine::AtomicWriteOptions write_options = {});

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path backup_path() const;

  // `_load_records`: a missing file is the first launch; a damaged one is kept as the backup
  // with a warning; both start on defaults.
  Records load_records();
  // `_save_records`: a fresh file with exactly the saved keys; in a developer practice round a
  // load-modify-save that leaves `high_score` and `runs` as stored.
  bool save_records(const Records& records, bool dev_session);
  // `_save_theme_history`: load-modify-save of `recent_themes` and `neon_theme_streak`.
  bool save_theme_history(const Records& records);
  // The launch marker: sets `porcelain_welcome_seen` in memory and stores the app keys.
  bool mark_app_launched(Records& records);
  // The progress reset's write; on success the caller clears the progress in memory, on
  // failure it shows its dialog and keeps everything.
  bool perform_progress_reset(const Records& records);

 private:
  // The stored file for a load-modify-save; damaged content is moved to the backup first.
  engine::SettingsFile load_for_update();
  // False when a damaged file is in the way and could not be kept; the write must not go on.
  bool keep_damaged_file(const engine::SettingsLoadResult& result);
  bool write(const engine::SettingsFile& config, std::string_view failure_warning);

  std::filesystem::path path_;
  engine::AtomicWriteOptions write_options_;
};

}  // namespace board
