/*
 * Builds the toast's two lines: one pass over the unlocks sums every level gained for the title
 * and picks the single category that the name line reports.
 */
#include "shell/achievements/achievement_toast_text.hpp"

#include <algorithm>
#include <string>

#include "shell/text/interface_language.hpp"

namespace shell {

AchievementToastText achievement_toast_text(const std::vector<board::AchievementUnlock>& unlocked) {
  AchievementToastText text;
  if (unlocked.empty()) return text;
  int total = 0;
  const board::AchievementUnlock* chosen = &unlocked.front();
  for (const board::AchievementUnlock& unlock : unlocked) {
    total += unlock.count;
    // A later match overwrites an earlier one, so category order decides: unlocks for 0, 2 and 4
    // choose 4, unlocks for 0 and 2 choose 0, and unlocks for 1 and 2 keep the first entry.
    if (unlock.category == 0 || unlock.category == 4) chosen = &unlock;
  }
  text.title = total == 1 ? ui_text("Erfolg freigeschaltet")
                          : ui_text_filled("%d Erfolge freigeschaltet", total);
  // An unknown category still gets the counting title; the name stays empty and the category -1.
  if (chosen->category < 0 || chosen->category >= board::ACHIEVEMENT_CATEGORY_COUNT) return text;
  const board::AchievementCategory& category = board::ACHIEVEMENTS[chosen->category];
  // Targets are indexed from level 1, so the clamp keeps the index inside the table: level 0 reads
  // the first target.
  const int level = std::clamp(chosen->level, 1, board::ACHIEVEMENT_MAX_LEVEL);
  text.category = chosen->category;
  text.name = ui_text(category.name) + " · " + std::to_string(category.targets[level - 1]);
  if (chosen->category == 0) text.name += "×";
  return text;
}

}  // namespace shell
