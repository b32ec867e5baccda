/*
 * Scores one placement and advances the combo. score_placement saves the old level, applies the
 * combo rule to the caller's ComboState, and then prices a clear with the new level. This order
 * must hold, because the saved level is what reveals that a combo has just ended.
 */
#include "board/score_rules.hpp"

#include <algorithm>
#include <cmath>

namespace board {

double ScoreRules::combo_multiplier(int combo) {
  // Clamping makes combo 0 and 1 both give 1.0 and keeps a negative base, which would yield NaN
  // with a fractional exponent, out of pow.
  return 1.0 + std::pow(static_cast<double>(std::max(0, combo - 1)), COMBO_SCORE_EXPONENT) *
                   COMBO_MULTIPLIER_STEP;
}

int ScoreRules::calculate(int placed, int cleared, int lines, int combo, bool board_clear) {
  int value = placed * POINTS_PER_PLACED_CELL;
  if (lines <= 0) return value;
  // Two lines with 15 distinct cells give 150 + 55 = 205; at combo 2 the factor 1.65 makes that
  // 338 after rounding.
  const double base = static_cast<double>(cleared) * POINTS_PER_CLEARED_CELL +
                      static_cast<double>(EXTRA_LINE_BONUS) * (lines - 1) * (lines - 1);
  value += static_cast<int>(std::round(base * combo_multiplier(combo)));
  if (board_clear) value += ALL_CLEAR_BONUS;
  return value;
}

void ComboState::register_lines(int lines) {
  if (lines > 0) {
    combo_level = (combo_level == 0 || moves_without_clear >= COMBO_WINDOW) ? 1 : combo_level + 1;
    moves_without_clear = 0;
    return;
  }
  ++moves_without_clear;
  if (moves_without_clear >= COMBO_WINDOW) combo_level = 0;
}

PlacementScore score_placement(ComboState& combo, int placed, int cleared, int lines,
                               bool board_clear) {
  PlacementScore score;
  score.previous_combo = combo.combo_level;
  score.placement_points = placed * POINTS_PER_PLACED_CELL;
  score.gain = score.placement_points;
  combo.register_lines(lines);
  if (lines > 0) {
    score.gain = ScoreRules::calculate(placed, cleared, lines, combo.combo_level, board_clear);
  }
  score.combo_ended = score.previous_combo > 0 && combo.combo_level == 0;
  return score;
}

}  // namespace board
