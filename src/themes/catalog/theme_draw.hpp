#pragma once
// The automatic look draw: fixed weights, a walk over the look ids in ascending order, and at
// most two Neon picks in a row (also across launches, through the stored streak).

#include <array>

#include "engine/os/rng.hpp"
#include "themes/catalog/theme_history.hpp"

namespace themes {

// The draw's weight of a look; the score is ignored. Neon weighs 2, the default look and Zudev
// 0, every other look 1.
double _theme_choice_weight(int index, int points = 0);

// The look that owns `ticket` in [0, total]: each look owns the interval ending at the running
// sum of the weights up to it. Neon is left out when `neon_excluded`.
int select_theme_for_ticket(double ticket, bool neon_excluded);
// Total weight of the drawable looks (16, or 14 without Neon).
double theme_weight_total(bool neon_excluded);

// Three fixed groups of look ids. The draw does not use them.
inline constexpr std::array<int, 6> EVERYDAY_THEMES{-1, 0, 1, 2, 12, 13};
inline constexpr std::array<int, 3> ACCENT_THEMES{3, 9, 10};
inline constexpr std::array<int, 6> SPECIAL_THEMES{4, 5, 6, 7, 8, 11};
// 2 for a special id, 1 for an accent id, else 0.
int _theme_group(int index);
// The share of the total draw weight that falls to each group, by group number.
std::array<double, 3> _theme_rarity_shares();

// State the session keeps for the whole process: the history and the session look.
struct ThemeSessionState {
  ThemeHistory history;
  int session_look = -1;
  bool session_theme_initialized = false;
};

class ThemeDraw {
 public:
  ThemeDraw(ThemeSessionState& session, engine::Rng& theme_rng, ThemeHistoryStore* store)
      : session_(session), theme_rng_(theme_rng), store_(store) {}

  // The weighted draw; `current` is ignored, so the draw may return the look showing.
  int _draw_next_theme(int current);
  // The next draw's result without moving the generator or recording anything.
  int peek_next_theme(int current);
  // Records an automatic pick: streak, session look, history, and an immediate save.
  void _record_automatic_theme(int selected);
  // Draws, records and returns the pick (the board-clear reward).
  int _next_random_theme(int current);

  // A counted look change (board-clear reward, developer pick): history and session look now,
  // the save at the end of the frame.
  void _note_theme_change(int board_look_index);
  bool theme_history_save_pending() const { return save_pending_; }
  // End of the frame: runs a pending save.
  void flush_pending_save();

  bool _save_theme_history();

  const ThemeSessionState& session() const { return session_; }
  ThemeSessionState& session() { return session_; }

 private:
  ThemeSessionState& session_;
  engine::Rng& theme_rng_;
  ThemeHistoryStore* store_;
  bool save_pending_ = false;
};

}  // namespace themes
