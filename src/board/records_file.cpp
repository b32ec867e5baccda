/*
 * Turns records into the settings file and back, and guards that file on disk. Loading passes each
 * value through a type and range check, then remembers the result in baseline_. The four saving
 * methods first call read_for_update, which either supplies the stored config or stops the save,
 * and they all finish in write. save_records merges memory with the file, the theme and launch
 * saves replace a few keys, and the reset overwrites progress without merging. load_records should
 * run before the first save, because baseline_ decides which settings count as changed here.
 */
#include "board/records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.hpp"

namespace board {
namespace {

using engine::SettingList;
using engine::SettingMap;
using engine::SettingsFile;
using engine::SettingValue;

constexpr std::string_view kSaveFailed = "Lokale Einstellungen konnten nicht gespeichert werden.";
constexpr std::string_view kPracticeSaveFailed = "Erfolge konnten nicht gespeichert werden.";
constexpr std::string_view kThemeSaveFailed = "Themen-Historie konnte nicht gespeichert werden.";
constexpr std::string_view kLaunchSaveFailed = "Startstatus konnte nicht gespeichert werden.";
constexpr std::string_view kDamagedKept =
    "Gespeicherte Daten waren beschädigt und wurden als Sicherung aufbewahrt.";
constexpr std::string_view kDamagedNotKept =
    "Beschädigte gespeicherte Daten konnten nicht gesichert werden; sie bleiben unverändert.";
constexpr std::string_view kUnreadable =
    "Gespeicherte Daten konnten nicht gelesen werden; sie bleiben unverändert.";

// An integer from an integer or a finite real (truncated), clamped; nothing for other values.
std::optional<std::int64_t> to_integer(const SettingValue& value, std::int64_t lo,
                                       std::int64_t hi) {
  if (const std::int64_t* i = value.integer()) return std::clamp(*i, lo, hi);
  if (const double* r = value.real()) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (!std::isfinite(*r)) return std::nullopt;
    // The clamp is done in double, before the conversion: 3e9 with a limit of SCORE_MAX becomes
    // 2147483647, and 1.9 becomes 1.
    return static_cast<std::int64_t>(
        std::clamp(std::trunc(*r), static_cast<double>(lo), static_cast<double>(hi)));
  }
  return std::nullopt;
}

// Keeps the stored order and drops entries that are not integers, are out of range or repeat an
// earlier one. Dropped entries do not count towards the limit: 3, 3, 99, 5 loads as 3, 5.
std::vector<int> load_recent_themes(const SettingList& stored) {
  std::vector<int> history;
  for (const SettingValue& entry : stored) {
    if (static_cast<int>(history.size()) >= RECENT_THEMES_MAX) break;
    const std::int64_t* id = entry.integer();
    if (id == nullptr || *id < LOOK_ID_MIN || *id > LOOK_ID_MAX) continue;
    if (std::find(history.begin(), history.end(), *id) != history.end()) continue;
    history.push_back(static_cast<int>(*id));
  }
  return history;
}

std::vector<RunRecord> load_runs(const SettingList& stored) {
  std::vector<RunRecord> runs;
  // The limit applies to the entries looked at, not to those accepted. With eleven stored runs and
  // a broken one among the first ten, nine are loaded and the eleventh is not reached.
  const std::size_t considered = std::min<std::size_t>(stored.size(), SCORE_RECORDS_MAX);
  for (std::size_t i = 0; i < considered; ++i) {
    const SettingMap* entry = stored[i].map();
    if (entry == nullptr) continue;
    auto score = entry->find("score");
    auto combo = entry->find("combo");
    if (score == entry->end() || combo == entry->end()) continue;
    // Unlike the best score, a run must hold real integers; a run with a score of 120.0 is skipped
    // whole.
    if (score->second.integer() == nullptr || combo->second.integer() == nullptr) continue;
    runs.push_back(
        {static_cast<int>(std::clamp<std::int64_t>(*score->second.integer(), 0, SCORE_MAX)),
         static_cast<int>(std::clamp<std::int64_t>(*combo->second.integer(), 0, SCORE_MAX))});
  }
  return runs;
}

SettingList themes_value(const Records& records) {
  SettingList list;
  for (int id : records.recent_theme_choices) list.emplace_back(id);
  return list;
}

SettingMap stats_value(const AchievementStats& stats) {
  SettingMap map;
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    // Statistics are keyed by metric name while levels_value uses the category's index, so
    // reordering the categories would change what stored levels refer to.
    map.emplace(std::string(ACHIEVEMENTS[c].metric), SettingValue(stats.value(c)));
  }
  return map;
}

SettingMap levels_value(const AchievementLevels& levels) {
  SettingMap map;
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    // A category without a level gets no key, which keeps "none" apart from a stored level 0.
    // Levels for categories 0 and 2 alone give the keys "0" and "2".
    if (levels[c]) map.emplace(std::to_string(c), SettingValue(*levels[c]));
  }
  return map;
}

SettingList runs_value(const std::vector<RunRecord>& runs) {
  SettingList list;
  for (const RunRecord& run : runs) {
    list.emplace_back(
        SettingMap{{"score", SettingValue(run.score)}, {"combo", SettingValue(run.combo)}});
  }
  return list;
}

// Every key a save writes, except the scores, which practice rounds leave alone.
void set_progress_and_settings(SettingsFile& config, const Records& records) {
  // Written as true whatever `records` holds, since a program that saves has been launched.
  config.set_value("app", "has_launched", true);
  config.set_value("app", "porcelain_welcome_seen", records.porcelain_welcome_seen);
  config.set_value("app", "recent_themes", themes_value(records));
  config.set_value("app", "neon_theme_streak", records.neon_theme_streak);
  config.set_value("records", "achievement_stats",
                   stats_value(records.achievements.achievement_stats));
  config.set_value("records", "achievement_levels",
                   levels_value(records.achievements.achievement_levels));
  config.set_value("settings", "muted", records.setting_muted);
  config.set_value("settings", "reduced_motion", records.setting_reduced_motion);
  config.set_value("settings", "haptics", records.setting_haptics);
  config.set_value("developer", "quick_actions", records.dev_quick_enabled);
  config.set_value("privacy", "round_upload_v2", records.development_data_choice);
}

}  // namespace

// Starts from a default Records and replaces field by field, so a missing key or a value of the
// wrong type costs that one field and leaves the others intact.
Records records_from_config(const SettingsFile& config) {
  Records records;
  records.has_launched = config.get_flag("app", "has_launched", true);
  records.porcelain_welcome_seen = config.get_flag("app", "porcelain_welcome_seen", false);
  if (const SettingValue* themes = config.find_value("app", "recent_themes");
      themes != nullptr && themes->list() != nullptr) {
    records.recent_theme_choices = load_recent_themes(*themes->list());
  }
  if (const SettingValue* streak = config.find_value("app", "neon_theme_streak")) {
    // A stored streak of 5 becomes 2, and a text value becomes 0.
    records.neon_theme_streak =
        static_cast<int>(to_integer(*streak, 0, NEON_THEME_STREAK_MAX).value_or(0));
  }
  if (const SettingValue* best = config.find_value("records", "high_score")) {
    records.high_score = static_cast<int>(to_integer(*best, 0, SCORE_MAX).value_or(0));
  }
  if (const SettingValue* runs = config.find_value("records", "runs");
      runs != nullptr && runs->list() != nullptr) {
    records.score_records = load_runs(*runs->list());
  }
  load_achievements(records.achievements, config);

  // The earlier volume serves as the fallback for a missing `muted` flag: volume 0 loads as muted,
  // 0.5 as not muted. A stored `muted` flag takes precedence.
  bool muted_default = false;
  if (const SettingValue* volume = config.find_value("settings", "volume")) {
    if (const std::int64_t* i = volume->integer()) muted_default = *i <= LEGACY_MUTED_VOLUME;
    if (const double* r = volume->real()) muted_default = *r <= LEGACY_MUTED_VOLUME;
  }
  records.setting_muted = config.get_flag("settings", "muted", muted_default);
  records.setting_reduced_motion = config.get_flag("settings", "reduced_motion", false);
  records.setting_haptics = config.get_flag("settings", "haptics", true);
  records.dev_quick_enabled =
      config.get_flag("developer", "quick_actions", PLINVOR_FEATURE_DEV != 0);
  const std::string choice = config.get_text("privacy", "round_upload_v2", "");
  // Any other text is dropped here, so the rest of the game has to handle just the three
  // documented values.
  records.development_data_choice = (choice == "yes" || choice == "no") ? choice : "";
  return records;
}

// Builds on an empty config, so keys outside the saved set, such as the earlier `volume`,
// disappear with the next normal save. previous_high_score is not written; load_records derives it
// again.
SettingsFile records_to_config(const Records& records) {
  SettingsFile config;
  set_progress_and_settings(config, records);
  config.set_value("records", "high_score", records.high_score);
  config.set_value("records", "runs", runs_value(records.score_records));
  return config;
}

RecordsFile::RecordsFile(std::filesystem::path path, engine::AtomicWriteOptions write_options)
    : path_(std::move(path)), write_options_(std::move(write_options)) {}

std::filesystem::path RecordsFile::backup_path(int generation) const {
  std::filesystem::path backup = path_;
  // += appends to the name itself, where /= would add a path component.
  backup += RECORDS_BACKUP_SUFFIX;
  if (generation > 0) backup += "." + std::to_string(generation);
  return backup;
}

// Checks all the backup places before touching one, then frees the newest place and moves the
// damaged file there last. Until that final rename succeeds, the file remains at path_, so every
// false return means it must not be saved over.
bool RecordsFile::keep_damaged_file(const std::string& why) {
  // Every generation must be a file or free: a backup is never written through or over
  // something that is not ours.
  for (int g = 0; g < RECORDS_BACKUP_GENERATIONS; ++g) {
    const engine::PathKind kind = engine::path_kind(backup_path(g));
    if (kind != engine::PathKind::Missing && kind != engine::PathKind::Regular) {
      engine::push_warning(kDamagedNotKept,
                           why + "; " + backup_path(g).string() + " is not a regular file");
      return false;
    }
  }
  // The oldest generation goes; each other one moves one place back, so a damaged file never
  // replaces a backup.
  const std::filesystem::path oldest = backup_path(RECORDS_BACKUP_GENERATIONS - 1);
  if (engine::file_exists(oldest)) {
    if (engine::IoResult removed = engine::delete_file(oldest); !removed) {
      engine::push_warning(kDamagedNotKept, why + "; " + removed.error);
      return false;
    }
  }
  // Runs from old to new so that each target is already free. With three generations, .bak.2 has
  // been deleted, .bak.1 becomes .bak.2, then .bak becomes .bak.1. The opposite order would move
  // .bak onto .bak.1 before that one had been moved on.
  for (int g = RECORDS_BACKUP_GENERATIONS - 2; g >= 0; --g) {
    // A gap in the generations is normal, for example after the first damaged file, when just .bak
    // exists.
    if (!engine::file_exists(backup_path(g))) continue;
    if (engine::IoResult moved = engine::rename_file(backup_path(g), backup_path(g + 1));
        !moved) {
      engine::push_warning(kDamagedNotKept, why + "; " + moved.error);
      return false;
    }
  }
  if (engine::IoResult moved = engine::rename_file(path_, backup_path()); !moved) {
    engine::push_warning(kDamagedNotKept, why + "; " + moved.error);
    return false;
  }
  engine::push_warning(kDamagedKept, why + " -> " + backup_path().string());
  return true;
}

// Every outcome except Parsed leaves `records` at its defaults; last_load_ tells the caller which
// case it was. A damaged file that could not be moved aside is reported as Unreadable, because it
// still occupies the path.
Records RecordsFile::load_records() {
  // Leftovers of a save that was killed before its rename; only our own temporary names.
  engine::remove_stale_temp_files(path_.parent_path(), path_.filename().string());
  SettingsFile config;
  const engine::SettingsLoadResult result = config.load(path_, RECORDS_READ_LIMIT);
  Records records;
  switch (result.status) {
    case engine::SettingsLoadStatus::Parsed:
      records = records_from_config(config);
      last_load_ = StoredRecords::Loaded;
      break;
    case engine::SettingsLoadStatus::Missing:
      last_load_ = StoredRecords::Missing;
      break;
    case engine::SettingsLoadStatus::ReadError:
      engine::push_warning(kUnreadable, result.message);
      last_load_ = StoredRecords::Unreadable;
      break;
    case engine::SettingsLoadStatus::ParseError:
      last_load_ =
          keep_damaged_file(result.message) ? StoredRecords::Damaged : StoredRecords::Unreadable;
      break;
  }
  // The high-score page is never empty while a best score exists.
  if (records.score_records.empty() && records.high_score > 0) {
    // The combo of that run is not known from the best score, so it is entered as 0.
    records.score_records.push_back({records.high_score, 0});
  }
  records.previous_high_score = records.high_score;
  // Set on the default paths too, and after the run list is filled in, so that baseline_ equals
  // what the caller receives.
  baseline_ = records;
  return records;
}

// Reads the file afresh for each save, as another writer may have changed it since the load. An
// empty config with parsed false means the path is free to write; nullopt means the save must
// stop.
std::optional<RecordsFile::Stored> RecordsFile::read_for_update() {
  Stored stored;
  const engine::SettingsLoadResult result = stored.config.load(path_, RECORDS_READ_LIMIT);
  switch (result.status) {
    case engine::SettingsLoadStatus::Parsed:
      stored.parsed = true;
      return stored;
    case engine::SettingsLoadStatus::Missing:
      return stored;
    case engine::SettingsLoadStatus::ReadError:
      engine::push_warning(kUnreadable, result.message);
      return std::nullopt;
    case engine::SettingsLoadStatus::ParseError:
      if (!keep_damaged_file(result.message)) return std::nullopt;
      // Drops whatever a failed parse may have left behind, so that no half-read key gets into the
      // new file.
      stored.config.clear();
      return stored;
  }
  return std::nullopt;
}

bool RecordsFile::write(const SettingsFile& config, std::string_view failure_warning) {
  // A folder deleted while the game runs is made again.
  engine::IoResult saved = engine::make_folders(path_.parent_path());
  // Skipped when the folder could not be made, so saved.error still names the first failure.
  if (saved) saved = config.save(path_, write_options_);
  if (!saved) {
    // An empty warning text keeps the failure silent for callers that report it themselves.
    if (!failure_warning.empty()) engine::push_warning(failure_warning, saved.error);
    return false;
  }
  return true;
}

// Works on the copy `merged` and touches `records` and baseline_ only after the write has
// succeeded, so a failed save can be repeated with the same result. With no parsed file there is
// nothing to merge and memory is written as it stands.
bool RecordsFile::save_records(Records& records, bool dev_session) {
  const std::string_view failure = dev_session ? kPracticeSaveFailed : kSaveFailed;
  std::optional<Stored> stored = read_for_update();
  if (!stored) {
    engine::push_warning(failure, path_.string());
    return false;
  }
  Records merged = records;
  if (stored->parsed) {
    const Records on_disk = records_from_config(stored->config);
    merge_earned(merged, on_disk);
    // Needs the original `records` and baseline_ to spot a change. If baseline_ and memory both
    // say unmuted and the file says muted, muted is written; if memory was switched since the
    // baseline, memory wins.
    merge_settings(merged, records, baseline_, on_disk);
  }
  SettingsFile config;
  if (dev_session) {
    // Practice scores never reach the file; what is stored there stays.
    config = std::move(stored->config);
    // Setting keys on top of the stored config leaves `high_score` and `runs` as they were, or
    // absent if there was no file.
    set_progress_and_settings(config, merged);
  } else {
    config = records_to_config(merged);
  }
  if (!write(config, failure)) return false;

  // What was earned in total is what the process goes on with; its own settings stay.
  if (!dev_session) {
    // With 900 in memory and 1200 in the file, both hold 1200 from here on. A practice round skips
    // this, as its file keeps separate scores.
    records.high_score = merged.high_score;
    records.score_records = merged.score_records;
  }
  records.achievements.achievement_stats = merged.achievements.achievement_stats;
  records.achievements.achievement_levels = merged.achievements.achievement_levels;
  records.porcelain_welcome_seen = merged.porcelain_welcome_seen;
  // Must be `records`, not `merged`. Suppose another copy of the game turned haptics off while
  // they are on here: a baseline taken from `merged` would say off, memory would then look changed
  // by the player, and the next save would overwrite the other copy's choice.
  baseline_ = records;
  return true;
}

// Replaces the two theme keys with the values in memory, without merging, and keeps the file's
// other keys. baseline_ is left alone, so settings changed but not yet saved still count as
// changed for save_records.
bool RecordsFile::save_theme_history(const Records& records) {
  std::optional<Stored> stored = read_for_update();
  if (!stored) {
    engine::push_warning(kThemeSaveFailed, path_.string());
    return false;
  }
  stored->config.set_value("app", "recent_themes", themes_value(records));
  stored->config.set_value("app", "neon_theme_streak", records.neon_theme_streak);
  return write(stored->config, kThemeSaveFailed);
}

bool RecordsFile::mark_app_launched(Records& records) {
  // Set before the file is read, so the welcome counts as seen for the rest of this process even
  // if storing it fails.
  records.porcelain_welcome_seen = true;
  std::optional<Stored> stored = read_for_update();
  if (!stored) {
    engine::push_warning(kLaunchSaveFailed, path_.string());
    return false;
  }
  stored->config.set_value("app", "has_launched", true);
  stored->config.set_value("app", "porcelain_welcome_seen", records.porcelain_welcome_seen);
  stored->config.set_value("app", "recent_themes", themes_value(records));
  return write(stored->config, kLaunchSaveFailed);
}

// Does not go through merge_earned, which would raise the zeros back to the stored progress.
// `records` is const and stays as it was; baseline_ is not updated either.
bool RecordsFile::perform_progress_reset(const Records& records) {
  // The caller reports a failed reset with its dialog.
  std::optional<Stored> stored = read_for_update();
  if (!stored) return false;
  SettingsFile& config = stored->config;
  // A missing file, or a damaged one now kept as the backup, would leave a file of two
  // sections: the data choice, the launch mark and the developer switch come from memory.
  if (!stored->parsed) config = records_to_config(records);
  // In a parsed file these writes replace progress and leave the theme history, data choice and
  // developer switch as stored.
  config.set_value("records", "high_score", 0);
  config.set_value("records", "runs", SettingList{});
  config.set_value("records", "achievement_stats", stats_value(AchievementStats{}));
  config.set_value("records", "achievement_levels", SettingMap{});
  // Loading still applies the earlier `challenges` key, so it is emptied as well; otherwise old
  // progress could return from it.
  config.set_value("records", "challenges", SettingMap{});
  // Taken straight from memory with no comparison against baseline_, so here the running game's
  // settings win over the stored ones.
  config.set_value("settings", "muted", records.setting_muted);
  config.set_value("settings", "reduced_motion", records.setting_reduced_motion);
  config.set_value("settings", "haptics", records.setting_haptics);
  return write(config, {});
}

}  // namespace board
