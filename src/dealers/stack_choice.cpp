// The stacking dealer's choice: it may add an unlock plan, the finisher owed by the previous
// deal and a combo-keeping trio, narrows the pool to combo-safe and unlock plans, lets the
// puzzle choice decide, and books what the next deal must know.

#include <algorithm>

#include "dealers/stack_dealer.hpp"

namespace dealers {

// An empty input passes straight through, so a builder's failure can be handed in unchecked. The
// ids are range-checked before describe because they index the catalog, and the replay starts from
// initial_mask, so the raw trio must have been built on that board.
std::optional<TrioPlan> StackDealer::described_if_verified(const std::optional<RawTrio>& raw) {
  if (!raw) return std::nullopt;
  for (int id : raw->ids) {
    if (id < 0 || id >= catalog_size()) return std::nullopt;
  }
  TrioPlan plan = describe(initial_mask, *raw);
  if (!verified(initial_mask, plan)) return std::nullopt;
  return plan;
}

std::size_t StackDealer::choose_profiled(std::vector<TrioPlan>& candidates) {
  const BoardMask mask = initial_mask;
  const int moves = game->director_moves();
  const int windows = legal_count(mask, SQUARE_ID);
  // previous_windows is -1 until a deal has booked a count, so closed needs a known positive count
  // before and none now: 3 then 0 is closed, -1 then 0 is not.
  const bool closed = previous_windows > 0 && windows == 0;
  const bool cooling = moves - state.last_unlock_offer >= UNLOCK_COOLDOWN;

  if (moves >= 9 && cooling) {
    const double chance = closed ? 0.72 : 0.25 + 0.20 * intent.progress;
    if (rng->randf() < chance) {
      // Set before the plan is known to exist: even if none is found, unlock plans already in the
      // pool may be favoured further down.
      unlock_requested = true;
      if (std::optional<TrioPlan> plan = described_if_verified(unlock_plan(mask))) {
        candidates.push_back(std::move(*plan));
      }
    }
  }

  // The owed finisher comes from the memory: it is trusted only after its placement is found
  // legal on this very board.
  if (state.combo_finisher && state.combo_finisher->expected == mask) {
    const StackAction owed = stack_action_from_json(state.combo_finisher->action);
    if (owed.index >= 0 && owed.index < catalog_size() && !is_removed(owed.index)) {
      const board::Shape& shape = game->shape_catalog()[static_cast<std::size_t>(owed.index)];
      if (game->_sim_can_place(mask, shape, owed.origin)) {
        const board::SimPlacement sim = game->_sim_place_and_clear(mask, shape, owed.origin);
        // The remembered board and line count are replaced by fresh simulation results. The stored
        // part is kept, but append_action does not read it.
        StackAction action = owed;
        action.board = sim.board;
        action.lines = sim.cleared_lines;
        const std::optional<RawTrio> raw = complete(append_action(empty_path(mask), action));
        if (std::optional<TrioPlan> plan = described_if_verified(raw)) {
          plan->extra["combo_commitment"] = true;
          candidates.push_back(std::move(*plan));
        }
      }
    }
  }
  if (cancelled_now()) return 0;

  // Runs parallel to candidates by index, so whatever is appended to one must be appended to the
  // other before keep_only uses it.
  std::vector<bool> safe;
  for (const TrioPlan& plan : candidates) {
    const ComboInfo info = combo_info(plan);
    combos[plan_key(plan.ids, plan.solution)] = info;
    safe.push_back(info.verified_continuation);
  }
  if (game->combo_level() > 0 && std::none_of(safe.begin(), safe.end(), [](bool s) { return s; })) {
    // Placements left in which a clear must come. One move short of COMBO_WINDOW gives 1, so the
    // very next piece has to clear.
    const int deadline =
        std::max(1, dealing::DealerSource::COMBO_WINDOW - game->moves_without_clear());
    if (std::optional<TrioPlan> plan = described_if_verified(combo_build(mask, deadline))) {
      const ComboInfo info = combo_info(*plan);
      combos[plan_key(plan->ids, plan->solution)] = info;
      safe.push_back(info.verified_continuation);
      candidates.push_back(std::move(*plan));
    }
  }
  if (cancelled_now() || candidates.empty()) return 0;

  auto keep_only = [&candidates](const std::vector<bool>& keep) {
    std::vector<TrioPlan> rest;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (keep[i]) rest.push_back(std::move(candidates[i]));
    }
    candidates = std::move(rest);
  };
  // Narrowing happens only if some plan passes, so it cannot empty the pool. The unlock flags are
  // built afterwards because the indices have changed.
  if (std::any_of(safe.begin(), safe.end(), [](bool s) { return s; })) keep_only(safe);

  std::vector<bool> unlocks;
  for (const TrioPlan& plan : candidates) unlocks.push_back(plan.unlock_target.has_value());
  if (unlock_requested && std::any_of(unlocks.begin(), unlocks.end(), [](bool u) { return u; })) {
    if (rng->randf() < (closed ? 0.75 : 0.55)) keep_only(unlocks);
  }

  const std::size_t chosen = PuzzleDealer::choose_profiled(candidates);
  if (is_cancelled()) return chosen;
  TrioPlan& plan = candidates[chosen];

  state.previous_square_windows = windows;
  // An owed finisher lasts for one deal: the old one is dropped even when the chosen plan brings
  // no new one.
  state.combo_finisher.reset();
  if (plan.unlock_target) state.last_unlock_offer = moves;
  const auto combo = combos.find(plan_key(plan.ids, plan.solution));
  if (combo != combos.end() && combo->second.next_finisher) {
    state.combo_finisher =
        dealing::ComboFinisher{plan.final_mask, to_json(*combo->second.next_finisher)};
  }
  // Called for its side effect, the weight being ignored: it rewrites the stack profile with the
  // final combo data and node count, which annotate then copies onto the plan.
  candidate_weight(plan);
  annotate(plan);
  return chosen;
}

}  // namespace dealers
