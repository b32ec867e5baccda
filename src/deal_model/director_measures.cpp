/*
 * Turns the move count and combo level into difficulty numbers: two separate terms, their sum, and
 * the heats scaled from them.
 */
#include "deal_model/director_measures.hpp"

#include <algorithm>
#include <cmath>

#include "board/shape_catalog.hpp"
#include "deal_model/director_counters.hpp"

namespace dealing {

using board::COMBO_DIFFICULTY_EXPONENT;
using board::COMBO_DIFFICULTY_WEIGHT;
using board::MOVE_DIFFICULTY_PER_MOVE;

double director_move_difficulty(int director_moves) {
  return std::max(director_moves, 0) * MOVE_DIFFICULTY_PER_MOVE;
}

double director_combo_difficulty(int combo_level) {
  // Levels 0 and 1 both give 0. The floor also keeps a negative base from pow, which returns NaN
  // for one with a fractional exponent.
  const double above_first = std::max(combo_level - 1, 0);
  return std::pow(above_first, COMBO_DIFFICULTY_EXPONENT) * COMBO_DIFFICULTY_WEIGHT;
}

double director_challenge_raw(int director_moves, int combo_level) {
  return director_move_difficulty(director_moves) + director_combo_difficulty(combo_level);
}

// Only the scaled output is clamped, never a term before the sum.
double director_combo_heat(int combo_level) {
  return std::clamp(director_combo_difficulty(combo_level) / DIRECTOR_HEAT_DIVISOR, 0.0, 1.0);
}

double director_challenge_heat(int director_moves, int combo_level) {
  // A raw sum of 2 gives 0.5; from 4 up the heat stays at 1.
  return std::clamp(director_challenge_raw(director_moves, combo_level) / DIRECTOR_HEAT_DIVISOR,
                    0.0, 1.0);
}

DirectorMeasures director_measures(const DirectorCounters& counters, int combo_level) {
  // Values are matched by position, so the order must follow the fields of DirectorMeasures.
  return {director_move_difficulty(counters.moves), director_combo_difficulty(combo_level),
          director_challenge_raw(counters.moves, combo_level), director_combo_heat(combo_level),
          director_challenge_heat(counters.moves, combo_level)};
}

}  // namespace dealing
