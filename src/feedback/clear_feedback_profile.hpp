#pragma once
// How strong a clear is and which praise word it earns; the feedback effects read this record
// instead of deciding from the line count themselves.

#include <string_view>

namespace feedback {

// `ClearFeedbackProfile`.
struct ClearFeedbackProfile {
  int tier = 0;            // lines clamped to 0..3; a board clear is 3
  std::string_view word;   // interface-text key, translated when shown
  bool milestone = false;  // the combo level reached a feedback milestone
  float shock = 1.0f;      // factor on the placement impact's ring-shock energy
  bool global = false;     // strong enough for board-wide effects
  float life = 0.58f;      // seconds the feedback word stays
};

// Combo 3, 5, 10, 20, 30, 50 and every multiple of 50 after that. Not the celebration's
// milestones, which follow their own ladder.
bool is_feedback_milestone(int combo);

// `_clear_feedback_profile`. The combo only decides `milestone`.
ClearFeedbackProfile clear_feedback_profile(int lines, int combo, bool board_clear = false);

}  // namespace feedback
