#pragma once
// An earlier tuning of the rhythm dealer, kept for comparison in tests and the benchmark; the
// game never deals with it. It paces the round a little fuller, opens simpler assist windows
// without a clean-up priority, searches clean-ups and unlocks the older way and chooses in a
// shorter order: no visible clean-ups, no easy opening, no stacking or after-clear narrowing.

#include <optional>
#include <vector>

#include "dealers/rhythm_dealer.hpp"

namespace dealers {

class PreviousRhythmDealer : public RhythmDealer {
 public:
  DealIntent pacing(int moves, int combo) override;
  DealIntent _assist_intent(DealIntent info, int moves, bool beginning) override;
  DealIntent _fine_intent(DealIntent info, int moves) override;
  std::optional<CleanupRoute> _strong_cleanup_route(BoardMask mask) override;
  std::optional<RawTrio> unlock_plan(BoardMask mask) override;
  std::size_t choose_profiled(std::vector<TrioPlan>& candidates) override;

  // Room for the square or a bar that fits nowhere: a closing start, then the target or a
  // second closing placement and the target.
  std::optional<RawTrio> _previous_unlock_plan(BoardMask mask);
};

}  // namespace dealers
