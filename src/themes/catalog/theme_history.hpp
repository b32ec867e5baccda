#pragma once
// The look history that outlives a launch: the looks shown, most recent first, and how many
// automatic picks in a row were Neon.

#include <vector>

namespace themes {

inline constexpr int RECENT_THEMES_MAX = 8;
inline constexpr int NEON_THEME_STREAK_MAX = 2;

struct ThemeHistory {
  std::vector<int> recent_theme_choices;  // no id twice, at most 8
  int neon_theme_streak = 0;              // 0 to 2
  bool operator==(const ThemeHistory&) const = default;
};

// Moves the id to the front, without a duplicate, and cuts the list to 8.
void push_recent_theme(std::vector<int>& recent, int look_id);

// Where the history is saved: load-modify-save of its two keys in the records file.
class ThemeHistoryStore {
 public:
  virtual ~ThemeHistoryStore() = default;
  // False when the save failed; the store has reported it, and play goes on.
  virtual bool save_theme_history(const ThemeHistory& history) = 0;
};

}  // namespace themes
