#pragma once
// The one file that outlives a launch, `marlune_records.cfg`: launch marker and look history,
// best score and the ten best runs, achievement progress, settings, the developer quick bar and
// the development-data choice. Loading never fails: bad values fall back or are clamped key by
// key.
//
// Nothing the player earned is lost to the file: saves are atomic; every save reads the stored
// file first and merges (a second copy of the game, a tool, a folder shared by two machines may
// have written it meanwhile); a file that was read but cannot be parsed is moved aside into a
// few generations of backups; a file that cannot be read at all (permission, not a regular file,
// far too large) is left exactly where it is and never saved over.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/achievements.hpp"
#include "engine/os/files.hpp"
#include "engine/os/settings_file.hpp"

namespace board {

inline constexpr std::string_view RECORDS_FILE_NAME = "marlune_records.cfg";
inline constexpr std::string_view RECORDS_BACKUP_SUFFIX = ".bak";
// `.bak` is the newest backup, `.bak.1` … the older ones; the oldest is dropped.
inline constexpr int RECORDS_BACKUP_GENERATIONS = 3;
// Far above anything the game writes (a few hundred bytes), and still read and parsed in well
// under a second; a larger file is not ours and counts as unreadable.
inline constexpr std::size_t RECORDS_READ_LIMIT = std::size_t{16} << 20;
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

  bool operator==(const Records&) const = default;
};

// Applies every load rule to an opened file (also the earlier `challenges` and `volume` keys).
Records records_from_config(const engine::SettingsFile& config);
// What a normal save writes: exactly the saved keys, in the saved order.
engine::SettingsFile records_to_config(const Records& records);

// A finished run joins the list: only a run that scored and was no developer practice round;
// the list stays sorted by score (runs of equal score in the order they came) and keeps the best
// ten.
void add_finished_run(std::vector<RunRecord>& runs, RunRecord run, bool dev_session);

// The run list of both, each run once however many lists hold it (a run kept by both is one
// run; two equal runs in one list are two), best first, at most ten. Runs of equal score keep
// `ours` first, in its order.
std::vector<RunRecord> merged_runs(const std::vector<RunRecord>& ours,
                                   const std::vector<RunRecord>& stored);
// Raises what `ours` earned to what `stored` holds: the best score, the runs, every achievement
// statistic and level. Nothing is lowered.
void merge_earned(Records& ours, const Records& stored);
// The settings a save writes: those the player changed in this process (they differ from
// `baseline`, what the process last loaded or saved) from `ours`, the rest from `stored`.
void merge_settings(Records& out, const Records& ours, const Records& baseline,
                    const Records& stored);

// What the last load found at the file's path.
enum class StoredRecords {
  Missing,     // a first launch
  Loaded,      // read and parsed
  Damaged,     // read, not parseable, moved aside as a backup
  Unreadable,  // could not be read; left as it is
};

class RecordsFile {
 public:
  explicit RecordsFile(std::filesystem::path path, engine::AtomicWriteOptions write_options = {});

  const std::filesystem::path& path() const { return path_; }
  // `.bak` for generation 0, `.bak.N` for the older ones.
  std::filesystem::path backup_path(int generation = 0) const;

  // `_load_records`: a missing file is the first launch; a damaged one is kept as the backup
  // with a warning; an unreadable one is left alone with a warning; all three start on
  // defaults. Also removes what killed saves left behind.
  Records load_records();
  StoredRecords last_load() const { return last_load_; }

  // `_save_records`: merges with the stored file, then writes a fresh file with exactly the
  // saved keys; in a developer practice round a load-modify-save that leaves `high_score` and
  // `runs` as stored. On success `records` holds what was earned in total (the merge).
  bool save_records(Records& records, bool dev_session);
  // `_save_theme_history`: load-modify-save of `recent_themes` and `neon_theme_streak`.
  bool save_theme_history(const Records& records);
  // The launch marker: sets `porcelain_welcome_seen` in memory and stores the app keys.
  bool mark_app_launched(Records& records);
  // The progress reset's write: the stored file with its progress zeroed and the settings
  // from `records`; a missing or damaged file (kept as the backup) is written whole from
  // `records`. Never writes over an unreadable file. True only after the write and its rename;
  // the caller then clears the progress in memory, on failure it shows its dialog and keeps
  // everything.
  bool perform_progress_reset(const Records& records);

 private:
  struct Stored {
    engine::SettingsFile config;
    bool parsed = false;  // false: missing, or damaged and moved aside
  };
  // The stored file as a save finds it; nothing when it is in the way and must not be written
  // over (unreadable, or damaged and could not be moved aside). Warns for both.
  std::optional<Stored> read_for_update();
  // Moves a damaged file into the newest backup, shifting the older ones. False when it could
  // not be kept; the file then stays where it is.
  bool keep_damaged_file(const std::string& why);
  bool write(const engine::SettingsFile& config, std::string_view failure_warning);

  std::filesystem::path path_;
  engine::AtomicWriteOptions write_options_;
  StoredRecords last_load_ = StoredRecords::Missing;
  // The records as last loaded or saved by this process: tells which settings the player
  // changed here.
  Records baseline_;
};

}  // namespace board
