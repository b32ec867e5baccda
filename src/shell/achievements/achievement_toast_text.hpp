#pragma once
// What the achievement toast says about the levels one placement reached: a title counting every
// level gained, and the name line of the one category it names.

#include <string>
#include <vector>

#include "board/achievements.hpp"

namespace shell {

struct AchievementToastText {
  std::string title;  // in the interface language
  std::string name;   // the category's name, " · " and its new target ("×" for the combo)
  int category = -1;  // the category named
};

// `unlocked` in category order, not empty. A board clear is the headline when one rose, else a
// new combo, else the lowest category.
AchievementToastText achievement_toast_text(const std::vector<board::AchievementUnlock>& unlocked);

}  // namespace shell
