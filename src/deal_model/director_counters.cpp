/*
 * Folds one placement's outcome into the move counters.
 */
#include "deal_model/director_counters.hpp"

namespace dealing {

void note_director_outcome(DirectorCounters& counters, int lines, bool board_empty) {
  const bool cleared = lines > 0;
  // Moving average with weight 0.14: from 0.30 a clear gives 0.398, a miss 0.258.
  counters.clear_rate += ((cleared ? 1.0 : 0.0) - counters.clear_rate) * 0.14;
  counters.drought = cleared ? 0 : counters.drought + 1;
  if (cleared && board_empty) {
    counters.relief_pending = true;
    counters.all_clear_cooldown = counters.moves <= 24 ? 2 : DIRECTOR_ALL_CLEAR_COOLDOWN;
  }
}

}  // namespace dealing
