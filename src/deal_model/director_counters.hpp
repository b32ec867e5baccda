#pragma once
// The director's move counters. The game keeps them current after every placement and resets
// them at every round start; only the director reads them, and no path of the game selects the
// director, so in play they change nothing that is dealt.

namespace dealing {

inline constexpr int DIRECTOR_ALL_CLEAR_COOLDOWN = 6;

struct DirectorCounters {
  int moves = 0;  // `director_moves`: placements so far in the round
  double clear_rate = 0.30;
  int drought = 0;
  bool relief_pending = false;
  int all_clear_cooldown = 0;
};

// The counters' share of a placement's move note, after `moves` was raised for it: the clear
// rate, the drought and, for a clear that emptied the board, the relief and its cooldown.
void note_director_outcome(DirectorCounters& counters, int lines, bool board_empty);

}  // namespace dealing
