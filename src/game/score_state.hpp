#pragma once
// Score and combo of the round, and what the feedback reads of the last placement. Changed by
// the placement count (game_score.cpp), reset at every round start.

#include "board/score_rules.hpp"

namespace game {

struct ScoreState {
  int score = 0;
  int combo_level = 0;
  int moves_without_clear = board::COMBO_WINDOW;
  int max_combo = 0;
  int total_cleared_lines = 0;
  int feedback_last_lines = 0;
  int feedback_serial = 0;
  int last_reward_move = -1;  // the placement number that last earned the board-clear reward
  int qualified_board_clears = 0;

  // The counters a round starts from; the feedback serial and the last line count run on.
  void start_round() {
    score = 0;
    combo_level = 0;
    moves_without_clear = board::COMBO_WINDOW;
    max_combo = 0;
    total_cleared_lines = 0;
    last_reward_move = -1;
    qualified_board_clears = 0;
  }
};

}  // namespace game
