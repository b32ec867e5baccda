#pragma once
// Five achievement categories of eight levels each, measured on lifetime statistics. Levels only
// rise while playing; the progress reset is the one way down.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class SettingsFile;
}

namespace board {

struct AchievementCategory {
  std::string_view name;                // interface text key, translated when shown
  std::string_view metric;              // key in achievement_stats
  std::string_view scope;               // interface text key for the level page
  std::array<std::int64_t, 8> targets;  // level k is reached at targets[k - 1]
};

inline constexpr int ACHIEVEMENT_CATEGORY_COUNT = 5;
inline constexpr int ACHIEVEMENT_MAX_LEVEL = 8;
inline constexpr std::int64_t ACHIEVEMENT_STAT_MAX = 2147483647;

inline constexpr std::array<AchievementCategory, ACHIEVEMENT_CATEGORY_COUNT> ACHIEVEMENTS = {{
    {"Combomeister",
     "combo_best",
     "Beste Combo in einer Runde",
     {10, 20, 35, 50, 75, 100, 150, 200}},
    {"Linienräumer",
     "lines_total",
     "Linien insgesamt",
     {50, 150, 350, 750, 1500, 3000, 6000, 12000}},
    {"Punktejäger",
     "score_best",
     "Beste Punktzahl einer Runde",
     {2500, 7500, 15000, 30000, 60000, 100000, 175000, 300000}},
    {"Mehrfach-Clears",
     "multi_total",
     "Züge mit mindestens zwei Linien insgesamt",
     {10, 30, 75, 150, 300, 600, 1200, 2400}},
    {"Board Clears",
     "boards_total",
     "Vollständig geleerte Bretter insgesamt",
     {5, 15, 35, 75, 150, 300, 600, 1000}},
}};

// The lifetime statistics, in category order.
struct AchievementStats {
  std::int64_t combo_best = 0;
  std::int64_t lines_total = 0;
  std::int64_t score_best = 0;
  std::int64_t multi_total = 0;
  std::int64_t boards_total = 0;

  bool operator==(const AchievementStats&) const = default;
  // The statistic a category measures; 0 outside 0 to 4.
  std::int64_t value(int category) const;
  std::int64_t* field(std::string_view metric);
};

// Levels by category; an empty entry is a missing key (level 0).
using AchievementLevels = std::array<std::optional<int>, ACHIEVEMENT_CATEGORY_COUNT>;

struct AchievementUnlock {
  int category = 0;
  int level = 0;  // the new level
  int count = 0;  // levels gained, at least 1
  bool operator==(const AchievementUnlock&) const = default;
};

struct AchievementProgress {
  AchievementStats achievement_stats;
  AchievementLevels achievement_levels;
  int achievement_last_serial = -1;  // the placement serial last counted
  bool operator==(const AchievementProgress&) const = default;
};

// The stored level clamped to 0 to 8; 0 when missing or the category is outside the table.
int achievement_level(const AchievementLevels& levels, int category);
std::int64_t achievement_value(const AchievementStats& stats, int category);
// How many targets of the category the value meets.
int level_for_value(int category, std::int64_t value);

// Raises each level while its statistic meets the next target, writing every level (also when
// unchanged); never lowers one. Returns the categories that rose, in category order.
std::vector<AchievementUnlock> reconcile_achievements(AchievementProgress& progress);

// What the play road knows after counting one placement.
struct PlacementFacts {
  bool dev_session = false;
  bool game_over = false;
  bool in_play = true;  // shell mode "play"
  int feedback_serial = 0;
  int max_combo = 0;  // the round's highest combo level
  int score = 0;
  int lines = 0;
  bool board_empty = false;  // after the clear
};

struct AchievementAdvance {
  bool changed = false;                    // statistics changed: queue the delayed save
  std::vector<AchievementUnlock> unlocks;  // for the toast
};

AchievementAdvance advance_achievements(AchievementProgress& progress, const PlacementFacts& facts);

// Reads the statistics, the earlier one-time challenges and the levels from an opened records
// file, then reconciles silently.
void load_achievements(AchievementProgress& progress, const engine::SettingsFile& config);

}  // namespace board
