// The pressure build (easy clears held back until the board is fuller) and the challenge probe
// (angular pieces asked for now and then): their scores, the pressure filter, the re-rated
// stacking options and the contrast hand.

#include <algorithm>
#include <map>

#include "dealers/rating_order.hpp"
#include "dealers/rhythm_dealer.hpp"

namespace dealers {

// Holds line clears back while the board is still filling up. The mode needs at least 12 director
// moves, the phase opening, build or test, no strong aid and no goal in the intent; its users add
// a check that occupancy is below the pressure limit. While it is on, plans that clear early lose
// score, the candidate list may be narrowed and stacking options are re-rated. The two scoring
// methods also write their findings into the profile stored under the plan's ids and solution,
// even when the score stays as it was. The contrast hand draws on the re-rated options, so the
// penalty shapes its shortlist too.
bool RhythmDealer::_building_pressure() const {
  const std::string& phase = rhythm.rhythm_phase;
  return game->director_moves() >= 12 &&
         (phase == "opening" || phase == "build" || phase == "test") && !rhythm.strong_aid &&
         !intent.goal;
}

// The bound is exclusive: callers stop holding clears back once occupancy reaches it. A combo
// level of 70 or more raises it by 2 cells.
int RhythmDealer::_pressure_limit() const {
  const int limit = previous_generator ? PREVIOUS_PRESSURE_LIMIT : PRESSURE_LIMIT;
  return limit + (game->combo_level() >= 70 ? 2 : 0);
}

EarlyClearCounts RhythmDealer::_early_clear_counts(const TrioPlan& plan) {
  // Key -1 marks the cache as filled, so a board without finishing placements is not searched
  // again for the next plan. The entries hold only for initial_mask and must not outlive it.
  if (!early_clear_cache.contains(-1)) {
    for (const StackAction& action : finishing(initial_mask)) {
      EarlyClear& entry = early_clear_cache[action.index];
      entry.lines = std::max(entry.lines, action.lines);
      entry.options += 1;
    }
    early_clear_cache[-1] = EarlyClear{};
  }
  EarlyClearCounts counts_out;
  for (int id : plan.ids) {
    const auto it = early_clear_cache.find(id);
    // The test for negative ids keeps the -1 marker from being counted as a shape. An id that sits
    // in two seats counts twice.
    if (id < 0 || it == early_clear_cache.end()) continue;
    if (it->second.lines > 0) counts_out.ready_pieces += 1;
    if (it->second.lines >= 2) counts_out.sweep_pieces += 1;
  }
  return counts_out;
}

double RhythmDealer::_pressure_score(const TrioPlan& plan, double score) {
  const int occ = features.occupied;
  const int limit = _pressure_limit();
  const bool active = _building_pressure() && !plan.continuation && occ < limit;
  const EarlyClearCounts early = _early_clear_counts(plan);
  if (active) {
    const double scale = rhythm.rhythm_phase == "opening" ? 0.55 : 1.0;
    // The first 4 cells of shrinkage cost nothing. Going from 30 cells to 18 gives a reduction of
    // 8 and costs 1.0; two sweep pieces add 1.40 and three ready pieces 0.40, so the score drops
    // by 2.80, or by 1.54 in the opening.
    const int reduction = std::max(0, occ - end_occupied(plan) - 4);
    score -= scale * (std::min(2.0, reduction / 8.0) + 0.70 * early.sweep_pieces +
                      0.20 * std::max(0, early.ready_pieces - 1));
  }
  RhythmProfile& profile = rhythm_profiles[plan_key(plan.ids, plan.solution)];
  profile.pressure_build = active;
  profile.pressure_limit = limit;
  profile.ready_clear_pieces = early.ready_pieces;
  profile.ready_sweep_pieces = early.sweep_pieces;
  profile.combo_load = intent.combo_load;
  return score;
}

double RhythmDealer::_fine_score(const TrioPlan& plan, double score) {
  const int count = contrast_count(plan);
  if (rhythm.challenge_probe && !plan.continuation) {
    // One angular piece earns 1.4, two cost 0.65, three cost 1.30, and none leaves the score
    // alone.
    if (count == 1) score += 1.4;
    if (count >= 2) score -= 0.65 * (count - 1);
    if (plan.unlock_target) score += 0.7 + 0.6 * rhythm.board_strain;
  }
  const PlanKey key = plan_key(plan.ids, plan.solution);
  RhythmProfile& profile = rhythm_profiles[key];
  profile.challenge_probe = rhythm.challenge_probe;
  profile.board_strain = rhythm.board_strain;
  profile.repetition = rhythm.repetition;
  profile.angular_pieces = count;
  // Decisions are stored by unlock_plan under the same key. The reset drops a value left in the
  // profile by an earlier scoring.
  if (auto it = unlock_decisions.find(key); it != unlock_decisions.end()) {
    profile.unlock_decision = it->second;
  } else {
    profile.unlock_decision.reset();
  }
  profile.probe_after = state.rhythm_probe_after;
  profile.cleanup_priority = rhythm.cleanup_priority.value_or(false);
  profile.unlock_after = plan.unlock_after.value_or(0);
  return score;
}

std::vector<TrioPlan> RhythmDealer::_pressure_filter(std::vector<TrioPlan> candidates) {
  const int occ = features.occupied;
  if (!_building_pressure() || rhythm.rhythm_phase == "opening" || occ >= _pressure_limit())
    return candidates;
  // A single continuation turns the filter off for the whole list, so a plan carried over cannot
  // be dropped here.
  if (std::any_of(candidates.begin(), candidates.end(),
                  [](const TrioPlan& plan) { return plan.continuation; })) {
    return candidates;
  }
  // Below 30 cells a plan must leave the board fuller, from 30 on it may shrink slightly: 29 gives
  // a floor of 31, 30 gives 28.
  const int floor = occ < 30 ? occ + 2 : occ - 2;
  std::vector<TrioPlan> kept;
  for (const TrioPlan& plan : candidates) {
    if (!plan.all_clear && end_occupied(plan) >= floor && plan.lines <= 2) kept.push_back(plan);
  }
  // Falling back to the full list means the filter never empties a list that had plans.
  if (kept.empty()) return candidates;
  mark_filter("build_before_release");
  return kept;
}

std::vector<StackAction> RhythmDealer::stack_options(BoardMask mask, const std::vector<int>& ids,
                                                     bool all_families) {
  std::vector<StackAction> options = StackDealer::stack_options(mask, ids, all_families);
  if (!_building_pressure() || occupied_count(mask) >= _pressure_limit()) return options;
  for (StackAction& option : options) {
    // One line costs 0.8, two cost 3.8 and three 6.8, so multi-line clears sink fastest. The new
    // ratings break the old order, hence the second sort.
    option.rating -= 0.8 * option.lines + 2.2 * std::max(0, option.lines - 1);
  }
  sort_by_rating(options);
  return options;
}

bool RhythmDealer::angular(int id) const {
  if (id < 0 || id >= catalog_size()) return false;
  const ShapeSpec& s = spec(id);
  return (s.cells == 4 || s.cells == 5) && !s.compact && !s.bar && !s.special;
}

int RhythmDealer::contrast_count(const TrioPlan& plan) const {
  return static_cast<int>(
      std::count_if(plan.ids.begin(), plan.ids.end(), [this](int id) { return angular(id); }));
}

std::optional<RawTrio> RhythmDealer::contrast_hand(BoardMask mask) {
  std::vector<StackAction> shortlist;
  std::map<int, int> per_family;
  for (const StackAction& option : stack_options(mask, {}, true)) {
    if (!angular(option.index)) continue;
    int& taken = per_family[family_of(option.index)];
    if (taken >= 2) continue;
    ++taken;
    shortlist.push_back(option);
    if (shortlist.size() == 8) break;
  }
  // This must come before the draw, whose upper bound would be -1 for an empty shortlist.
  if (shortlist.empty()) return std::nullopt;
  const auto pick = static_cast<std::size_t>(
      rng->randi_range(0, static_cast<std::int64_t>(shortlist.size()) - 1));
  std::optional<RawTrio> raw = complete(append_action(empty_path(mask), shortlist[pick]));
  if (raw) mark(*raw, "contrast_constructed", true);
  return raw;
}

}  // namespace dealers
