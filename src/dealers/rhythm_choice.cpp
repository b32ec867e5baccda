// The rhythm dealer's weight and choice: the rhythm score of a plan, the constructed hands the
// situation calls for, the fixed order of narrowings, the rhythm filters and the profiled final
// draw, and what the memory keeps of the choice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include "dealers/rhythm_dealer.hpp"
#include "dealers/safety_profiler.hpp"
#include "engine/time/clock.hpp"

namespace dealers {
namespace {

// FNV-1a over a few integers and a tag: stable across runs and platforms.
std::uint64_t stable_hash(std::uint64_t seed, std::int64_t value, std::string_view tag) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Shifts feed the word in lowest byte first, so the hash does not depend on the machine's byte
  // order.
  auto mix = [&h](std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      h ^= (word >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ULL;
    }
  };
  mix(seed);
  mix(static_cast<std::uint64_t>(value));
  // The cast to unsigned char matters: where plain char is signed, a byte above 127 would be
  // sign-extended and give another hash than on other platforms.
  for (char c : tag) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// Works on a logarithmic score: penalties are subtracted, bonuses added, and the sum is turned
// back into a positive weight at the end. Besides returning the weight it overwrites the plan's
// entries in rhythm_profiles and scores, which annotate and the final draw depend on, so a call is
// never just a query.
double RhythmDealer::candidate_weight(const TrioPlan& plan) {
  const double base = StackDealer::candidate_weight(plan);
  // The floor keeps the logarithm finite. A base weight of 1 starts at 0, a base weight of 0 at
  // about -14.4.
  double s = std::log(std::max(base, 0.00001)) / 0.8;
  const int occ = features.occupied;
  const int end = end_occupied(plan);
  const std::string& phase = rhythm.rhythm_phase;

  // Quadratic cost: missing the target difficulty by 0.19 costs 1 point, by 0.38 costs 4.
  const double dt = (plan.difficulty - intent.target) / 0.19;
  s -= dt * dt;
  // Same shape for the board left behind: ending 15 cells off the desired fill costs 1 point
  // before the factor, 30 cells off costs 4.
  const double df = (end - rhythm.desired_occupied) / 15.0;
  s -= df * df * (_building_pressure() ? 1.15 : 0.85);
  const int answers = offered_answers(plan);
  // Every piece that answers the board directly is charged while answers are deferred, so two of
  // them cost 5 points outside relief and 3.2 in it. A continuation is exempt because it carries
  // on a route already begun.
  if (defer_direct && !plan.continuation) s -= answers * (phase == "relief" ? 1.6 : 2.5);
  if (plan.all_clear) {
    s -= rhythm.rebuilding ? 3.5 : (phase == "build" || phase == "test") ? 1.6 : 0.2;
  }
  if (has_rhythm_route(plan)) s += 3.1;
  if (plan.continuation) s += 2.8;

  const PlanKey key = plan_key(plan.ids, plan.solution);
  RhythmProfile& profile = rhythm_profiles[key];
  // The map entry may survive from an earlier weighing of the same plan, so it is reset before
  // being filled.
  profile = RhythmProfile{};
  profile.phase = phase;
  profile.desired_occupied = rhythm.desired_occupied;
  profile.end_occupied = end;
  profile.rebuilding = rhythm.rebuilding;
  profile.phase_hands_left = state.rhythm_left;
  profile.direct_answer_pieces = answers;
  profile.staged_attempts = staged_attempts;
  profile.staged_route_length = plan.route ? plan.route->steps() : 0;
  profile.staged_route_kind = plan.route ? plan.route->kind : "";
  profile.filters = rhythm_filters;
  profile.target_penalty = dt * dt;
  profile.density_penalty = df * df * 0.85;

  if (rhythm.strong_aid) {
    if (rhythm.earned_relief) {
      const EarlyClearCounts early = _early_clear_counts(plan);
      // Freed cells count 0.23 each up to 5 points, a cap reached at 22 cells, and at most two
      // sweep pieces count. Going from 30 cells to 20 adds 2.3. A hand that ends fuller adds
      // nothing here, thanks to the max with 0.
      s += std::min(5.0, std::max(0, occ - end) * 0.23) + std::min(2, early.sweep_pieces) * 1.9;
    }
    if (plan.all_clear) s += 3.8;
    if (plan.route) s += 2.6;
  }
  profile.strong_aid = rhythm.strong_aid;
  profile.assist_sets_left = rhythm.assist_sets_left;
  profile.assist_after = state.rhythm_assist_after;
  profile.earned_relief = rhythm.earned_relief;

  s = _pressure_score(plan, _fine_score(plan, s));
  scores[key] = s;
  // The clamp bounds the weight between about 0.000045 and 22026, so no plan becomes impossible to
  // draw and none overflows. Scores above roughly 15.4 all weigh the same.
  return std::exp(std::clamp(0.65 * s, -10.0, 10.0));
}

// Draws up to two finalists by weight, may add one plan that follows a route, profiles them all
// and draws again among those left. The result is an index into candidates. An empty list also
// gives 0, so the caller must rule that out before indexing.
std::size_t RhythmDealer::pick_profiled(std::vector<TrioPlan>& candidates) {
  if (candidates.empty()) return 0;
  scoring_started = static_cast<std::int64_t>(engine::ticks_usec());
  std::vector<std::size_t> pool(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) pool[i] = i;

  std::vector<std::size_t> finalists;
  // The pool holds candidate indices and shrinks after each draw, so the weights are rebuilt to
  // stay aligned with it. The drawn number is a position in the pool and has to be translated
  // through it before use.
  for (int draw = 0; draw < 2 && !pool.empty(); ++draw) {
    std::vector<double> weights;
    for (std::size_t index : pool) weights.push_back(candidate_weight(candidates[index]));
    const std::size_t picked = weighted_pick(weights);
    finalists.push_back(pool[picked]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(picked));
  }
  // The first continuing or routed plan not yet drawn joins regardless of its weight, so at most
  // three plans go through the costly profiling.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].continuation && !has_rhythm_route(candidates[i])) continue;
    if (std::find(finalists.begin(), finalists.end(), i) != finalists.end()) continue;
    finalists.push_back(i);
    break;
  }

  profile_finalists(candidates, finalists);
  // The early-game limit of 0.12 is tested first and therefore also holds during a test phase.
  // After that, test hands may trap more often (0.42) than others (0.25).
  keep_robust_finalists(candidates, finalists,
                        game->director_moves() < 30     ? 0.12
                        : rhythm.rhythm_phase == "test" ? 0.42
                                                        : 0.25);

  return pick_weighted_finalist(candidates, finalists);
}

// Applies the narrowings in a fixed order, each seeing only what the previous ones kept, so moving
// one changes which plans survive.
std::vector<TrioPlan> RhythmDealer::filter_rhythm(std::vector<TrioPlan> pool) {
  const int occ = features.occupied;
  // A filter that nothing passes is skipped and not recorded, so it can never empty the pool. The
  // pool is captured by reference, which lets later calls see the lists assigned to it in between.
  auto apply = [&pool, this](const char* name, auto keep) {
    std::vector<TrioPlan> kept;
    for (const TrioPlan& plan : pool) {
      if (keep(plan)) kept.push_back(plan);
    }
    if (kept.empty()) return;
    mark_filter(name);
    pool = std::move(kept);
  };
  if (rhythm.rebuilding) {
    apply("nonempty_rebuild",
          [this](const TrioPlan& plan) { return !plan.all_clear && end_occupied(plan) >= 8; });
    if (initial_mask == 0) {
      // Hands of these sizes could clear whole lines of an empty board again.
      static constexpr int TILING_MASSES[] = {8, 15, 16, 22, 23, 24};
      apply("non_tiling_empty_hand_mass", [](const TrioPlan& plan) {
        return std::find(std::begin(TILING_MASSES), std::end(TILING_MASSES), plan.cells) ==
               std::end(TILING_MASSES);
      });
    }
  }
  if (defer_direct) {
    apply("avoided_immediate_answer",
          [this](const TrioPlan& plan) { return plan.continuation || offered_answers(plan) == 0; });
  }
  if (rhythm.rhythm_phase == "test" && !rhythm.rebuilding && occ < _pressure_limit() &&
      !pool.empty()) {
    // Keeps the plans within 4 cells of the fullest ending: if that is 40, those ending at 36 or
    // more. A band with a single plan is ignored, as it would leave the draw no choice.
    int fullest = 0;
    for (const TrioPlan& plan : pool) fullest = std::max(fullest, end_occupied(plan));
    std::vector<TrioPlan> band;
    for (const TrioPlan& plan : pool) {
      if (end_occupied(plan) >= fullest - 4) band.push_back(plan);
    }
    if (band.size() >= 2) {
      mark_filter("pressure_band");
      pool = std::move(band);
    }
  }
  pool = _pressure_filter(std::move(pool));
  // The contrast filter is tried only when no plan offers an unlock or continues a route, since it
  // could throw such plans out.
  if (rhythm.challenge_probe && std::none_of(pool.begin(), pool.end(), [](const TrioPlan& plan) {
        return plan.unlock_target.has_value() || plan.continuation;
      })) {
    apply("one_angular_contrast",
          [this](const TrioPlan& plan) { return contrast_count(plan) == 1 && !plan.all_clear; });
  }
  return pool;
}

std::vector<TrioPlan> RhythmDealer::_prefer_stackable_hands(std::vector<TrioPlan> candidates) {
  if (rhythm.strong_aid || candidates.size() < 2) return candidates;
  const int occ = features.occupied;
  std::vector<TrioPlan> lighter = candidates;
  // From 29 cells on, a hand should clear a line and end at most 3 cells fuller, so 30 allows 33.
  // From 36 on it may not end fuller at all, so 38 allows 38.
  if (occ >= 29) {
    const int ceiling = occ >= 36 ? occ : occ + 3;
    lighter = narrowed(candidates, [this, ceiling](const TrioPlan& plan) {
      return plan.lines >= 1 && end_occupied(plan) <= ceiling;
    });
  }
  // Two-cell pieces are unwanted below 24 cells and one is tolerated from there on. The id check
  // in the count keeps negative ids away from the shape lookup.
  const int dominoes = occ < 24 ? 0 : 1;
  return narrowed(lighter, [this, dominoes](const TrioPlan& plan) {
    return std::count_if(plan.ids.begin(), plan.ids.end(),
                         [this](int id) { return id >= 0 && shape_cells(id) == 2; }) <= dominoes;
  });
}

// Discourages a second board clear shortly after the last one. It steps aside when the last clear
// came before move 5, is too long ago, or more than 29 cells are occupied.
std::vector<TrioPlan> RhythmDealer::_after_clear_candidates(std::vector<TrioPlan> candidates) {
  const int m = game->director_moves();
  const int last = state.last_clear;
  if (last < 5 || candidates.size() < 2 || m - last > QUICK_CLEAR_MOVES || features.occupied > 29) {
    return candidates;
  }
  // Decided by the round's seed, not by a draw, so every deal of one quick window agrees.
  if (state.quick_board_clears < 2 &&
      stable_hash(rng->get_seed(), last, "double_board_clear") % 100 <
          static_cast<std::uint64_t>(DOUBLE_CLEAR_PERCENT)) {
    // The hash depends on the seed and the move of the last clear, so the result stays fixed until
    // another clear is recorded. Here the window allows a second clear and the list is left as it
    // is.
    return candidates;
  }
  std::set<int> answers;
  // Collects the pieces that empty the current board with a single placement.
  for (const StackAction& action : finishing(initial_mask)) {
    if (action.board == 0) answers.insert(action.index);
  }
  std::vector<TrioPlan> rest;
  for (const TrioPlan& plan : candidates) {
    if (std::none_of(plan.ids.begin(), plan.ids.end(),
                     [&answers](int id) { return answers.contains(id); })) {
      rest.push_back(plan);
    }
  }
  // If every plan holds such a piece the original list is returned, so this step alone never
  // leaves the choice without candidates.
  if (rest.empty()) return candidates;
  return narrowed(rest, [](const TrioPlan& plan) { return !plan.all_clear; });
}

// Builds the hand greedily, one piece on the board left by the previous one: a line-finishing
// piece if there is one, otherwise a stacking piece. The variant selects the second-best finisher
// instead of the best, giving different hands where a step has several.
std::optional<RawTrio> RhythmDealer::relief_hand(BoardMask mask, int variant) {
  const std::map<int, bool>& answers = direct_answers();
  // A family missing from the map counts as no direct answer.
  auto answering = [&answers, this](int id) {
    const auto it = answers.find(family_of(id));
    return it != answers.end() && it->second;
  };
  PartialTrio path = empty_path(mask);
  for (int step = 0; step < TRIO_SIZE; ++step) {
    // Only the first path.steps ids belong to pieces already chosen, so the remaining slots must
    // not be counted.
    const std::vector<int> used(path.raw.ids.begin(), path.raw.ids.begin() + path.steps);
    auto uses = [&used](int id) { return std::count(used.begin(), used.end(), id); };
    std::vector<StackAction> options;
    for (const StackAction& action : finishing(path.raw.final_mask)) {
      // The same piece may appear at most twice in the hand.
      if (uses(action.index) < 2) options.push_back(action);
    }
    // Direct answers are avoided, but only while another finisher exists.
    std::vector<StackAction> preferred;
    for (const StackAction& action : options) {
      if (!answering(action.index)) preferred.push_back(action);
    }
    if (!preferred.empty()) options = std::move(preferred);
    if (!options.empty()) {
      auto left_after = [this](const StackAction& a) {
        // A special piece is ranked as if it left 4 more cells: one leaving 10 counts as 14 and
        // comes behind a plain piece leaving 13.
        return occupied_count(a.board) + (spec(a.index).special ? 4 : 0);
      };
      std::stable_sort(options.begin(), options.end(),
                       [&](const StackAction& a, const StackAction& b) {
                         return left_after(a) < left_after(b);
                       });
      // Clamped because a step may have fewer options than the variant asks for. With one option,
      // variant 1 takes the same piece as variant 0.
      const int pick = std::min(variant, static_cast<int>(options.size()) - 1);
      path = append_action(path, options[static_cast<std::size_t>(pick)]);
      continue;
    }
    const std::vector<StackAction> stacking = stack_options(path.raw.final_mask, used, true);
    if (stacking.empty()) return std::nullopt;
    StackAction chosen = stacking.front();
    // Looks through the first five stacking options for one after which a line can be finished.
    // The last step skips this because no piece of this hand follows it.
    if (step < 2) {
      for (std::size_t k = 0; k < std::min<std::size_t>(5, stacking.size()); ++k) {
        if (!finishing(stacking[k].board).empty()) {
          chosen = stacking[k];
          break;
        }
      }
    }
    path = append_action(path, chosen);
  }
  return path.raw;
}

// Greedy and free of random draws in its own code: each step takes the cheapest small piece, and
// the hand is given up as soon as a step has none.
std::optional<RawTrio> RhythmDealer::forgiving_opening_hand(BoardMask mask) {
  PartialTrio path = empty_path(mask);
  for (int step = 0; step < TRIO_SIZE; ++step) {
    const std::vector<int> used(path.raw.ids.begin(), path.raw.ids.begin() + path.steps);
    std::vector<StackAction> options;
    for (const StackAction& action : stack_options(path.raw.final_mask, used, true)) {
      // The fit is tested on the starting board, not the board reached so far, so each piece can
      // also be played first.
      if (shape_cells(action.index) <= 4 && fits(mask, action.index)) options.push_back(action);
    }
    if (options.empty()) return std::nullopt;
    // Pieces of three or four cells are preferred, with smaller ones used only when no such piece
    // is left.
    std::vector<StackAction> larger;
    for (const StackAction& action : options) {
      if (shape_cells(action.index) >= 3) larger.push_back(action);
    }
    if (!larger.empty()) options = std::move(larger);
    // One rating point offsets 0.35 cells: 12 cells with rating 4 costs 10.6 and beats 11 cells
    // with rating 0. The strict comparison below keeps the earlier option on a tie.
    auto cost = [this](const StackAction& a) { return occupied_count(a.board) - 0.35 * a.rating; };
    const StackAction* best = &options.front();
    for (const StackAction& action : options) {
      if (cost(action) < cost(*best)) best = &action;
    }
    path = append_action(path, *best);
  }
  return path.raw;
}

std::optional<TrioPlan> RhythmDealer::acceptable_if_verified(const std::optional<RawTrio>& raw) {
  std::optional<TrioPlan> plan = described_if_verified(raw);
  if (plan && !acceptable(*plan)) return std::nullopt;
  return plan;
}

// Tracks for how many choices in a row the same families have answered the board. It ages the
// stored window, so it should run once per choice, and before filter_rhythm and candidate_weight
// read defer_direct.
void RhythmDealer::update_answer_window() {
  std::vector<int> now;
  for (const auto& [family, answers] : direct_answers()) {
    if (family >= 0 && answers) now.push_back(family);
  }
  const std::optional<dealing::AnswerWindow>& stored = state.rhythm_answer_window;
  // The families come out of an ordered map, so equal sets compare equal as vectors. A changed or
  // empty set restarts the age at 0.
  const int age = !now.empty() && stored && stored->families == now ? stored->age + 1 : 0;
  // An unchanged set is deferred at ages 0 and 1 and allowed from age 2, the third choice in a
  // row. Rebuilding keeps deferring, and strong aid never defers.
  defer_direct = !rhythm.strong_aid && (age < 2 || rhythm.rebuilding);
  state.rhythm_answer_window = dealing::AnswerWindow{now, age};
}

void RhythmDealer::add_contrast_hand(std::vector<TrioPlan>& candidates) {
  if (std::optional<TrioPlan> plan = acceptable_if_verified(contrast_hand(initial_mask))) {
    candidates.push_back(std::move(*plan));
  }
}

void RhythmDealer::add_relief_hands(std::vector<TrioPlan>& candidates) {
  if (rhythm.rhythm_phase != "relief" || rhythm.rebuilding) return;
  // Without strong aid, relief hands are built only from 40 occupied cells.
  if (!rhythm.strong_aid && features.occupied < 40) return;
  for (int variant = 0; variant < 2; ++variant) {
    // Unlike the contrast hand, these plans are verified but not put through acceptable.
    if (std::optional<TrioPlan> plan = described_if_verified(relief_hand(initial_mask, variant))) {
      plan->extra["relief_constructed"] = true;
      candidates.push_back(std::move(*plan));
    }
  }
}

void RhythmDealer::add_unlock_attempt(std::vector<TrioPlan>& candidates) {
  const int m = game->director_moves();
  // The square had placements at the previous choice and has none now, which raises the chance of
  // an attempt to 0.90.
  const bool closed = previous_windows > 0 && legal_count(initial_mask, SQUARE_ID) == 0;
  const bool cooling = m - state.last_unlock_offer >= UNLOCK_COOLDOWN;
  const bool probe = rhythm.challenge_probe;
  if (m < 12 || !cooling || !(rhythm.rhythm_phase == "test" || probe)) return;
  if (rng->randf() >= (closed ? 0.90 : probe ? 0.68 : 0.60)) return;
  // Set even when no plan comes out of the attempt. unlock_narrowing checks separately that one
  // exists.
  unlock_requested = true;
  // Replayed before it joins, like every candidate, so the dealt plan never needs a rescue.
  if (std::optional<TrioPlan> plan = described_if_verified(unlock_plan(initial_mask))) {
    candidates.push_back(std::move(*plan));
  }
}

void RhythmDealer::add_owed_finisher(std::vector<TrioPlan>& candidates) {
  const BoardMask mask = initial_mask;
  // The stored finisher counts only if the board is exactly the one the previous plan was expected
  // to leave.
  if (!state.combo_finisher || state.combo_finisher->expected != mask) return;
  // The action comes from the memory: trusted only once it is found legal on this board.
  const StackAction owed = stack_action_from_json(state.combo_finisher->action);
  // The range check comes first because the index is used for lookups right after it.
  if (owed.index < 0 || owed.index >= catalog_size() || is_removed(owed.index)) return;
  const board::Shape& shape = game->shape_catalog()[static_cast<std::size_t>(owed.index)];
  if (!game->_sim_can_place(mask, shape, owed.origin)) return;
  const board::SimPlacement sim = game->_sim_place_and_clear(mask, shape, owed.origin);
  StackAction action = owed;
  // Board and line count are taken from a fresh simulation, so the path does not build on stored
  // results.
  action.board = sim.board;
  action.lines = sim.cleared_lines;
  if (std::optional<TrioPlan> plan =
          described_if_verified(complete(append_action(empty_path(mask), action)))) {
    plan->extra["combo_commitment"] = true;
    candidates.push_back(std::move(*plan));
  }
}

// Returns one flag per candidate, in the same order. A plan built here is appended to both lists
// to keep them aligned, and each result is stored in combos, where finish_choice looks for the
// next finisher.
std::vector<bool> RhythmDealer::combo_safety(std::vector<TrioPlan>& candidates, bool allow_build) {
  std::vector<bool> safe;
  for (const TrioPlan& plan : candidates) {
    const ComboInfo info = combo_info(plan);
    combos[plan_key(plan.ids, plan.solution)] = info;
    safe.push_back(info.verified_continuation);
  }
  const bool none_safe = std::none_of(safe.begin(), safe.end(), [](bool s) { return s; });
  if (allow_build && game->combo_level() > 0 && none_safe && !cancelled_now()) {
    // The moves left in the combo window, never below 1: with all but two used up, the deadline is
    // 2.
    const int deadline =
        std::max(1, dealing::DealerSource::COMBO_WINDOW - game->moves_without_clear());
    if (std::optional<TrioPlan> plan = described_if_verified(combo_build(initial_mask, deadline))) {
      const ComboInfo info = combo_info(*plan);
      combos[plan_key(plan->ids, plan->solution)] = info;
      safe.push_back(info.verified_continuation);
      candidates.push_back(std::move(*plan));
    }
  }
  return safe;
}

std::vector<TrioPlan> RhythmDealer::unlock_narrowing(std::vector<TrioPlan> candidates,
                                                     double chance) {
  if (!unlock_requested) return candidates;
  if (std::none_of(candidates.begin(), candidates.end(),
                   [](const TrioPlan& plan) { return plan.unlock_target.has_value(); })) {
    return candidates;
  }
  // The random draw is spent only once an unlock was requested and a candidate offers one, which
  // keeps the random sequence unchanged in other deals.
  if (rng->randf() >= chance) return candidates;
  return narrowed(candidates, [](const TrioPlan& plan) { return plan.unlock_target.has_value(); });
}

// Writes what later deals read about this choice, so it must run only for the plan that is really
// dealt.
void RhythmDealer::finish_choice(TrioPlan& best, bool note_visible_cleanup) {
  const int m = game->director_moves();
  if (note_visible_cleanup && _has_visible_cleanup(best, true)) state.last_visible_cleanup = m;
  state.previous_square_windows = legal_count(initial_mask, SQUARE_ID);
  // Cleared first, so an older promise cannot outlive this choice when the new plan has no next
  // finisher.
  state.combo_finisher.reset();
  if (best.unlock_target) state.last_unlock_offer = m;
  const auto combo = combos.find(plan_key(best.ids, best.solution));
  if (combo != combos.end() && combo->second.next_finisher) {
    state.combo_finisher =
        dealing::ComboFinisher{best.final_mask, to_json(*combo->second.next_finisher)};
  }
  // Called for its side effects: it refreshes the plan's rhythm profile and score before annotate
  // copies them.
  candidate_weight(best);
}

std::vector<TrioPlan> RhythmDealer::easy_opening_pool(std::vector<TrioPlan> candidates) {
  const auto unforced = [](const TrioPlan& p) { return p.forced == 0; };
  if (std::none_of(candidates.begin(), candidates.end(), unforced)) return candidates;
  std::vector<TrioPlan> pool = narrowed(std::move(candidates), unforced);
  double easiest = 1.0;
  for (const TrioPlan& p : pool) easiest = std::min(easiest, p.difficulty);
  // The ceiling follows the easiest plan but never drops below 0.30: an easiest difficulty of 0.20
  // gives 0.30, one of 0.40 gives 0.43.
  const double ceiling = std::max(0.30, easiest + 0.03);
  return narrowed(std::move(pool),
                  [ceiling](const TrioPlan& p) { return p.difficulty <= ceiling; });
}

// Gathers extra constructed hands, narrows the pool by priority, then draws. On success candidates
// is replaced by the final pool and the returned index refers to that new list. Every early return
// gives 0 and leaves candidates untouched.
std::size_t RhythmDealer::choose_profiled(std::vector<TrioPlan>& candidates) {
  if (candidates.empty() || cancelled_now()) return 0;
  const BoardMask mask = initial_mask;
  const int m = game->director_moves();
  const int occ = features.occupied;
  const bool easy = rhythm.easy_opening.value_or(false);
  const bool preparing = rhythm.assist_sets_left >= 2;
  auto any = [](const std::vector<TrioPlan>& plans, auto test) {
    return std::any_of(plans.begin(), plans.end(), test);
  };

  std::vector<TrioPlan> pool = candidates;
  std::optional<TrioPlan> visible;
  if (!preparing && !any(pool, [](const TrioPlan& p) { return p.continuation; })) {
    visible = _offer_visible_cleanup(pool);
  }
  // A visible cleanup replaces the whole pool, and shown then switches off the constructed
  // additions and the later preferences that could compete with it.
  if (visible) pool = {*visible};
  const bool shown = visible.has_value();
  if (cancelled_now()) return 0;

  if (!shown && easy &&
      !any(pool, [](const TrioPlan& p) { return p.forced == 0 && p.difficulty <= 0.35; })) {
    if (std::optional<TrioPlan> plan = described_if_verified(forgiving_opening_hand(mask))) {
      pool.push_back(std::move(*plan));
    }
  }
  if (!shown && rhythm.challenge_probe) add_contrast_hand(pool);
  update_answer_window();
  if (!shown) {
    add_relief_hands(pool);
    add_unlock_attempt(pool);
    add_owed_finisher(pool);
  }
  const std::vector<bool> safe_flags = combo_safety(pool, !shown && !easy);
  if (cancelled_now()) return 0;
  // Safety is remembered by plan key because the filters below drop and reorder plans, which would
  // make positions in the pool meaningless.
  std::set<PlanKey> safe_keys;
  for (std::size_t i = 0; i < pool.size() && i < safe_flags.size(); ++i) {
    if (safe_flags[i]) safe_keys.insert(plan_key(pool[i].ids, pool[i].solution));
  }
  auto is_safe = [&safe_keys](const TrioPlan& p) {
    return safe_keys.contains(plan_key(p.ids, p.solution));
  };

  std::vector<TrioPlan> promised_plans;
  for (const TrioPlan& plan : pool) {
    if (promised(plan)) promised_plans.push_back(plan);
  }

  std::vector<TrioPlan> sweeps;
  if (rhythm.visible_cleanup_due && !shown) {
    for (const TrioPlan& plan : pool) {
      // A sweep must clear a line with its first piece and leave at least 6 cells fewer: from 30
      // occupied, 24 or less.
      if (plan.line_counts[0] > 0 && end_occupied(plan) <= occ - 6) sweeps.push_back(plan);
    }
    if (sweeps.empty() && !cancelled_now()) {
      const int free_id = draw_index(mask, {});
      if (free_id >= 0) {
        const std::optional<CleanupRoute> route = sweep_cleanup(mask, free_id);
        if (route && route->final_mask != 0 && !route->line_counts.empty() &&
            route->line_counts.front() > 0) {
          const std::optional<RawTrio> raw = pad_route(mask, *route);
          // Checked again after padding, since the added pieces can use up the cells the route
          // freed.
          if (raw && occupied_count(raw->final_mask) <= occ - 6) {
            if (std::optional<TrioPlan> plan = acceptable_if_verified(raw)) {
              plan->extra["visible_cleanup_setup"] = true;
              sweeps.push_back(std::move(*plan));
            }
          }
        }
      }
    }
  }

  // The branches are ranked and only the first that applies runs: promised plans, preparation,
  // sweeps, emptying the board, then combo safety.
  if (!promised_plans.empty()) {
    pool = promised_plans;
  } else if (preparing) {
    // While preparing, a plan must not clear the board or answer it directly. It needs either a
    // route longer than one hand or a cleared line and a lighter board.
    pool = narrowed(pool, [this, occ](const TrioPlan& p) {
      return !p.all_clear && offered_answers(p) == 0 &&
             ((p.route && p.route->steps() > 3) || (p.lines >= 1 && end_occupied(p) < occ));
    });
  } else if (!sweeps.empty()) {
    pool = sweeps;
    state.visible_cleanup_retry_at = m + 3;
  } else if (rhythm.cleanup_priority.value_or(false) || rhythm.strong_aid) {
    std::vector<TrioPlan> emptying;
    for (const TrioPlan& p : pool) {
      if (p.all_clear || (p.route && p.route->final_mask == 0)) emptying.push_back(p);
    }
    if (!emptying.empty()) {
      pool = narrowed(emptying, is_safe);
    } else if (!safe_keys.empty()) {
      std::vector<TrioPlan> safe;
      for (const TrioPlan& p : pool) {
        if (is_safe(p)) safe.push_back(p);
      }
      if (!safe.empty()) {
        pool = narrowed(
            safe, [this, occ](const TrioPlan& p) { return p.lines >= 1 && end_occupied(p) < occ; });
      }
    }
  } else if (!safe_keys.empty() && !easy) {
    pool = narrowed(pool, is_safe);
  }

  if (easy) pool = easy_opening_pool(std::move(pool));
  // Sweeps bypass the rhythm filters, which could otherwise discard them for ending too empty.
  // Promised plans are filtered even when sweeps were found.
  if (sweeps.empty() || !promised_plans.empty()) pool = filter_rhythm(std::move(pool));
  if (sweeps.empty()) pool = unlock_narrowing(std::move(pool), 0.75);
  if (promised_plans.empty() && !shown && sweeps.empty()) {
    pool = _prefer_stackable_hands(_after_clear_candidates(std::move(pool)));
  }
  if (cancelled_now() || pool.empty()) return 0;

  const std::size_t chosen = pick_profiled(pool);
  // Profiling may have been interrupted, so a cancelled deal stops here before finish_choice
  // writes its memory.
  if (is_cancelled()) return 0;
  finish_choice(pool[chosen], true);
  // Runs after finish_choice so that the chosen plan carries its refreshed profile.
  for (TrioPlan& plan : pool) annotate(plan);
  candidates = std::move(pool);
  return chosen;
}

// Copies what was stored under the plan's key into its extra. A plan that was never weighed has no
// rhythm profile and gets no such entry.
void RhythmDealer::annotate(TrioPlan& plan) {
  StackDealer::annotate(plan);
  const PlanKey key = plan_key(plan.ids, plan.solution);
  if (auto it = rhythm_profiles.find(key); it != rhythm_profiles.end()) {
    plan.extra["rhythm_profile"] = to_json(it->second);
  }
  if (auto it = unlock_decisions.find(key); it != unlock_decisions.end()) {
    plan.extra["unlock_decision"] = to_json(it->second);
  }
  // Only a newly started staged cleanup lists the avoided families, not one continued from before.
  if (plan.route && plan.route->kind == "staged_cleanup" && !plan.route->continued) {
    engine::Json families = engine::Json::array();
    for (int family : staged_avoided_families) families.push_back(family);
    plan.extra["avoided_direct_families"] = families;
  }
}

}  // namespace dealers
