// Clean-up routes (exact tilings of line unions, sweeps over real clears, the free piece first),
// unlock plans that open room for a large shape, and the padding of a route into a trio.

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "dealers/natural_dealer.hpp"
#include "dealers/rating_order.hpp"
#include "engine/core/cpu_dispatch.hpp"

namespace dealers {
namespace {

CleanupRoute one_step(const DealerAction& move) {
  CleanupRoute route;
  route.add_step(move.index, move.origin, move.lines);
  route.final_mask = move.board;
  return route;
}

}  // namespace

// Squaring favours lines close to full: one missing cell gives 16, two give 9, four give 1, and
// five or more give nothing.
int NaturalDealer::near_potential(BoardMask mask) const {
  int total = 0;
  for (BoardMask line : line_masks) {
    const int missing = 8 - dealing::popcount_with(popcounts, mask & line);
    const int near = std::max(0, 5 - missing);
    total += near * near;
  }
  return total;
}

// Higher is better, and an empty board scores 0. A row of six blocks alone gives -10.8 - 2 + 1.8 =
// -11.
double NaturalDealer::cleanup_value(BoardMask mask) const {
  return -1.8 * occupied_count(mask) - 2.0 * std::min(live_lines(mask, 0), live_lines(mask, 8)) +
         0.2 * near_potential(mask);
}

// Looks for rows and columns that together hold every block, then tiles their empty cells exactly,
// so that filling them clears the board. required is a shape id that must be used, or -1 for none;
// step_limit caps the pieces and budget the search nodes. The cover_ members are working state
// shared with tile_gap, so each call overwrites them.
PLINVOR_BIT_COUNT_CLONES std::optional<CleanupRoute> NaturalDealer::exact_cleanup(BoardMask mask,
                                                                                  int required,
                                                                                  int step_limit,
                                                                                  int budget) {
  if (mask == 0 || is_lone_square(mask)) return std::nullopt;
  cover_required = required;
  cover_step_limit = step_limit;
  // cover_total_nodes runs on across calls, so a late attempt gets only what earlier ones left
  // under the common limit.
  cover_budget = std::min(budget, TILING_NODE_LIMIT - cover_total_nodes);
  if (cover_budget <= 0) return std::nullopt;

  // Targets: a set of rows plus every column holding a block outside them.
  struct Target {
    BoardMask gap;
    int size;
  };
  std::vector<Target> targets;
  std::unordered_set<BoardMask> met;
  // Each of the 256 row sets fixes its columns. With two blocks in row 0 and one in row 5, column
  // 3, choosing row 0 adds column 3: 15 cells, less 3 blocks, leaves a gap of 12.
  for (int rows = 0; rows < 256; ++rows) {
    BoardMask target = 0;
    for (int r = 0; r < 8; ++r) {
      if ((rows >> r) & 1) target |= line_masks[static_cast<std::size_t>(r)];
    }
    const BoardMask outside = mask & ~target;
    for (int c = 0; c < 8; ++c) {
      const BoardMask column = line_masks[static_cast<std::size_t>(8 + c)];
      if ((outside & column) != 0) target |= column;
    }
    const BoardMask gap = target & ~mask;
    const int size = std::popcount(gap);
    // The bound takes nine cells as the most one piece can fill, so two steps allow a gap of at
    // most 18. Different row sets can lead to the same gap, and repeats are dropped.
    if (gap == 0 || size > 9 * step_limit || !met.insert(gap).second) continue;
    if (rows % 32 == 0) checkpoint();
    targets.push_back({gap, size});
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [](const Target& a, const Target& b) { return a.size < b.size; });
  // Smaller gaps are tried first, as they tend to need fewer pieces. Filling the whole board is
  // added as a last target unless it is already among the five.
  std::vector<Target> shortlist(targets.begin(),
                                targets.begin() + std::min<std::size_t>(5, targets.size()));
  const BoardMask whole = ~mask;
  const bool has_whole = std::any_of(shortlist.begin(), shortlist.end(),
                                     [whole](const Target& t) { return t.gap == whole; });
  if (!has_whole) shortlist.push_back({whole, 64 - occupied_count(mask)});
  // Six targets share a budget of 750 as 125 each, while 110 would give only 18 and is raised to
  // 24. The common node limit is applied again for each target.
  const int per_target = std::max(24, cover_budget / static_cast<int>(shortlist.size()));

  for (const Target& target : shortlist) {
    cover_nodes = 0;
    cover_budget = std::min(per_target, TILING_NODE_LIMIT - cover_total_nodes);
    if (cover_budget <= 0) break;

    cover_actions.clear();
    cover_cells.resize(64);
    for (std::vector<int>& listed_here : cover_cells) listed_here.clear();
    int listed = 0;
    for (int id = 0; id < catalog_size(); ++id) {
      // Removed shapes are left out, and of the special ones only the single cell may serve as a
      // tile.
      if (is_removed(id) || (is_special(id) && shape_cells(id) != 1)) continue;
      const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
      for (int i = 0; i < data.origin_count; ++i) {
        if (++listed % 16 == 0) checkpoint();
        const BoardMask cells = data.masks[i];
        // Only placements lying wholly inside the gap can be part of an exact tiling.
        if ((cells & ~target.gap) != 0) continue;
        const int position = static_cast<int>(cover_actions.size());
        cover_actions.push_back({id, data.origins[i], cells, std::popcount(cells)});
        // Lists the placement under each cell it covers; the loop drops the lowest set bit each
        // time round. The stored position indexes cover_actions, so that list must not be
        // reordered afterwards.
        for (BoardMask rest = cells; rest != 0; rest &= rest - 1) {
          cover_cells[static_cast<std::size_t>(std::countr_zero(rest))].push_back(position);
        }
      }
      checkpoint();
    }

    // States recorded for the previous target may have failed only on its node budget, so the
    // memory has to start empty here.
    cover_seen.clear();
    cover_solution.clear();
    std::vector<int> path;
    const bool tiled = tile_gap(target.gap, path);
    counts.tiling_nodes = cover_total_nodes;
    if (tiled) {
      std::vector<CoverAction> pieces;
      for (int position : cover_solution) {
        pieces.push_back(cover_actions[static_cast<std::size_t>(position)]);
      }
      // Tiles never overlap each other, so their order can be shuffled to vary which pieces are
      // dealt first. The replay below then checks the chosen order.
      for (std::size_t i = pieces.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(rng->randi_range(0, static_cast<std::int64_t>(i)));
        std::swap(pieces[i], pieces[j]);
      }
      // If the first three pieces are the same shape, the third is exchanged for a different one
      // further back, when the tiling has one.
      if (pieces.size() >= 3 && pieces[0].id == pieces[1].id && pieces[1].id == pieces[2].id) {
        for (std::size_t k = 3; k < pieces.size(); ++k) {
          if (pieces[k].id != pieces[0].id) {
            std::swap(pieces[2], pieces[k]);
            break;
          }
        }
      }
      // Comes after the other swaps so that the required shape ends up in the first position.
      if (required >= 0) {
        for (std::size_t k = 0; k < pieces.size(); ++k) {
          if (pieces[k].id == required) {
            std::swap(pieces[0], pieces[k]);
            break;
          }
        }
      }
      // Replay for real: an early clear removes crossing cells, so a tiling of the target can
      // still fail to empty the board.
      CleanupRoute route;
      route.tiling = true;
      BoardMask board = mask;
      for (const CoverAction& piece : pieces) {
        const board::ShapeData& data = shape_data[static_cast<std::size_t>(piece.id)];
        if (!board::sim_can_place(board, data, piece.origin)) return std::nullopt;
        const board::SimPlacement sim = board::sim_place_and_clear(board, data, piece.origin);
        route.add_step(piece.id, piece.origin, sim.cleared_lines);
        board = sim.board;
      }
      // Only an order that really empties the board is returned; if blocks remain, the loop goes
      // on to the next target.
      if (board == 0) {
        route.final_mask = 0;
        return route;
      }
    }
    if (cover_total_nodes >= TILING_NODE_LIMIT) break;
  }
  return std::nullopt;
}

// Depth-first search for an exact tiling. path holds positions in cover_actions, and the finished
// one is copied to cover_solution. A false result can mean that no tiling exists or that a limit
// was reached, so it proves nothing about the gap.
bool NaturalDealer::tile_gap(BoardMask remaining, std::vector<int>& path) {
  int singles = 0;
  bool needed = cover_required >= 0;
  for (int position : path) {
    const CoverAction& piece = cover_actions[static_cast<std::size_t>(position)];
    if (piece.size == 1) ++singles;
    if (piece.id == cover_required) needed = false;
  }
  if (remaining == 0) {
    // A complete tiling without the required shape counts as a failure, and the search goes back
    // for another.
    if (needed) return false;
    cover_solution = path;
    return true;
  }
  ++cover_nodes;
  ++cover_total_nodes;
  if (cover_total_nodes % 8 == 0) checkpoint();
  const int length = static_cast<int>(path.size());
  // Rounds up the least number of nine-cell pieces still needed: 19 cells need 3. With 6 pieces
  // placed and a limit of 8 this branch is cut at once.
  const int lower_bound = (std::popcount(remaining) + 8) / 9;
  if (cover_nodes >= cover_budget || length >= cover_step_limit ||
      length + lower_bound > cover_step_limit) {
    return false;
  }
  // Packs the rest of the state into one number: 4 while the required shape is missing, plus the
  // single cells used, so a missing shape with one single gives 5. The cap of two singles keeps
  // the parts from colliding.
  const SearchKey key{remaining, (needed ? 4 : 0) | singles};
  auto seen = cover_seen.find(key);
  // A state already reached with as few or fewer pieces is not searched again. A shorter path to
  // it is, because it has more steps left.
  if (seen != cover_seen.end() && seen->second <= length) return false;
  cover_seen[key] = length;

  // Besides fitting the remaining gap, a tiling may use no more than two single-cell pieces.
  return branch_on_tightest_cell(remaining, path, needed, [&](const CoverAction& piece) {
    return (piece.mask & ~remaining) == 0 && !(piece.size == 1 && singles >= 2);
  });
}

// Appends the tail to the prefix and marks the final board as empty without checking, so callers
// must pass only combinations that do clear it. One prefix step and four tail steps give five
// steps, of which three are guided.
CleanupRoute NaturalDealer::join_cleanup(const CleanupRoute& prefix,
                                         const std::optional<CleanupRoute>& tail,
                                         int free_id) const {
  CleanupRoute joined = prefix;
  if (tail) {
    for (int i = 0; i < tail->steps(); ++i) {
      joined.add_step(tail->ids[static_cast<std::size_t>(i)],
                      tail->solution[static_cast<std::size_t>(i)],
                      tail->line_counts[static_cast<std::size_t>(i)]);
    }
  }
  joined.final_mask = 0;
  joined.free_id = free_id;
  joined.guided_seats = std::min(3, joined.steps());
  return joined;
}

// Greedy search over up to seven openings and five follow-ups each, with the free piece third. An
// emptied board returns at once; otherwise the best-valued result is kept.
std::optional<CleanupRoute> NaturalDealer::sweep_cleanup(BoardMask mask, int free_id) {
  std::vector<DealerAction> first = gap_actions(mask);
  // With no clearing move available, moves that prepare a clear serve as openings instead.
  if (first.empty()) first = setup_actions(mask);

  std::optional<CleanupRoute> best;
  double best_value = 0.0;
  for (std::size_t k = 0; k < std::min<std::size_t>(7, first.size()); ++k) {
    const DealerAction& opening = first[k];
    CleanupRoute prefix = one_step(opening);
    prefix.free_id = free_id;
    prefix.guided_seats = 2;
    prefix.sweep = true;
    if (opening.board == 0) return prefix;

    const std::vector<DealerAction> second = gap_actions(opening.board);
    for (std::size_t j = 0; j < std::min<std::size_t>(5, second.size()); ++j) {
      CleanupRoute extended = prefix;
      extended.add_step(second[j].index, second[j].origin, second[j].lines);
      extended.final_mask = second[j].board;
      if (second[j].board == 0) return extended;
      // Without a free piece, only a sweep that empties the board can be returned, because the
      // best result is recorded further down.
      if (free_id < 0) continue;
      const std::vector<DealerAction> free_moves = actions(second[j].board, {free_id}, 1);
      if (free_moves.empty()) continue;
      const DealerAction& free_move = free_moves.front();
      extended.add_step(free_move.index, free_move.origin, free_move.lines);
      extended.final_mask = free_move.board;
      const int lines = opening.lines + second[j].lines + free_move.lines;
      // The 1000 for an empty board outweighs every other term, so such a result beats any partial
      // sweep.
      const double value =
          cleanup_value(free_move.board) + 4.0 * lines + (free_move.board == 0 ? 1000.0 : 0.0);
      if (!best || value > best_value) {
        best = extended;
        best_value = value;
      }
    }
    if (cleanup_scans > scan_limit()) break;
  }
  // A partial sweep is worth offering only if it ends with fewer blocks than it began with.
  if (best && occupied_count(best->final_mask) < occupied_count(mask)) return best;
  return std::nullopt;
}

// Tries its methods in a fixed order and returns the first success: a short tiling, a longer one,
// a clear followed by a tiling, a sweep, and last the free piece first. The order matters because
// the tilings draw on one shared node limit. The free piece is drawn up front, and without one
// there is no route.
std::optional<CleanupRoute> NaturalDealer::cleanup_route(BoardMask mask) {
  const int free_id = draw_index(mask, {});
  if (free_id == -1) return std::nullopt;

  // At most two steps leaves at least one of the three seats open, which pad_route can give to the
  // free piece.
  if (auto route = exact_cleanup(mask, -1, 2, 180)) {
    route->free_id = free_id;
    route->guided_seats = 2;
    return route;
  }
  if (auto route = exact_cleanup(mask, -1, 8, 750)) {
    route->free_id = free_id;
    route->guided_seats = std::min(3, route->steps());
    return route;
  }

  if (auto route = cleanup_after_clear(mask, free_id)) return route;
  if (auto sweep = sweep_cleanup(mask, free_id)) return sweep;
  return cleanup_after_free_piece(mask, free_id);
}

// A real clear can change the board enough for a tiling to be found. The tail is planned on the
// board after that clear, so the clear has to remain the first step.
std::optional<CleanupRoute> NaturalDealer::cleanup_after_clear(BoardMask mask, int free_id) {
  const std::vector<DealerAction> clears = gap_actions(mask);
  for (std::size_t k = 0; k < std::min<std::size_t>(3, clears.size()); ++k) {
    const CleanupRoute prefix = one_step(clears[k]);
    if (clears[k].board == 0) return join_cleanup(prefix, std::nullopt, free_id);
    if (auto tail = exact_cleanup(clears[k].board, -1, 8, 280)) {
      return join_cleanup(prefix, tail, free_id);
    }
  }
  return std::nullopt;
}

std::optional<CleanupRoute> NaturalDealer::cleanup_after_free_piece(BoardMask mask, int free_id) {
  std::vector<DealerAction> free_moves = actions(mask, {free_id}, 1);
  // The actions are rated anew for cleaning up, with 8 extra per cleared line, before the four
  // leading moves are tried.
  for (DealerAction& move : free_moves) move.rating = cleanup_value(move.board) + 8.0 * move.lines;
  sort_by_rating(free_moves);
  for (std::size_t k = 0; k < std::min<std::size_t>(4, free_moves.size()); ++k) {
    const DealerAction& move = free_moves[k];
    const CleanupRoute prefix = one_step(move);
    if (move.board == 0) return join_cleanup(prefix, std::nullopt, free_id);
    if (auto tail = exact_cleanup(move.board, -1, 8, 200)) {
      return join_cleanup(prefix, tail, free_id);
    }
    const std::vector<DealerAction> clears_after = gap_actions(move.board);
    for (std::size_t j = 0; j < std::min<std::size_t>(2, clears_after.size()); ++j) {
      CleanupRoute extended = prefix;
      extended.add_step(clears_after[j].index, clears_after[j].origin, clears_after[j].lines);
      extended.final_mask = clears_after[j].board;
      if (clears_after[j].board == 0) return join_cleanup(extended, std::nullopt, free_id);
      // Two steps are already used here, so the tail gets 7 instead of 8 and the route keeps the
      // same maximum of nine steps.
      if (auto tail = exact_cleanup(clears_after[j].board, -1, 7, 110)) {
        return join_cleanup(extended, tail, free_id);
      }
    }
    if (cleanup_scans > scan_limit() || cover_total_nodes >= TILING_NODE_LIMIT) break;
  }
  return std::nullopt;
}

// Plans a trio in which clears make room for a large shape that has no place on the start board.
// Since initial_options describes that board, it is the one to pass as mask.
std::optional<RawTrio> NaturalDealer::unlock_plan(BoardMask mask) {
  std::vector<int> targets;
  for (int id = 0; id < catalog_size(); ++id) {
    if (!is_removed(id) && shape_cells(id) >= 5 &&
        initial_options[static_cast<std::size_t>(id)] == 0) {
      targets.push_back(id);
    }
  }
  if (targets.empty()) return std::nullopt;

  int target = -1;
  const bool square_among = std::find(targets.begin(), targets.end(), SQUARE_ID) != targets.end();
  // The square gets a 60 percent chance of its own and also shares in the even draw: among four
  // targets it is chosen with 0.60 + 0.40 / 4 = 0.70. The extra random number is used up only when
  // the square is a target.
  if (square_among && rng->randf() < 0.60) {
    target = SQUARE_ID;
  } else {
    const auto n = static_cast<std::int64_t>(targets.size());
    target = targets[static_cast<std::size_t>(rng->randi_range(0, n - 1))];
  }

  auto best_target_move = [&](BoardMask board) -> std::optional<DealerAction> {
    const std::vector<DealerAction> moves = actions(board, {target}, 1);
    if (moves.empty()) return std::nullopt;
    return moves.front();
  };
  auto set_step = [](RawTrio& raw, int step, const DealerAction& move) {
    raw.ids[step] = move.index;
    raw.solution[step] = move.origin;
    raw.line_counts[step] = move.lines;
  };

  // Remembers the first single clear that already makes room. It is only a fallback: a plan that
  // needs two clears is returned as soon as one is found.
  std::optional<DealerAction> direct;
  const std::vector<DealerAction> firsts = gap_actions(mask);
  for (std::size_t k = 0; k < std::min<std::size_t>(7, firsts.size()); ++k) {
    const DealerAction& first = firsts[k];
    if (fits(first.board, target)) {
      if (!direct) direct = first;
      continue;
    }
    const std::vector<DealerAction> seconds = gap_actions(first.board);
    for (std::size_t j = 0; j < std::min<std::size_t>(7, seconds.size()); ++j) {
      if (!fits(seconds[j].board, target)) continue;
      const std::optional<DealerAction> last = best_target_move(seconds[j].board);
      if (!last) continue;
      RawTrio raw;
      set_step(raw, 0, first);
      set_step(raw, 1, seconds[j]);
      set_step(raw, 2, *last);
      raw.final_mask = last->board;
      raw.unlock_target = target;
      // The number of pieces played before the target fits: 2 here, 1 in the fallback below.
      raw.unlock_after = 2;
      return raw;
    }
    if (cleanup_scans > scan_limit()) break;
  }

  if (direct) {
    const std::optional<DealerAction> placed = best_target_move(direct->board);
    if (!placed) return std::nullopt;
    const std::optional<RawTrio> filler = construct(placed->board, false);
    if (!filler) return std::nullopt;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(filler->ids[0])];
    // Only the first filler piece is used, so its lines and the final board are worked out here;
    // the filler's own final board would include its other pieces.
    const board::SimPlacement third =
        board::sim_place_and_clear(placed->board, data, filler->solution[0]);
    RawTrio raw;
    set_step(raw, 0, *direct);
    set_step(raw, 1, *placed);
    raw.ids[2] = filler->ids[0];
    raw.solution[2] = filler->solution[0];
    raw.line_counts[2] = third.cleared_lines;
    raw.final_mask = third.board;
    raw.unlock_target = target;
    raw.unlock_after = 1;
    return raw;
  }
  return std::nullopt;
}

// Turns a route into exactly one trio by replaying it from mask, then filling empty seats with the
// free piece and after that with constructed pieces. A longer route is cut after three pieces, so
// raw.final_mask is the board after this trio, not the end of the route.
std::optional<RawTrio> NaturalDealer::pad_route(BoardMask mask, const CleanupRoute& route) {
  RawTrio raw;
  BoardMask board = mask;
  int count = 0;
  // Shared by all three stages, so line counts and the board come from real placements. On failure
  // it changes nothing and returns false.
  auto place = [&](int id, Origin origin) {
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    // The route was planned on this board; the test guards against a stale promise.
    if (!board::sim_can_place(board, data, origin)) return false;
    const board::SimPlacement sim = board::sim_place_and_clear(board, data, origin);
    raw.ids[count] = id;
    raw.solution[count] = origin;
    raw.line_counts[count] = sim.cleared_lines;
    board = sim.board;
    ++count;
    return true;
  };
  const int steps = std::min(TRIO_SIZE, route.steps());
  for (int i = 0; i < steps; ++i) {
    const int id = route.ids[static_cast<std::size_t>(i)];
    // The id is checked before it indexes shape_data.
    if (id < 0 || id >= catalog_size()) return std::nullopt;
    if (!place(id, route.solution[static_cast<std::size_t>(i)])) return std::nullopt;
  }
  // The free piece goes in only if the route left a seat, at the first place found on the current
  // board.
  if (count < TRIO_SIZE && route.free_id >= 0) {
    const board::OriginProbe probe =
        board::sim_first_legal_origin(board, shape_data[static_cast<std::size_t>(route.free_id)]);
    if (!probe.found) return std::nullopt;
    place(route.free_id, probe.origin);
  }
  if (count < TRIO_SIZE) {
    const std::optional<RawTrio> filler = construct(board, false);
    if (!filler) return std::nullopt;
    // The filler was built for this board, so its pieces are taken in order from the first and
    // stop when the trio is full. With one seat open, only the first is used.
    for (int i = 0; count < TRIO_SIZE; ++i) {
      if (!place(filler->ids[i], filler->solution[i])) return std::nullopt;
    }
  }
  raw.final_mask = board;
  raw.route = route;
  return raw;
}

}  // namespace dealers
