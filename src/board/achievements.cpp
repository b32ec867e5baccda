/*
 * Turns the facts of each placement into lifetime statistics, and the statistics into levels by
 * the targets in ACHIEVEMENTS. Both live in the caller's AchievementProgress. While playing,
 * advance_achievements updates the statistics and then calls reconcile_achievements, which raises
 * the levels they now meet. At loading, load_achievements clears both, fills them from the records
 * file and ends in the same reconcile step, so levels and statistics agree by one rule on either
 * path.
 */
#include "board/achievements.hpp"

#include <algorithm>
#include <string>

#include "engine/os/settings_file.hpp"

namespace board {
namespace {

std::int64_t clamp_stat(std::int64_t v) {
  return std::clamp<std::int64_t>(v, 0, ACHIEVEMENT_STAT_MAX);
}

// A missing key and a value that holds no flag both count as false.
bool is_true(const engine::SettingMap& map, std::string_view key) {
  auto it = map.find(key);
  return it != map.end() && it->second.flag() != nullptr && *it->second.flag();
}

// Keeps the higher of the stored and the given level, so the order of grants does not matter. An
// empty entry counts as 0.
void grant_level(AchievementLevels& levels, int category, int level) {
  levels[category] = std::max(levels[category].value_or(0), level);
}

}  // namespace

// The case numbers must follow the order of ACHIEVEMENTS, since callers pass an index into that
// table.
std::int64_t AchievementStats::value(int category) const {
  switch (category) {
    case 0:
      return combo_best;
    case 1:
      return lines_total;
    case 2:
      return score_best;
    case 3:
      return multi_total;
    case 4:
      return boards_total;
    default:
      return 0;
  }
}

// The pointer leads into this object. load_achievements dereferences it unchecked, so every metric
// named in ACHIEVEMENTS needs its line here.
std::int64_t* AchievementStats::field(std::string_view metric) {
  if (metric == "combo_best") return &combo_best;
  if (metric == "lines_total") return &lines_total;
  if (metric == "score_best") return &score_best;
  if (metric == "multi_total") return &multi_total;
  if (metric == "boards_total") return &boards_total;
  return nullptr;
}

int achievement_level(const AchievementLevels& levels, int category) {
  if (category < 0 || category >= ACHIEVEMENT_CATEGORY_COUNT) return 0;
  return std::clamp(levels[category].value_or(0), 0, ACHIEVEMENT_MAX_LEVEL);
}

std::int64_t achievement_value(const AchievementStats& stats, int category) {
  return stats.value(category);
}

// Targets ascend within a category, so the count of targets met is the level: a combo of 40 meets
// 10, 20 and 35 and gives 3.
int level_for_value(int category, std::int64_t value) {
  if (category < 0 || category >= ACHIEVEMENT_CATEGORY_COUNT) return 0;
  const auto& targets = ACHIEVEMENTS[category].targets;
  return static_cast<int>(
      std::count_if(targets.begin(), targets.end(), [&](std::int64_t t) { return t <= value; }));
}

std::vector<AchievementUnlock> reconcile_achievements(AchievementProgress& progress) {
  std::vector<AchievementUnlock> unlocks;
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    const int before = achievement_level(progress.achievement_levels, c);
    // `level` is also the index of the next target, so the bound must be tested before
    // targets[level] is read. From level 1 with a combo_best of 36, the targets 20 and 35 are met
    // and 50 is not: level 3, count 2.
    int level = before;
    const std::int64_t value = progress.achievement_stats.value(c);
    while (level < ACHIEVEMENT_MAX_LEVEL && value >= ACHIEVEMENTS[c].targets[level]) ++level;
    progress.achievement_levels[c] = level;
    if (level > before) unlocks.push_back({c, level, level - before});
  }
  return unlocks;
}

AchievementAdvance advance_achievements(AchievementProgress& progress,
                                        const PlacementFacts& facts) {
  AchievementAdvance result;
  if (facts.dev_session || facts.game_over || !facts.in_play ||
      progress.achievement_last_serial == facts.feedback_serial) {
    return result;
  }
  // Stored before the statistics are compared, so a placement that changes nothing is used up too
  // and a repeat of its serial is skipped.
  progress.achievement_last_serial = facts.feedback_serial;
  const AchievementStats& old = progress.achievement_stats;
  AchievementStats next = old;
  next.combo_best = clamp_stat(std::max<std::int64_t>(old.combo_best, facts.max_combo));
  // The sum is made in 64 bits and then capped, so it cannot overflow. A negative line count adds
  // nothing.
  next.lines_total = clamp_stat(old.lines_total + std::max(facts.lines, 0));
  next.score_best = clamp_stat(std::max<std::int64_t>(old.score_best, facts.score));
  // Counts placements, not lines: clearing three lines at once adds 3 to lines_total but 1 here.
  if (facts.lines >= 2) next.multi_total = clamp_stat(old.multi_total + 1);
  if (facts.lines > 0 && facts.board_empty) next.boards_total = clamp_stat(old.boards_total + 1);
  // `old` refers to the live statistics, so this comparison must come before they are overwritten.
  if (next == old) return result;
  progress.achievement_stats = next;
  result.changed = true;
  result.unlocks = reconcile_achievements(progress);
  return result;
}

void load_achievements(AchievementProgress& progress, const engine::SettingsFile& config) {
  progress.achievement_levels = {};
  progress.achievement_stats = {};
  const engine::SettingValue* stored = config.find_value("records", "achievement_stats");
  const engine::SettingMap* stats = stored != nullptr ? stored->map() : nullptr;
  // An empty map is treated like a missing one, so the earlier challenges are still looked at.
  if (stats != nullptr && !stats->empty()) {
    for (const AchievementCategory& category : ACHIEVEMENTS) {
      auto it = stats->find(category.metric);
      std::int64_t value = 0;
      if (it != stats->end() && it->second.integer() != nullptr)
        value = clamp_stat(*it->second.integer());
      *progress.achievement_stats.field(category.metric) = value;
    }
  } else if (const engine::SettingValue* old = config.find_value("records", "challenges");
             old != nullptr && old->map() != nullptr) {
    // One-time challenges of earlier versions; the granted level 1 stays although the values
    // lie below the first targets, because levels are never lowered.
    const engine::SettingMap& challenges = *old->map();
    if (is_true(challenges, "1")) {
      progress.achievement_stats.combo_best = 8;
      grant_level(progress.achievement_levels, 0, 1);
    }
    if (is_true(challenges, "0")) {
      progress.achievement_stats.lines_total = 12;
      grant_level(progress.achievement_levels, 1, 1);
    }
    if (is_true(challenges, "2")) {
      progress.achievement_stats.boards_total = 1;
      grant_level(progress.achievement_levels, 4, 1);
    }
  }
  if (const engine::SettingValue* levels = config.find_value("records", "achievement_levels");
      levels != nullptr && levels->map() != nullptr) {
    for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
      auto it = levels->map()->find(std::to_string(c));
      if (it == levels->map()->end() || it->second.integer() == nullptr) continue;
      // Clamped in 64 bits before the cast, so a huge stored number becomes level 8 instead of
      // being cut to some other int.
      const int level = static_cast<int>(
          std::clamp<std::int64_t>(*it->second.integer(), 0, ACHIEVEMENT_MAX_LEVEL));
      // Taking the maximum keeps a level granted from a challenge above even if a lower one is
      // stored here.
      grant_level(progress.achievement_levels, c, level);
    }
  }
  // Lifts levels that lag behind the loaded statistics; the returned unlocks are dropped.
  reconcile_achievements(progress);
}

}  // namespace board
