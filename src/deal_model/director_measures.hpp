#pragma once
// The difficulty the director reads off a round: the move count adds a small steady amount,
// the combo a larger one that grows faster than the combo itself. The raw measures have no
// upper bound; the two heats scale them into 0 to 1. Negative inputs count as 0.

namespace dealing {

struct DirectorCounters;

// The per-move and combo constants are the catalog's director tuning.
inline constexpr double DIRECTOR_HEAT_DIVISOR = 4.0;

double director_move_difficulty(int director_moves);
double director_combo_difficulty(int combo_level);
double director_challenge_raw(int director_moves, int combo_level);
double director_combo_heat(int combo_level);
double director_challenge_heat(int director_moves, int combo_level);

// The five measures of the live counters, as the director reads them before a deal.
struct DirectorMeasures {
  double move_difficulty = 0.0;
  double combo_difficulty = 0.0;
  double challenge_raw = 0.0;
  double combo_heat = 0.0;
  double challenge_heat = 0.0;
};
DirectorMeasures director_measures(const DirectorCounters& counters, int combo_level);

}  // namespace dealing
