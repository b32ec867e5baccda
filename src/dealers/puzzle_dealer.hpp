#pragma once
// The first specialisation of the base dealer: placements rated by geometric fit (memoised),
// constructed trios aimed at one line of the board at a time, weights from the trio's fit
// profile, finalists checked by the safety profiler, no clean-up routes on crowded boards and
// at most one 3x3 square per trio.

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "deal_model/puzzle_geometry.hpp"
#include "dealers/natural_dealer.hpp"
#include "engine/os/json.hpp"

namespace dealers {

// Identifies a plan among the candidates of one deal: its ids and witness origins.
using PlanKey = std::array<int, 3 * TRIO_SIZE>;
PlanKey plan_key(const std::array<int, TRIO_SIZE>& ids,
                 const std::array<board::Origin, TRIO_SIZE>& solution);

class PuzzleDealer : public NaturalDealer {
 public:
  static constexpr int CLEANUP_MAX_OCCUPIED = 36;
  static constexpr int LANE_COUNT = 16;
  static constexpr int LANE_OPTIONS_KEPT = 18;
  static constexpr double LANE_BASE_CHANCE = 0.25;
  // A placement takes a few nanoseconds, less than a clock read: one in this many is timed and
  // stands for the others.
  static constexpr int SIMULATION_SAMPLE_EVERY = 32;

  void configure(dealing::DealerSource& source, const dealing::NaturalState& state) override;
  // The base loop; a planned deal's report also carries the timing and cache counters.
  DealResult generate(BoardMask mask, int moves, int combo) override;
  board::SimPlacement simulate(BoardMask mask, BoardMask placement) override;
  bool acceptable(const TrioPlan& plan) override;
  std::vector<DealerAction> actions(BoardMask mask, const std::vector<int>& ids,
                                    int remaining) override;
  std::optional<RawTrio> construct(BoardMask mask, bool helpful, bool unlock = false) override;
  std::optional<CleanupRoute> cleanup_route(BoardMask mask) override;
  double candidate_weight(const TrioPlan& plan) override;
  std::size_t choose_profiled(std::vector<TrioPlan>& candidates) override;

  // The plan's fit profile: the stored one, else the witness-only profile, stored.
  const dealing::PuzzleProfile& puzzle_profile(const TrioPlan& plan);
  dealing::PuzzleProfile hand(BoardMask mask, const TrioPlan& plan, bool full);
  // Writes this deal's keys of the plan (profiles, score, construction marks) into its extra.
  virtual void annotate(TrioPlan& plan);
  // The timing and counters of the deal, as the report carries them.
  engine::Json report_extra() const;
  DealerMeasures measures() const override;
  // The sampled simulation time, never more than the deal has taken so far: one timed placement
  // the scheduler interrupted is scaled up with the rest.
  double simulation_ms() const;
  // Polls the worker's stop flag through the checkpoint, which never waits on a worker.
  bool cancelled_now();

  dealing::PuzzleGeometry geometry;
  std::map<std::tuple<BoardMask, std::vector<int>, int>, std::vector<DealerAction>> action_cache;
  std::int64_t simulation_ns = 0;  // estimated from the timed placements
  int simulations = 0;
  std::int64_t scoring_started = 0;
  std::int64_t started = 0;
  int sequence_evaluations = 0;

  // Plan keys a dealer writes while weighing and constructing, by plan.
  std::map<PlanKey, dealing::PuzzleProfile> profiles;
  std::map<PlanKey, double> scores;
  std::map<PlanKey, engine::Json> marks;  // keys a construction put on its raw trio

 protected:
  // Weighted walk over `weights` with one real; the last entry when rounding leaves the ticket
  // above 0.
  std::size_t weighted_pick(const std::vector<double>& weights);
  // Profiles each finalist's human play (a safety profiler run) and stores its fit profile.
  void profile_finalists(std::vector<TrioPlan>& candidates,
                         const std::vector<std::size_t>& finalists);
  // With robustness on, keeps the finalists whose estimated trap rate is at most `limit` (or whose
  // profile covers too little to tell), unless that would keep none.
  void keep_robust_finalists(const std::vector<TrioPlan>& candidates,
                             std::vector<std::size_t>& finalists, double limit) const;
  // One of the finalists, drawn by their weights as they stand after profiling.
  std::size_t pick_weighted_finalist(const std::vector<TrioPlan>& candidates,
                                     const std::vector<std::size_t>& finalists);
  void mark(const RawTrio& raw, const char* key, engine::Json value);
};

}  // namespace dealers
