// Board clean-ups of the rhythm dealer: the direct answers it holds back, staged routes over two
// hands, assist routes inside a help window, visible clean-ups after a long dry spell, and the
// exact-cover step with its piece minimum and forbidden families.

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_set>

#include "dealers/rating_order.hpp"
#include "dealers/rhythm_dealer.hpp"

namespace dealers {
// Finds routes that empty the board and turns them into plans the dealer can hand out. Families
// that clear the starting board in one placement are scanned once and shared: offered_answers
// counts them in a plan, and cleanup_route keeps them out of a staged route's first hand.
// cover_minimum and cover_forbidden steer tile_gap as members, so whoever sets them must reset
// them before returning. A cover tells which cells get filled, not that its pieces can go down in
// that order, so staged routes and visible hands are replayed with their line clears before use.
const std::map<int, bool>& RhythmDealer::direct_answers() {
  // A non-empty map means the scan is done, which is why the sentinel below matters: without it, a
  // board with no answers would be scanned again on each call. configure() empties the map for the
  // next deal.
  if (!exact_answers.empty()) return exact_answers;
  for (const StackAction& action : finishing(initial_mask)) {
    if (action.board == 0) exact_answers[family_of(action.index)] = true;
  }
  // The sentinel marks the scan as done also when nothing answers.
  exact_answers[-1] = false;
  return exact_answers;
}

// Counts seats, not families: two pieces of the same answering family count as 2. Seats with a
// negative id are skipped.
int RhythmDealer::offered_answers(const TrioPlan& plan) {
  const std::map<int, bool>& answers = direct_answers();
  int count = 0;
  for (int id : plan.ids) {
    if (id < 0) continue;
    // The value is tested as well as the key, because the map also holds the sentinel entry with
    // the value false.
    const auto it = answers.find(family_of(id));
    if (it != answers.end() && it->second) ++count;
  }
  return count;
}

// Replays the route on a copy of the board, line clears included, and fails at the first illegal
// step. The board must be empty after the last piece and must not be empty after any of the first
// three.
bool RhythmDealer::verify_route(BoardMask mask, const CleanupRoute& route) {
  const int steps = route.steps();
  // Four to six pieces means the route needs a second hand and fits into two. The size comparison
  // also protects the indexing of solution in the loop.
  if (steps < 4 || steps > 6 || route.solution.size() != route.ids.size()) return false;
  BoardMask board = mask;
  for (int i = 0; i < steps; ++i) {
    const int id = route.ids[static_cast<std::size_t>(i)];
    if (id < 0 || id >= catalog_size()) return false;
    const board::Shape& shape = game->shape_catalog()[static_cast<std::size_t>(id)];
    const Origin origin = route.solution[static_cast<std::size_t>(i)];
    if (!game->_sim_can_place(board, shape, origin)) return false;
    board = game->_sim_place_and_clear(board, shape, origin).board;
    // The first hand must not be an immediate answer.
    if (board == 0 && i < TRIO_SIZE) return false;
  }
  return board == 0;
}

// Tries the assist route first if strong help is on, and falls through to the staged search when
// that finds nothing. The staged search joins one opening placement to an exact cover of the board
// it leaves. Returns nullopt if neither works.
std::optional<CleanupRoute> RhythmDealer::cleanup_route(BoardMask mask) {
  // Earned relief gets an assist route only if its own draw also set the goal; ordinary assist
  // windows need no goal here.
  if (rhythm.strong_aid && (!rhythm.earned_relief || intent.goal) && !rhythm.rebuilding &&
      mask != 0) {
    if (std::optional<CleanupRoute> route = _strong_cleanup_route(mask)) {
      route->kind = "assist_cleanup";
      return route;
    }
  }
  if (!intent.goal || rhythm.rebuilding || mask == 0 || occupied_count(mask) > 40)
    return std::nullopt;

  // A copy, so the lambda below does not depend on the member map.
  const std::map<int, bool> banned = direct_answers();
  auto is_banned = [&banned, this](int id) {
    const auto it = banned.find(family_of(id));
    return it != banned.end() && it->second;
  };
  std::vector<StackAction> prefixes;
  std::vector<int> taken;
  auto taken_already = [&taken, this](int id) {
    return std::find(taken.begin(), taken.end(), family_of(id)) != taken.end();
  };
  for (const StackAction& action : finishing(mask)) {
    // Line-clearing openings take at most two of the four places, which leaves room for at least
    // two quiet placements from the next loop if it finds them.
    if (prefixes.size() == 2) break;
    // An opening that empties the board would leave no route to stage, and one family gets one
    // place so that the few attempts differ.
    if (action.board == 0 || shape_cells(action.index) == 1 || is_banned(action.index) ||
        taken_already(action.index)) {
      continue;
    }
    prefixes.push_back(action);
    taken.push_back(family_of(action.index));
  }
  for (const StackAction& action : stack_options(mask, {}, true)) {
    if (prefixes.size() >= 4) break;
    if (action.lines > 0 || is_banned(action.index) || taken_already(action.index)) continue;
    prefixes.push_back(action);
    taken.push_back(family_of(action.index));
  }

  std::vector<int> forbidden;
  for (const auto& [family, answers] : banned) {
    if (family >= 0 && answers) forbidden.push_back(family);
  }
  // One opening plus a tail of at least three pieces gives the four that verify_route demands.
  cover_minimum = 3;
  // The first pass keeps answering families out of the tail altogether. The second lets them in,
  // and the reordering below then pushes them as late as possible.
  for (int pass = 0; pass < 2; ++pass) {
    cover_forbidden = pass == 0 ? forbidden : std::vector<int>{};
    for (const StackAction& prefix : prefixes) {
      checkpoint();
      // Breaks instead of returning, so that the reset of the cover members after the loops still
      // runs.
      if (is_cancelled()) break;
      staged_attempts += 1;
      const std::optional<CleanupRoute> tail = exact_cleanup(prefix.board, -1, 5, 320);
      if (!tail) continue;
      // Answer pieces, if the tail needs them, go last: into the second hand.
      std::vector<int> order;
      for (int i = 0; i < tail->steps(); ++i) {
        if (!is_banned(tail->ids[static_cast<std::size_t>(i)])) order.push_back(i);
      }
      for (int i = 0; i < tail->steps(); ++i) {
        if (is_banned(tail->ids[static_cast<std::size_t>(i)])) order.push_back(i);
      }
      CleanupRoute route;
      route.add_step(prefix.index, prefix.origin, prefix.lines);
      for (int i : order) {
        // The 0 is a placeholder: which step clears a line depends on the new order, so the counts
        // are filled in by the replay below.
        route.add_step(tail->ids[static_cast<std::size_t>(i)],
                       tail->solution[static_cast<std::size_t>(i)], 0);
      }
      route.final_mask = 0;
      const int first_hand = std::min(TRIO_SIZE, route.steps());
      // With a tail of three pieces of which two are answers, the order is opening, plain, answer,
      // answer: the third seat holds an answer and the route is dropped.
      if (std::any_of(route.ids.begin(), route.ids.begin() + first_hand, is_banned)) continue;
      // Moving pieces can complete lines earlier than the cover assumed, so the new order has to
      // prove itself on the real board.
      if (!verify_route(mask, route)) continue;
      BoardMask board = mask;
      for (int i = 0; i < route.steps(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const board::SimPlacement sim = board::sim_place_and_clear(
            board, shape_data[static_cast<std::size_t>(route.ids[k])], route.solution[k]);
        route.line_counts[k] = sim.cleared_lines;
        board = sim.board;
      }
      route.kind = "staged_cleanup";
      route.guided_seats = 3;
      staged_avoided_families = forbidden;
      // Later searches in the same deal use tile_gap too and would otherwise inherit the limits of
      // this one.
      cover_forbidden.clear();
      cover_minimum = 0;
      return route;
    }
  }
  cover_forbidden.clear();
  cover_minimum = 0;
  return std::nullopt;
}

// One step of the depth-first cover search. path holds positions in cover_actions, remaining the
// cells still to fill; on success the path is stored in cover_solution.
bool RhythmDealer::tile_gap(BoardMask remaining, std::vector<int>& path) {
  int singles = 0;
  bool needed = cover_required >= 0;
  for (int position : path) {
    const CoverAction& piece = cover_actions[static_cast<std::size_t>(position)];
    if (piece.size == 1) ++singles;
    if (piece.id == cover_required) needed = false;
  }
  const int length = static_cast<int>(path.size());
  // Tested before the node count and the limits, so a cover that uses exactly cover_step_limit
  // pieces is still accepted.
  if (remaining == 0) {
    // Too few pieces is not a cover here: the search goes on past it.
    if (needed || length < cover_minimum) return false;
    cover_solution = path;
    return true;
  }
  ++cover_nodes;
  ++cover_total_nodes;
  if (cover_total_nodes % 8 == 0) checkpoint();
  // Rounds up the number of pieces needed at nine cells each: 10 cells give 18 / 9 = 2. With two
  // pieces placed and a limit of 3, 2 + 2 > 3 ends the branch.
  const int lower_bound = (std::popcount(remaining) + 8) / 9;
  if (cover_nodes >= cover_budget || length >= cover_step_limit ||
      length + lower_bound > cover_step_limit) {
    return false;
  }
  // Below the minimum, path length is part of the state, since a longer path to the same cells may
  // satisfy the minimum where a shorter one fails. With a minimum of 3, lengths 1 and 2 give 8 and
  // 16, while 3 and 5 both give 24. The low bits hold the missing required piece and the singles.
  const SearchKey key{remaining,
                      (std::min(length, cover_minimum) << 3) | (needed ? 4 : 0) | singles};
  auto seen = cover_seen.find(key);
  // The same state reached earlier with as few or fewer pieces had at least as much room left, so
  // searching it again gains nothing.
  if (seen != cover_seen.end() && seen->second <= length) return false;
  cover_seen[key] = length;

  return branch_on_tightest_cell(remaining, path, needed, [&](const CoverAction& piece) {
    // A piece must lie wholly inside the cells still open; one that sticks out would overlap a
    // filled cell or leave the gap.
    if ((piece.mask & ~remaining) != 0 || piece.size == 1) return false;
    return std::find(cover_forbidden.begin(), cover_forbidden.end(), family_of(piece.id)) ==
           cover_forbidden.end();
  });
}

// Replays the hand and accepts it as soon as the board is empty, even if seats remain. Emptying it
// with the first piece counts only with allow_direct.
bool RhythmDealer::_has_visible_cleanup(const TrioPlan& plan, bool allow_direct) {
  if (!plan.all_clear || initial_mask == 0) return false;
  BoardMask board = initial_mask;
  bool cleared = false;
  for (int i = 0; i < TRIO_SIZE; ++i) {
    const int id = plan.ids[static_cast<std::size_t>(i)];
    if (id < 0 || id >= catalog_size()) return false;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    const Origin origin = plan.solution[static_cast<std::size_t>(i)];
    if (!board::sim_can_place(board, data, origin)) return false;
    const board::SimPlacement sim = board::sim_place_and_clear(board, data, origin);
    // A first piece that clears no line has to look sensible by itself, touching its surroundings
    // and filling a gap.
    if (i == 0 && sim.board != 0 && sim.cleared_lines == 0) {
      const BoardMask part = data.base_mask << board::cell_index(origin.x, origin.y);
      const dealing::PlacementFit fit = geometry.action(board, part, sim.board, 0);
      if (fit.contact_ratio < 0.35 || fit.gap_completion < 0.25) return false;
    }
    cleared = cleared || sim.cleared_lines > 0;
    // Some line must be gone by the second piece; a hand whose clears all come with the third is
    // turned down.
    if (i == 1 && !cleared) return false;
    board = sim.board;
    if (board == 0) return allow_direct || i > 0;
  }
  return false;
}

bool RhythmDealer::_cleanup_piece(int id) const {
  return id >= 0 && id < catalog_size() && !spec(id).special && spec(id).cells >= 2;
}

// Keeps the first action for each resulting board, in the given order, until limit is reached.
// Different pieces that leave the same board lead to the same follow-up search.
std::vector<StackAction> RhythmDealer::_distinct_cleanup_actions(
    const std::vector<StackAction>& options, int limit) const {
  std::vector<StackAction> out;
  for (const StackAction& option : options) {
    if (static_cast<int>(out.size()) >= limit) break;
    const bool seen = std::any_of(out.begin(), out.end(), [&option](const StackAction& taken) {
      return taken.board == option.board;
    });
    if (!seen) out.push_back(option);
  }
  return out;
}

// The common gate for constructed hands: legal ids, the usual acceptance, a verified witness, a
// visible clean-up and no direct answer in any seat. The number of pieces until the clear is noted
// on the plan.
std::optional<TrioPlan> RhythmDealer::_prepare_visible_cleanup(const std::optional<RawTrio>& raw,
                                                               int clear_in) {
  if (!raw) return std::nullopt;
  for (int id : raw->ids) {
    if (id < 0 || id >= catalog_size()) return std::nullopt;
  }
  TrioPlan plan = describe(initial_mask, *raw);
  if (!acceptable(plan) || !verified(initial_mask, plan)) return std::nullopt;
  if (!_has_visible_cleanup(plan, false) || offered_answers(plan) > 0) return std::nullopt;
  plan.extra["visible_cleanup_in"] = clear_in;
  return plan;
}

std::optional<TrioPlan> RhythmDealer::_offer_visible_cleanup(
    const std::vector<TrioPlan>& candidates) {
  const int m = game->director_moves();
  const BoardMask start = initial_mask;
  const int last = std::max(state.last_visible_cleanup, state.last_clear);
  // Counts from the later of the last offer and the last clear. With that at 250, move 349 is too
  // early and move 350 may search.
  if (m - last < VISIBLE_CLEANUP_WAIT || m < state.visible_cleanup_retry_at || rhythm.rebuilding ||
      start == 0) {
    return std::nullopt;
  }
  if (std::any_of(candidates.begin(), candidates.end(),
                  [](const TrioPlan& plan) { return plan.continuation; })) {
    return std::nullopt;
  }
  rhythm.visible_cleanup_due = true;
  // Set before the search, so that a failed attempt also waits six moves instead of repeating the
  // work on each deal.
  state.visible_cleanup_retry_at = m + VISIBLE_CLEANUP_RETRY;

  for (const TrioPlan& plan : candidates) {
    if (_has_visible_cleanup(plan)) return plan;
  }

  std::vector<StackAction> closing;
  for (const StackAction& action : finishing(start)) {
    if (action.board != 0 && _cleanup_piece(action.index)) closing.push_back(action);
  }
  std::vector<StackAction> starters = _distinct_cleanup_actions(closing, 8);
  if (cancelled_now()) return std::nullopt;
  int setups = 0;
  for (const StackAction& action : stack_options(start, {}, true)) {
    if (setups == 2) break;
    if (action.lines > 0 || !_cleanup_piece(action.index)) continue;
    const bool seen =
        std::any_of(starters.begin(), starters.end(),
                    [&action](const StackAction& s) { return s.board == action.board; });
    if (seen) continue;
    const dealing::PlacementFit fit = geometry.action(start, action.part, action.board, 0);
    if (fit.contact_ratio < 0.35 || fit.gap_completion < 0.25) continue;
    starters.push_back(action);
    ++setups;
  }

  std::optional<TrioPlan> short_plan;
  for (const StackAction& starter : starters) {
    const PartialTrio first = append_action(empty_path(start), starter);
    std::vector<StackAction> closers;
    for (const StackAction& action : finishing(starter.board)) {
      if (_cleanup_piece(action.index)) closers.push_back(action);
    }
    for (const StackAction& second : _distinct_cleanup_actions(closers, 4)) {
      checkpoint();
      if (is_cancelled()) return std::nullopt;
      const PartialTrio two = append_action(first, second);
      if (second.board == 0) {
        // A two-piece clear is kept in reserve while the search goes on for a three-piece one,
        // which is returned at once when found.
        if (!short_plan) short_plan = _prepare_visible_cleanup(complete(two), 2);
        continue;
      }
      for (const StackAction& last_move : finishing(second.board)) {
        if (last_move.board != 0 || !_cleanup_piece(last_move.index)) continue;
        const PartialTrio three = append_action(two, last_move);
        if (std::optional<TrioPlan> plan = _prepare_visible_cleanup(three.raw, 3)) return plan;
      }
    }
  }

  // Shared row or column gaps that no piece closes alone at the start of a hand.
  if (std::optional<CleanupRoute> tiling = exact_cleanup(start, -1, 3, 320);
      tiling && tiling->steps() == TRIO_SIZE) {
    static constexpr std::array<std::array<int, 3>, 6> ORDERS = {
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    // The same three placements can be legal or clear lines in one order and not in another, so
    // the six orders are replayed in turn until one passes the gate.
    for (const std::array<int, 3>& order : ORDERS) {
      RawTrio raw;
      BoardMask board = start;
      bool legal = true;
      for (int k = 0; k < TRIO_SIZE && legal; ++k) {
        const std::size_t step = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        const int id = tiling->ids[step];
        const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
        legal = board::sim_can_place(board, data, tiling->solution[step]);
        if (!legal) break;
        const board::SimPlacement sim =
            board::sim_place_and_clear(board, data, tiling->solution[step]);
        raw.ids[static_cast<std::size_t>(k)] = id;
        raw.solution[static_cast<std::size_t>(k)] = tiling->solution[step];
        raw.line_counts[static_cast<std::size_t>(k)] = sim.cleared_lines;
        board = sim.board;
      }
      if (!legal) continue;
      raw.final_mask = board;
      if (std::optional<TrioPlan> plan = _prepare_visible_cleanup(raw, 3)) return plan;
    }
  }
  return short_plan;
}

// Tries the cheapest kind of clean-up first and returns the first hit. An assist window counts 3,
// 2, 1: at 3 and 2 it prepares a longer route, at 1 it looks for a quick finish.
std::optional<CleanupRoute> RhythmDealer::_strong_cleanup_route(BoardMask mask) {
  const int free_id = draw_index(mask, {});
  if (free_id == -1) return std::nullopt;
  const bool preparing = rhythm.assist_sets_left >= 2;

  if (!preparing) {
    if (std::optional<CleanupRoute> route = exact_cleanup(mask, -1, 2, 180)) {
      route->free_id = free_id;
      route->guided_seats = 2;
      return route;
    }
  }
  // While preparing, a cover of four pieces or more spans more than the current hand.
  cover_minimum = preparing ? 4 : 0;
  std::optional<CleanupRoute> long_cover = exact_cleanup(mask, -1, 8, 750);
  cover_minimum = 0;
  if (long_cover) {
    long_cover->free_id = free_id;
    long_cover->guided_seats = std::min(3, long_cover->steps());
    return long_cover;
  }
  if (preparing) return sweep_cleanup(mask, free_id);

  if (auto route = cleanup_after_clear(mask, free_id)) return route;
  const bool priority = rhythm.cleanup_priority.value_or(false);
  // With cleanup priority the sweep moves behind the route with a free piece; otherwise it comes
  // first. An unset priority, as after earned relief, counts as false.
  if (!priority) {
    if (auto sweep = sweep_cleanup(mask, free_id)) return sweep;
  }

  if (auto route = cleanup_after_free_piece(mask, free_id)) return route;
  if (priority && !is_cancelled()) return sweep_cleanup(mask, free_id);
  return std::nullopt;
}

}  // namespace dealers
