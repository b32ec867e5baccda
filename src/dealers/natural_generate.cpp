// The contract and the generation loop: candidates from a continued route, an unlock plan, a
// clean-up route and the attempts, each verified before it joins the pool; the acceptance
// filter; the greedy fallback; the profiled choice; the route promise and the report.

#include <algorithm>
#include <set>

#include "dealers/human_choice_profiler.hpp"
#include "dealers/natural_dealer.hpp"
#include "engine/time/clock.hpp"

namespace dealers {

// Turns a board into a proven trio of pieces. configure copies the catalog tables, the generator
// and the remembered state, so it has to run before generate, which reads them. describe replays a
// raw trio into a plan with its measures, and verified has the source check that plan against the
// starting board. Plans then pass acceptable and choose_profiled, and the winner updates the
// carried state. Cancelled and failed deals return that state too, with the changes made so far.
void NaturalDealer::configure(dealing::DealerSource& source, const dealing::NaturalState& memory) {
  game = &source;
  rng = &source.generator_rng();
  state = memory;
  line_masks = source.simulation_line_masks();
  popcounts = source.simulation_popcounts();

  const std::vector<board::Shape>& catalog = source.shape_catalog();
  const std::vector<int>& representatives = source.catalog_representatives();
  const std::size_t size = catalog.size();
  shape_data.clear();
  cells_.assign(size, 0);
  families_.assign(size, -1);
  special_.assign(size, false);
  removed_.assign(size, false);
  for (std::size_t id = 0; id < size; ++id) {
    shape_data.push_back(source._sim_shape_data(catalog[id]));
    cells_[id] = static_cast<int>(catalog[id].size());
    // The representatives list may be shorter than the catalog; an id past its end becomes a
    // family of its own.
    families_[id] = id < representatives.size() ? representatives[id] : static_cast<int>(id);
    special_[id] = source._is_special_shape(catalog[id]);
  }
  for (int id : source.REMOVED_SHAPES()) {
    if (id >= 0 && static_cast<std::size_t>(id) < size)
      removed_[static_cast<std::size_t>(id)] = true;
  }
  groups.clear();
  for (std::size_t id = 0; id < size; ++id) {
    // A removed id joins no group, so a family with no other ids gets no weight in generate.
    if (removed_[id]) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const FamilyGroup& g) { return g.family == families_[id]; });
    if (group == groups.end()) {
      groups.push_back({families_[id], {}});
      group = groups.end() - 1;
    }
    group->ids.push_back(static_cast<int>(id));
  }
  initial_options.assign(size, -1);
  puzzle_flag_ = source._flow_enabled("puzzle");
  rhythm_flag_ = source._flow_enabled("rhythm");
  robustness_flag_ = source._flow_enabled("robustness");
}

void NaturalDealer::checkpoint() {
  game->_generator_checkpoint();
}

bool NaturalDealer::is_cancelled() const {
  return game->_flow_enabled("cancelled");
}

// Replays the raw trio seat by seat and derives the measures from that replay. The ids must
// already be valid catalog indexes, because they are used here without a range check.
TrioPlan NaturalDealer::describe(BoardMask mask, const RawTrio& raw) {
  TrioPlan plan;
  plan.ids = raw.ids;
  plan.solution = raw.solution;
  plan.line_counts = raw.line_counts;
  plan.fallback = raw.fallback;
  plan.route = raw.route;
  plan.unlock_target = raw.unlock_target;
  plan.unlock_after = raw.unlock_after;

  BoardMask board = mask;
  int seats = 0;
  std::array<int, TRIO_SIZE> families{};
  for (int i = 0; i < TRIO_SIZE; ++i) {
    const int id = raw.ids[i];
    plan.shapes[i] = game->shape_catalog()[static_cast<std::size_t>(id)];
    plan.cells += shape_cells(id);
    families[i] = family_of(id);
    const int known = initial_options[static_cast<std::size_t>(id)];
    const int options = known >= 0 ? known : legal_count(mask, id);
    seats += options;
    // No place on the starting board means that this piece can be played only after earlier ones
    // have changed the board.
    if (options == 0) ++plan.forced;
    const board::SimPlacement sim = board::sim_place_and_clear(
        board, shape_data[static_cast<std::size_t>(id)], raw.solution[i]);
    plan.lines += sim.cleared_lines;
    if (sim.cleared_lines > 0 && sim.board == 0) plan.all_clear = true;
    board = sim.board;
  }
  plan.final_mask = board;
  plan.initial_options = seats;
  plan.end = analyze(board);
  const double narrow = 1.0 - std::min(seats / 72.0, 1.0);
  const double burden = std::clamp(plan.cells / 23.0, 0.0, 1.0);
  // With 18 seats, nothing forced, 23 cells and an end pressure of 0.5, this is 0.27 * 0.75 + 0 +
  // 0.26 + 0.16 = 0.6225. Seats stop mattering from 72 up and cells from 23 up.
  plan.difficulty = std::clamp(
      0.27 * narrow + 0.15 * plan.forced + 0.26 * burden + 0.32 * plan.end.pressure, 0.0, 1.0);
  plan.diversity = 0.0;
  // Sums to the number of distinct families: three different ones give 3, a pair and a single give
  // 0.5 + 0.5 + 1 = 2, three alike give 1.
  for (int i = 0; i < TRIO_SIZE; ++i) {
    plan.diversity +=
        1.0 / static_cast<double>(std::count(families.begin(), families.end(), families[i]));
  }
  plan.quality = 0.0;
  return plan;
}

// Two copies of a piece may share a trio, three may not. An all-clear is also refused when the
// deal began from a lone square, which is why this reads initial_mask and not the plan's final
// board.
bool NaturalDealer::acceptable(const TrioPlan& plan) {
  for (int id : plan.ids) {
    if (std::count(plan.ids.begin(), plan.ids.end(), id) > 2) return false;
  }
  return !(plan.all_clear && is_lone_square(initial_mask));
}

// Greedy, with no look-ahead and no random draw: each seat takes the best-valued placement on the
// board left by the one before. Returns nothing as soon as a seat finds no placement.
std::optional<RawTrio> NaturalDealer::fallback(BoardMask mask) {
  RawTrio raw;
  raw.fallback = true;
  BoardMask board = mask;
  std::vector<int> used;
  for (int step = 0; step < TRIO_SIZE; ++step) {
    bool have = false;
    double best_value = 0.0;
    int best_id = -1;
    Origin best_origin{};
    board::SimPlacement best_sim{};
    for (int id = 0; id < catalog_size(); ++id) {
      if (is_removed(id)) continue;
      const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
      const bool twice = std::count(used.begin(), used.end(), id) >= 2;
      for (int i = 0; i < data.origin_count; ++i) {
        if ((data.masks[i] & board) != 0) continue;
        const board::SimPlacement sim = simulate(board, data.masks[i]);
        // A third copy loses 10 points but stays eligible: a four-cell piece that clears one line
        // is worth 51, or 41 as a third copy, still far above a placement that clears nothing.
        const double value =
            50.0 * sim.cleared_lines + 0.25 * shape_cells(id) - (twice ? 10.0 : 0.0);
        // The flag admits the first placement even at a negative value; the strict comparison then
        // leaves ties with the lowest id and earliest origin.
        if (!have || value > best_value) {
          have = true;
          best_value = value;
          best_id = id;
          best_origin = data.origins[i];
          best_sim = sim;
        }
      }
      checkpoint();
    }
    if (!have) return std::nullopt;
    raw.ids[step] = best_id;
    raw.solution[step] = best_origin;
    raw.line_counts[step] = best_sim.cleared_lines;
    board = best_sim.board;
    used.push_back(best_id);
  }
  raw.final_mask = board;
  return raw;
}

bool NaturalDealer::verified(BoardMask mask, const TrioPlan& plan) {
  for (int id : plan.ids) {
    if (id < 0 || id >= catalog_size()) return false;
  }
  return game->_verify_trio_solution(mask, plan.shapes, plan.solution);
}

DealResult NaturalDealer::cancelled_result() const {
  DealResult result;
  result.state = state;
  result.report = DealReport{};
  result.report.kind = ReportKind::Cancelled;
  return result;
}

DealResult NaturalDealer::generate(BoardMask mask, int moves, int combo) {
  const std::uint64_t started = engine::ticks_usec();
  initial_mask = mask;
  initial_options.assign(shape_data.size(), -1);
  cover_total_nodes = 0;

  features = analyze(mask);
  intent = pacing(moves, combo);
  const int free = 64 - features.occupied;
  for (const FamilyGroup& group : groups) weights[group.family] = family_weight(group.family, free);

  std::vector<TrioPlan> candidates;
  std::set<std::array<int, TRIO_SIZE>> solved;
  // The id check must precede describe, which indexes the catalog. The returned pointer is valid
  // only until the next push_back, so the caller has to use it at once.
  auto offer = [&](const std::optional<RawTrio>& raw) -> TrioPlan* {
    if (!raw) return nullptr;
    for (int id : raw->ids) {
      if (id < 0 || id >= catalog_size()) return nullptr;
    }
    TrioPlan plan = describe(mask, *raw);
    if (!verified(mask, plan)) return nullptr;
    candidates.push_back(std::move(plan));
    return &candidates.back();
  };

  // A promise is consumed whatever happens; it is continued only from the board it expected.
  const std::optional<RoutePromise> prior = state.route;
  state.route.reset();
  if (prior && prior->expected == mask && !prior->ids.empty()) {
    CleanupRoute route;
    route.ids = prior->ids;
    route.solution = prior->solution;
    route.guided_seats = std::min(3, static_cast<int>(prior->ids.size()));
    route.kind = prior->kind.value_or("");
    route.continued = true;
    route.expected = prior->expected;
    if (TrioPlan* plan = offer(pad_route(mask, route))) {
      plan->continuation = true;
      // Setting the goal here also opens the clean-up search below when the board is not empty, so
      // a continued route can compete with a fresh one.
      intent.goal = true;
      state.goal_left = std::max(1, state.goal_left);
    }
  }

  const bool unlock_phase =
      intent.phase != "opening" && intent.phase != "recovery" && intent.phase != "breather";
  // The draw comes last, so the generator advances only when the move count and the phase allow a
  // plan; reordering these tests would shift later random choices.
  if (moves >= 12 && unlock_phase && rng->randf() < (intent.phase == "challenge" ? 0.75 : 0.30)) {
    offer(unlock_plan(mask));
  }

  // A goal skips the draw through short-circuiting. Without one, at least six moves must have
  // passed since the last clear: at move 20 a last clear at 14 qualifies, one at 15 does not.
  if (mask != 0 && (intent.goal || (features.occupied <= 40 && intent.help > 0.25 &&
                                    moves - state.last_clear >= 6 && rng->randf() < 0.22))) {
    if (const std::optional<CleanupRoute> route = cleanup_route(mask))
      offer(pad_route(mask, *route));
  }

  const int attempt_limit = puzzle_flag_ ? PUZZLE_ATTEMPTS : ATTEMPTS;
  const int random_attempts = puzzle_flag_ ? PUZZLE_RANDOM_ATTEMPTS : RANDOM_ATTEMPTS;
  // The first attempts draw three pieces and ask the solver for an order; the rest construct a
  // trio move by move. That is 16 and 8 normally, 2 and 4 in puzzle mode.
  for (int attempt = 0; attempt < attempt_limit; ++attempt) {
    checkpoint();
    if (is_cancelled()) return cancelled_result();
    counts.attempts += 1;
    std::optional<RawTrio> raw;
    if (attempt < random_attempts) {
      std::vector<int> ids;
      for (int k = 0; k < TRIO_SIZE; ++k) {
        const int id = draw_index(mask, ids);
        if (id != -1) ids.push_back(id);
      }
      if (ids.size() < static_cast<std::size_t>(TRIO_SIZE)) continue;
      // Sorted because solve is free to play the pieces in any order: draws 5, 2, 9 and 9, 5, 2
      // both give 2, 5, 9. A repeated hand is skipped, whether or not it was solved before, and
      // still uses up its attempt.
      std::array<int, TRIO_SIZE> key{ids[0], ids[1], ids[2]};
      std::sort(key.begin(), key.end());
      if (!solved.insert(key).second) continue;
      raw = solve(mask, ids);
    } else {
      const bool helpful = rng->randf() < intent.help;
      raw = construct(mask, helpful, intent.phase == "challenge");
    }
    offer(raw);
  }
  if (is_cancelled()) return cancelled_result();

  std::vector<TrioPlan> pool;
  for (TrioPlan& plan : candidates) {
    if (acceptable(plan)) pool.push_back(std::move(plan));
  }
  // The fallback runs only for an empty pool and bypasses acceptable: a trio that the filter would
  // refuse is preferred to none.
  const std::optional<RawTrio> last_resort = pool.empty() ? fallback(mask) : std::nullopt;
  auto failed = [&](ReportKind kind) {
    DealResult result;
    result.state = state;
    result.report.kind = kind;
    result.report.generator = NATURAL_GENERATOR_FAILED;
    result.report.proof_valid = false;
    return result;
  };
  if (pool.empty()) {
    if (!last_resort) return failed(ReportKind::NoLegalMove);
    pool.push_back(describe(mask, *last_resort));
  }
  const int candidate_count = static_cast<int>(pool.size());

  std::size_t chosen = choose_profiled(pool);
  if (is_cancelled()) return cancelled_result();

  // Every candidate was replayed before it entered the pool, so this should hold; should it
  // not, the next candidate and then the fallback serve, so a playable board never goes
  // without a trio.
  std::optional<TrioPlan> best;
  if (verified(mask, pool[chosen])) {
    best = std::move(pool[chosen]);
  } else {
    for (std::size_t k = 1; k < pool.size() && !best; ++k) {
      const std::size_t next = (chosen + k) % pool.size();
      if (verified(mask, pool[next])) best = std::move(pool[next]);
    }
    if (!best) {
      if (const std::optional<RawTrio> rescue = fallback(mask)) {
        TrioPlan plan = describe(mask, *rescue);
        if (verified(mask, plan)) best = std::move(plan);
      }
    }
    if (!best) return failed(ReportKind::ProofInvalid);
  }

  if (!best->human_profile) {
    HumanChoiceProfiler profiler;
    profiler.configure(*this);
    best->human_profile = profiler.profile(mask, *best);
    counts.profiles += 1;
    counts.max_profile_probes = std::max(counts.max_profile_probes, profiler.probes);
  }

  // A route of five steps deals its first three now and promises the last two. They were planned
  // for the board that the full trio leaves, so final_mask is stored and compared with the next
  // deal's board.
  if (best->route && best->route->steps() > TRIO_SIZE) {
    RoutePromise promise;
    promise.expected = best->final_mask;
    promise.ids.assign(best->route->ids.begin() + TRIO_SIZE, best->route->ids.end());
    promise.solution.assign(best->route->solution.begin() + TRIO_SIZE, best->route->solution.end());
    if (rhythm_flag_) promise.kind = best->route->kind;
    state.route = promise;
  }

  // History holds families, not ids, and is trimmed from the front, so twelve entries cover the
  // last four trios.
  for (int id : best->ids) state.history.push_back(family_of(id));
  if (state.history.size() > static_cast<std::size_t>(HISTORY_KEPT)) {
    state.history.erase(state.history.begin(),
                        state.history.end() - static_cast<std::ptrdiff_t>(HISTORY_KEPT));
  }
  counts.tiling_nodes = cover_total_nodes;

  const double elapsed_ms = static_cast<double>(engine::ticks_usec() - started) / 1000.0;
  DealResult result;
  // Must be built before best is moved into the result below.
  result.report = build_report(*best, candidate_count, attempt_limit, elapsed_ms);
  result.state = state;
  result.plan = std::move(best);
  return result;
}

DealReport NaturalDealer::build_report(const TrioPlan& best, int candidate_count, int attempt_limit,
                                       double generation_ms) {
  DealReport report;
  report.kind = ReportKind::Planned;
  report.generator = NATURAL_GENERATOR;
  report.human_profile = best.human_profile;
  report.generator_score = candidate_weight(best);
  report.phase = intent.phase;
  report.help = intent.help;
  report.difficulty_target = intent.target;
  report.difficulty_measured = best.difficulty;
  report.free = 64 - occupied_count(initial_mask);
  report.pressure = features.pressure;
  report.mobility = features.mobility;
  report.small_regions = features.small_regions;
  report.all_clear_offered = best.all_clear;
  report.cleanup_route_length = best.route ? best.route->steps() : 0;
  report.continuation = best.continuation;
  report.forced_order_pieces = best.forced;
  report.initial_options = best.initial_options;
  report.cells = best.cells;
  report.candidates = candidate_count;
  report.candidate_attempts = attempt_limit;
  report.solver_nodes = examined;
  report.rejected_unknown = rejected_unknown;
  report.rejected_infeasible = rejected_impossible;
  report.cleanup_scans = cleanup_scans;
  report.topology_before = features.topology;
  report.topology_after = best.end;
  report.choice_profile = best.choice_profile;
  report.goal_window = intent.goal;
  report.goal_sets_left = state.goal_left;
  report.guided_seats = best.route ? best.route->guided_seats : 0;
  report.tiling_nodes = cover_total_nodes;
  // Holds because generate builds a report only for a plan that verified has accepted.
  report.proof_valid = true;
  report.fallback = best.fallback;
  report.generation_ms = generation_ms;
  return report;
}

}  // namespace dealers
