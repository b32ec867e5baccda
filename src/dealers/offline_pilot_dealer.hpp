#pragma once
// A dealer that takes its trios from the table of observed trays instead of planning them: it
// draws trays weighted by how close each observed board is to this one and deals the first
// that the bounded solver can place. After eight failed draws the inherited loop deals, so it
// never fails where that loop would not. The game never deals with it.

#include "dealers/previous_rhythm_dealer.hpp"

namespace dealers {

class OfflinePilotDealer : public PreviousRhythmDealer {
 public:
  static constexpr int CANDIDATE_LIMIT = 8;

  DealResult generate(BoardMask mask, int moves, int combo) override;
  // 0: no free 3x3 placement; 1: free ones that all overlap; 2: two disjoint free ones.
  int square_space(BoardMask mask) const;
  // Some row or column has exactly one empty cell.
  bool one_hole_line(BoardMask mask) const;
};

}  // namespace dealers
