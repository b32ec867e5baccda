// Counting one placement: the combo rule, the move's score, the round counters and the best
// score, all final before any clear or score animation has advanced.

#include <algorithm>
#include <cmath>

#include "board/score_rules.hpp"
#include "engine/render/label.hpp"
#include "game/game.hpp"

namespace game {

void Game::_register_placement(const std::vector<int>& placed_indices,
                               const board::ClearResult& clear_result) {
  // 1.
  const int placed = int(placed_indices.size());
  const int cleared = int(clear_result.indices.size());
  const int lines = clear_result.lines;
  // 2.
  scoring_.feedback_last_lines = lines;
  ++scoring_.feedback_serial;
  // 3 and 4. The combo rule and the score rule of the rules core.
  board::ComboState combo{scoring_.combo_level, scoring_.moves_without_clear};
  const bool board_clear = lines > 0 && model_.empty();
  const board::PlacementScore move =
      board::score_placement(combo, placed, cleared, lines, board_clear);
  scoring_.combo_level = combo.combo_level;
  scoring_.moves_without_clear = combo.moves_without_clear;
  // 5.
  if (move.combo_ended) {
    _debug_log("COMBO ENDE | vier Ablagen ohne Clear | vorher " +
               std::to_string(move.previous_combo) + " | Luecke " +
               std::to_string(scoring_.moves_without_clear) + " | Linien " + std::to_string(lines));
  }
  // 7. Points count in only when their flight lands.
  const double board_clear_delay = 0.0;
  if (score_display_ != nullptr) score_display_->add_waiting_points(move.gain);
  // 8.
  scoring_.score =
      int(std::min<long long>(board::SCORE_MAX, (long long)scoring_.score + move.gain));
  // 9. From here on `director_.moves` is this placement's number within the round.
  _director_note_move(lines);
  // 10. The board-clear reward needs the fifth placement; its bonus points do not.
  if (board_clear && director_.moves >= board::ALL_CLEAR_MIN_MOVES) {
    ++scoring_.qualified_board_clears;
    scoring_.last_reward_move = director_.moves;
    _change_look_after_board_clear();
  }
  // 11.
  scoring_.max_combo = std::max(scoring_.max_combo, scoring_.combo_level);
  scoring_.total_cleared_lines += lines;
  if (!round_.dev_session) saved_.high_score = std::max(saved_.high_score, scoring_.score);
  // 12.
  _update_hud();
  // 13.
  if (lines > 0 && !saved_.records.setting_reduced_motion) scoring_.score_heart_hit = 0.9;
  // 14. One flight of a point from each placed cell, then one for the rest of the gain.
  if (score_display_ != nullptr) {
    for (std::size_t k = 0; k < placed_indices.size(); ++k) {
      score_display_->show_points_gained(board::POINTS_PER_PLACED_CELL, 0, 0.0,
                                         _cell_center(placed_indices[k]), -1.0, double(k) * 0.032);
    }
    const int rest = move.gain - move.placement_points;
    if (rest > 0) score_display_->show_points_gained(rest, lines, board_clear_delay);
  }
}

void Game::_director_note_move(int lines) {
  ++director_.moves;
  // The dealer memory's move note belongs to the dealing pipeline; the director's own note
  // returns at once in a game.
  _reward_cleanup_note();
  dealing::note_director_outcome(director_, lines, model_.empty());
}

void Game::_update_hud() {
  if (score_display_ != nullptr) score_display_->update_hud();
  if (combo_label_ != nullptr) {
    // STAND-IN for the combo readout of the feedback work.
    combo_label_->set_text(
        scoring_.combo_level > 1 ? "Combo x" + std::to_string(scoring_.combo_level) : "");
  }
}

int Game::displayed_score() const {
  return score_display_ != nullptr ? int(std::llround(score_display_->displayed_score()))
                                   : scoring_.score;
}

void Game::_set_displayed_score(int value) {
  if (score_display_ != nullptr) score_display_->set_displayed_score(value);
}

void Game::_advance_score_counter(double delta) {
  if (score_display_ != nullptr) score_display_->advance_score_counter(delta);
}

}  // namespace game
