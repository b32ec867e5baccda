#pragma once
// An earlier tuning of the rhythm dealer, kept for comparison in tests and the benchmark; the
// game never deals with it. It paces the round a little fuller, opens simpler assist windows
// without a clean-up priority, searches clean-ups and unlocks the older way and chooses in a
// shorter order: no visible clean-ups, no easy opening, no stacking or after-clear narrowing.

#include <optional>
#include <vector>

#include "dealers/rhythm_dealer.hpp"

namespace dealers {

// Fuller stretches and a steeper opening than the rhythm dealer's; the rest of the pacing is
// the same.
inline constexpr RhythmPacingTuning PREVIOUS_RHYTHM_PACING{
    .relief_deals = 2,
    .relief_goal_min_occupied = 42,
    .relief_goal_max_occupied = 64,
    .build_desired = 28.0,
    .build_desired_progress = 8.0,
    .test_desired = 36.0,
    .test_desired_progress = 9.0,
    .relief_desired = 26.0,
    .opening_ramp_from = 0,
    .opening_ramp_moves = 30,
    .opening_target_span = 0.16,
    .opening_desired = 17.0,
    .opening_desired_span = 4.0,
    .opening_late_bonus = 2.0,
};

class PreviousRhythmDealer : public RhythmDealer {
 public:
  const RhythmPacingTuning& pacing_tuning() const override { return PREVIOUS_RHYTHM_PACING; }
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
