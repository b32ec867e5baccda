// Counting one placement: the combo rule, the move's score, the round counters and the best
// score, all final before any clear or score animation has advanced.

#include <algorithm>
#include <cmath>

#include "board/score_rules.hpp"
#include "game/game.hpp"
#include "themes/catalog/board_clear_reward.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game {

namespace {
// When the combo readout reveals the new level after a clear: the plain looks, a rewarded board
// clear, and the toybox look, whose stage times its own reveal.
constexpr double kClearNumberDelay = 0.31;
constexpr double kBoardClearNumberDelay = 0.46;
constexpr double kToyboxComboReveal = 0.59;
}  // namespace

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
    components_.rewards.get().break_streak();
    _debug_log("COMBO ENDE | vier Ablagen ohne Clear | vorher " +
               std::to_string(move.previous_combo) + " | Luecke " +
               std::to_string(scoring_.moves_without_clear) + " | Linien " + std::to_string(lines));
  }
  // 7. Points count in only when their flight lands. A board clear in the pencil look waits for
  // the eraser's transition before its bonus flies.
  play::StageLayers& stage = components_.stage.get();
  const bool pencil_clear = board_look_index_ == themes::PENCIL_THEME &&
                            !saved_.records.setting_reduced_motion &&
                            themes::qualifies_board_clear(lines, model_.empty(), director_.moves + 1,
                                                          stage.forces_board_clear_reward());
  const double board_clear_delay = pencil_clear ? themes::PENCIL_BOARD_CLEAR_TRANSITION : 0.0;
  if (score_display_ != nullptr) score_display_->add_waiting_points(move.gain);
  // 8.
  scoring_.score =
      int(std::min<long long>(board::SCORE_MAX, (long long)scoring_.score + move.gain));
  // 9. From here on `director_.moves` is this placement's number within the round.
  _director_note_move(lines);
  // 10. The board-clear reward needs the fifth placement (or the developer's forced clear); its
  // bonus points do not. The looks celebrate it and switch the look as it happens.
  const bool rewarded = themes::qualifies_board_clear(lines, board_clear, director_.moves,
                                                      stage.forces_board_clear_reward());
  if (rewarded) {
    ++scoring_.qualified_board_clears;
    scoring_.last_reward_move = director_.moves;
    const play::BoardCleared clear{move.previous_combo, scoring_.combo_level, director_.moves,
                                   board_look_index_};
    components_.notify([&clear](play::GameEvents& follower) { follower.board_cleared(clear); });
  }
  // 11.
  scoring_.max_combo = std::max(scoring_.max_combo, scoring_.combo_level);
  scoring_.total_cleared_lines += lines;
  if (!round_.dev_session) saved_.high_score = std::max(saved_.high_score, scoring_.score);
  components_.director.get().rhythm_after_move(move.previous_combo);
  // Counted: rewards, achievements and the solution reward follow before the display.
  const play::PlacementScored scored{
      placed_indices, clear_result, move.gain,       move.previous_combo, scoring_.combo_level,
      board_clear,    rewarded,     director_.moves, model_.mask()};
  components_.notify([&scored](play::GameEvents& follower) { follower.placement_scored(scored); });
  // 12.
  _update_hud();
  // 13.
  play::ComboFeedback& words = components_.combo_feedback.get();
  double bonus_delay = -1.0;
  if (lines > 0) {
    if (!saved_.records.setting_reduced_motion && score_display_ != nullptr) {
      score_display_->score_heart_hit = 0.9;
    }
    const double reveal = rewarded             ? board_clear_delay + kBoardClearNumberDelay
                          : board_look_.toybox ? kToyboxComboReveal
                                               : kClearNumberDelay;
    words.stage_combo_counter(move.previous_combo, reveal);
    if (!rewarded) bonus_delay = words.show_combo_popup(move.previous_combo, clear_result);
  } else if (scoring_.combo_level == 0) {
    words.cancel_staged_combo();
  }
  // 14. One flight of a point from each placed cell, then one for the rest of the gain.
  if (score_display_ != nullptr) {
    for (std::size_t k = 0; k < placed_indices.size(); ++k) {
      score_display_->show_points_gained(board::POINTS_PER_PLACED_CELL, 0, 0.0,
                                         _cell_center(placed_indices[k]), -1.0, double(k) * 0.032);
    }
    const int rest = move.gain - move.placement_points;
    if (rest > 0) {
      score_display_->show_points_gained(rest, lines, board_clear_delay, {}, bonus_delay);
    }
  }
  // 15.
  _advance_achievements(lines);
  words.flush_solution_feedback();
}

void Game::_director_note_move(int lines) {
  ++director_.moves;
  // The dealer memory's move note belongs to the dealing pipeline.
  components_.director.get().reward_cleanup_note(lines);
  dealing::note_director_outcome(director_, lines, model_.empty());
}

void Game::_update_hud() {
  if (score_display_ != nullptr) score_display_->update_hud();
  // The look restyles the display, the readout follows the combo, and the combo lights learn
  // every new combo level through this refresh.
  _restyle_hud();
  components_.combo_feedback.get().hud_updated();
  components_.combo_energy.get().sync_combo_lights();
}

void Game::_restyle_hud() {
  components_.hud.get().restyle(play_link_.hud_nodes());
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
