#pragma once
// The dealer that runs in every deal job. It keeps the stacking dealer's generation loop and
// gives the round its shape: a cycle of phases (opening, build, test, relief), short assist
// windows of strong help, earned relief, challenge probes with angular pieces, staged and
// visible board clean-ups, and a pressure build that holds easy clears back until the board
// is fuller. It reads only the copied board and the deal's copy of the dealer memory.

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dealers/rhythm_records.hpp"
#include "dealers/stack_dealer.hpp"

namespace dealers {

// The numbers of the phase cycle in which tunings of the rhythm dealer differ; the steps, the
// draws and what pacing() stores are the same for every tuning.
struct RhythmPacingTuning {
  int relief_deals = 3;  // a relief stretch lasts this long, one deal more with chance 0.28
  // A relief deal may aim at a clean-up route on boards with this many blocks.
  int relief_goal_min_occupied = 36;
  int relief_goal_max_occupied = 40;
  // Desired blocks after the deal: the phase's base plus its share of the round's progress.
  double build_desired = 25.0;
  double build_desired_progress = 7.0;
  double test_desired = 32.0;
  double test_desired_progress = 8.0;
  double relief_desired = 22.0;
  // The opening ramps from placement `opening_ramp_from` over `opening_ramp_moves` placements:
  // target 0.23 + span x ramp, desired blocks base + span x ramp, plus a bonus from placement
  // 12 on.
  int opening_ramp_from = 12;
  int opening_ramp_moves = 18;
  double opening_target_span = 0.39 - 0.23;
  double opening_desired = 18.0;
  double opening_desired_span = 5.0;
  double opening_late_bonus = 0.0;
};

inline constexpr RhythmPacingTuning RHYTHM_PACING{};

class RhythmDealer : public StackDealer {
 public:
  static constexpr int EASY_OPENING_MOVES = 15;
  static constexpr int VISIBLE_CLEANUP_WAIT = 100;
  static constexpr int VISIBLE_CLEANUP_RETRY = 6;
  static constexpr int QUICK_CLEAR_MOVES = 6;
  static constexpr int DOUBLE_CLEAR_PERCENT = 15;
  static constexpr int PRESSURE_LIMIT = 38;
  static constexpr int PREVIOUS_PRESSURE_LIMIT = 44;

  // Stacking dealer's configure, then the two tuning flags of the worker.
  void configure(dealing::DealerSource& source, const dealing::NaturalState& state) override;
  // The stacking dealer's deal; the report also carries the chosen plan's rhythm profile.
  DealResult generate(BoardMask mask, int moves, int combo) override;

  // Phases and pacing. `rhythm` holds the intent's rhythm keys next to the base `intent`.
  DealIntent pacing(int moves, int combo) override;
  virtual const RhythmPacingTuning& pacing_tuning() const { return RHYTHM_PACING; }
  virtual DealIntent _assist_intent(DealIntent info, int moves, bool beginning);
  bool _cleanup_is_overdue(int moves) const;
  virtual DealIntent _fine_intent(DealIntent info, int moves);
  double family_weight(int family, int free) override;
  bool acceptable(const TrioPlan& plan) override;

  // Candidate weights, filters and the final choice.
  double candidate_weight(const TrioPlan& plan) override;
  // Index of the dealt plan in `candidates`.
  std::size_t pick_profiled(std::vector<TrioPlan>& candidates);
  std::vector<TrioPlan> filter_rhythm(std::vector<TrioPlan> candidates);
  std::vector<TrioPlan> _prefer_stackable_hands(std::vector<TrioPlan> candidates);
  std::vector<TrioPlan> _after_clear_candidates(std::vector<TrioPlan> candidates);
  std::optional<RawTrio> relief_hand(BoardMask mask, int variant);
  std::optional<RawTrio> forgiving_opening_hand(BoardMask mask);
  // May add constructed plans to and narrow `candidates`; returns the index of the dealt plan.
  std::size_t choose_profiled(std::vector<TrioPlan>& candidates) override;
  void annotate(TrioPlan& plan) override;

  // Visible clean-ups, assist routes and unlock evidence.
  const std::map<int, bool>& direct_answers();
  int offered_answers(const TrioPlan& plan);
  bool verify_route(BoardMask mask, const CleanupRoute& route);
  std::optional<CleanupRoute> cleanup_route(BoardMask mask) override;
  bool tile_gap(BoardMask remaining, std::vector<int>& path) override;
  bool _has_visible_cleanup(const TrioPlan& plan, bool allow_direct = false);
  std::optional<TrioPlan> _offer_visible_cleanup(const std::vector<TrioPlan>& candidates);
  bool _cleanup_piece(int id) const;
  std::vector<StackAction> _distinct_cleanup_actions(const std::vector<StackAction>& options,
                                                     int limit) const;
  std::optional<TrioPlan> _prepare_visible_cleanup(const std::optional<RawTrio>& raw, int clear_in);
  virtual std::optional<CleanupRoute> _strong_cleanup_route(BoardMask mask);
  UnlockDecision decision_evidence(BoardMask mask, const TrioPlan& plan, int target);
  std::optional<RawTrio> unlock_plan(BoardMask mask) override;

  // Pressure build and challenge probes.
  bool _building_pressure() const;
  int _pressure_limit() const;
  EarlyClearCounts _early_clear_counts(const TrioPlan& plan);
  double _pressure_score(const TrioPlan& plan, double score);
  double _fine_score(const TrioPlan& plan, double score);
  std::vector<TrioPlan> _pressure_filter(std::vector<TrioPlan> candidates);
  std::vector<StackAction> stack_options(BoardMask mask, const std::vector<int>& ids,
                                         bool all_families = false) override;
  bool angular(int id) const;
  int contrast_count(const TrioPlan& plan) const;
  std::optional<RawTrio> contrast_hand(BoardMask mask);

  // Steps of the choice shared with earlier tunings.
  // A continuation of a promised staged or assist route.
  static bool promised(const TrioPlan& plan);
  static bool has_rhythm_route(const TrioPlan& plan);
  // Stores the answer window of this deal and sets `defer_direct`.
  void update_answer_window();
  void add_contrast_hand(std::vector<TrioPlan>& candidates);
  void add_relief_hands(std::vector<TrioPlan>& candidates);
  void add_unlock_attempt(std::vector<TrioPlan>& candidates);
  void add_owed_finisher(std::vector<TrioPlan>& candidates);
  // Fills `combos` for every candidate, may add a combo build; per candidate, whether it keeps
  // the combo.
  std::vector<bool> combo_safety(std::vector<TrioPlan>& candidates, bool allow_build);
  // The memory bookkeeping after the choice and the last weighing of the dealt plan.
  void finish_choice(TrioPlan& best, bool note_visible_cleanup);
  std::vector<TrioPlan> unlock_narrowing(std::vector<TrioPlan> candidates, double chance);
  // Unforced hands within 0.03 of the easiest (at least up to 0.30 difficulty).
  static std::vector<TrioPlan> easy_opening_pool(std::vector<TrioPlan> candidates);

  // Members: one dealer object serves one deal.
  RhythmIntent rhythm;
  int cover_minimum = 0;
  std::vector<int> cover_forbidden;
  std::map<int, bool> exact_answers;
  int staged_attempts = 0;
  std::map<std::string, bool> rhythm_filters;
  bool defer_direct = true;
  std::unordered_map<BoardMask, std::optional<RawTrio>> unlock_cache;
  std::map<int, EarlyClear> early_clear_cache;
  bool previous_generator = false;
  double difficulty_override = -1.0;
  std::vector<int> staged_avoided_families;  // of the staged route this deal found

  // Records a weighing or a search wrote, by plan; annotate() copies them into the plan.
  std::map<PlanKey, RhythmProfile> rhythm_profiles;
  std::map<PlanKey, UnlockDecision> unlock_decisions;

 protected:
  // Keeps the plans that pass; the list itself when none does.
  template <typename Keep>
  static std::vector<TrioPlan> narrowed(std::vector<TrioPlan> candidates, Keep keep) {
    std::vector<TrioPlan> kept;
    for (const TrioPlan& plan : candidates) {
      if (keep(plan)) kept.push_back(plan);
    }
    return kept.empty() ? candidates : kept;
  }
  std::optional<TrioPlan> acceptable_if_verified(const std::optional<RawTrio>& raw);
  void mark_filter(const char* name) { rhythm_filters[name] = true; }
  int end_occupied(const TrioPlan& plan) const { return plan.end.occupied; }
};

}  // namespace dealers
