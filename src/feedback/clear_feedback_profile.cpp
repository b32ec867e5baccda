/*
 * Grades a clear by its line count into a tier that sets shock, reach and display time, while the
 * word follows a finer scale of its own; an emptied board overrides both tier and word.
 */
#include "feedback/clear_feedback_profile.hpp"

#include <algorithm>
#include <array>

namespace feedback {

namespace {

constexpr std::array<std::string_view, 6> WORDS{"Sauber!",         "Doppelt!",    "Dreifach!",
                                                "Kettenreaktion!", "Durchbruch!", "Sternsturm!"};
constexpr std::string_view BOARD_CLEAR_WORD = "Perfekt!";
// Tier 0 (no line) shows as briefly as tier 1.
constexpr std::array<float, 4> LIFE_BY_TIER{0.58f, 0.58f, 0.70f, 0.86f};

}  // namespace

bool is_feedback_milestone(int combo) {
  switch (combo) {
    case 3:
    case 5:
    case 10:
    case 20:
    case 30:
      return true;
    default:
      // Matches 50, 100 and 150, but not 40.
      return combo >= 50 && combo % 50 == 0;
  }
}

ClearFeedbackProfile clear_feedback_profile(int lines, int combo, bool board_clear) {
  ClearFeedbackProfile profile;
  profile.tier = std::clamp(lines, 0, 3);
  // Uses the unclamped count: five lines are tier 3 but take the fifth word. Zero lines share the
  // first word, six or more the last.
  profile.word = WORDS[static_cast<std::size_t>(std::clamp(lines - 1, 0, 5))];
  if (board_clear) {
    profile.word = BOARD_CLEAR_WORD;
    profile.tier = 3;
  }
  profile.milestone = is_feedback_milestone(combo);
  profile.shock = profile.tier == 1 ? 0.40f : profile.tier == 2 ? 0.72f : 1.0f;
  profile.global = profile.tier >= 2;
  profile.life = LIFE_BY_TIER[static_cast<std::size_t>(profile.tier)];
  return profile;
}

}  // namespace feedback
