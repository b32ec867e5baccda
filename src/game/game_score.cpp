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
  feedback_last_lines_ = lines;
  ++feedback_serial_;
  // 3 and 4. The combo rule and the score rule of the rules core.
  board::ComboState combo{combo_level_, moves_without_clear_};
  const bool board_clear = lines > 0 && model_.empty();
  const board::PlacementScore move =
      board::score_placement(combo, placed, cleared, lines, board_clear);
  combo_level_ = combo.combo_level;
  moves_without_clear_ = combo.moves_without_clear;
  // 5.
  if (move.combo_ended) {
    _debug_log("COMBO ENDE | vier Ablagen ohne Clear | vorher " +
               std::to_string(move.previous_combo) + " | Luecke " +
               std::to_string(moves_without_clear_) + " | Linien " + std::to_string(lines));
  }
  // 7. Points count in only when their flight lands.
  const double board_clear_delay = 0.0;
  if (score_display_ != nullptr) score_display_->add_waiting_points(move.gain);
  // 8.
  score_ = int(std::min<long long>(board::SCORE_MAX, (long long)score_ + move.gain));
  // 9. From here on `director_moves_` is this placement's number within the round.
  _director_note_move(lines);
  // 10. The board-clear reward needs the fifth placement; its bonus points do not.
  if (board_clear && director_moves_ >= board::ALL_CLEAR_MIN_MOVES) {
    ++qualified_board_clears_;
    last_reward_move_ = director_moves_;
    _change_look_after_board_clear();
  }
  // 11.
  max_combo_ = std::max(max_combo_, combo_level_);
  total_cleared_lines_ += lines;
  if (!dev_session_) high_score_ = std::max(high_score_, score_);
  // 12.
  _update_hud();
  // 13.
  if (lines > 0 && !records_.setting_reduced_motion) score_heart_hit_ = 0.9;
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
  ++director_moves_;
  // The dealer memory's move note belongs to the dealing pipeline; the director's own note
  // returns at once in a game.
  _reward_cleanup_note();
  const bool cleared = lines > 0;
  director_clear_rate_ += ((cleared ? 1.0 : 0.0) - director_clear_rate_) * 0.14;
  director_drought_ = cleared ? 0 : director_drought_ + 1;
  if (cleared && model_.empty()) {
    director_relief_pending_ = true;
    director_all_clear_cooldown_ = director_moves_ <= 24 ? 2 : DIRECTOR_ALL_CLEAR_COOLDOWN;
  }
}

void Game::_update_hud() {
  if (score_display_ != nullptr) score_display_->update_hud();
  if (combo_label_ != nullptr) {
    // STAND-IN for the combo readout of the feedback work.
    combo_label_->set_text(combo_level_ > 1 ? "Combo x" + std::to_string(combo_level_) : "");
  }
}

int Game::displayed_score() const {
  return score_display_ != nullptr ? int(std::llround(score_display_->displayed_score())) : score_;
}

void Game::_set_displayed_score(int value) {
  if (score_display_ != nullptr) score_display_->set_displayed_score(value);
}

void Game::_advance_score_counter(double delta) {
  if (score_display_ != nullptr) score_display_->advance_score_counter(delta);
}

}  // namespace game
