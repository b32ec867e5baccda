// The move machinery: rated move lists, the bounded witness search, constructive trios and the
// two scans that clean-up planning starts from.

#include <algorithm>
#include <unordered_set>

#include "dealers/natural_dealer.hpp"
#include "dealers/rating_order.hpp"

namespace dealers {

// Lists and rates placements, then turns them into trios. actions feeds the rest with placements
// sorted best first: solve walks them through visit to find an order for three given pieces,
// construct picks one per step without going back, and setup_actions keeps those that prepare
// lines without clearing any. gap_actions scans the catalog itself for placements that complete a
// line. solve clears its search state on each call, while the scan counter is shared by both scans
// and not reset here.
double NaturalDealer::action_rating(BoardMask /*mask*/, BoardMask next, int lines, int id) const {
  // Clearing one line with a four-cell piece and leaving 20 cells gives 24 + 7.92 + 0.1 = 32.02;
  // the 90 for an empty board outweighs three cleared lines.
  return 24.0 * lines + 0.18 * (64 - occupied_count(next)) + (next == 0 ? 90.0 : 0.0) +
         0.025 * shape_cells(id);
}

std::vector<DealerAction> NaturalDealer::actions(BoardMask mask, const std::vector<int>& ids,
                                                 int remaining) {
  std::vector<DealerAction> list;
  int visited = 0;
  for (std::size_t slot = 0; slot < ids.size(); ++slot) {
    // remaining has one bit per slot: 5, binary 101, lists slots 0 and 2. Slots rather than ids
    // are tracked because a hand may hold the same id twice.
    if (((remaining >> slot) & 1) == 0) continue;
    const int id = ids[slot];
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    for (int i = 0; i < data.origin_count; ++i) {
      if (++visited % 32 == 0) checkpoint();
      if ((data.masks[i] & mask) != 0) continue;
      const board::SimPlacement sim = simulate(mask, data.masks[i]);
      list.push_back({id, static_cast<int>(slot), data.origins[i], sim.board, sim.cleared_lines,
                      action_rating(mask, sim.board, sim.cleared_lines, id)});
    }
  }
  sort_by_rating(list);
  return list;
}

std::optional<RawTrio> NaturalDealer::solve(BoardMask mask, const std::vector<int>& ids,
                                            int budget) {
  solver_ids = ids;
  nodes = 0;
  solver_seen.clear();
  witness.reset();
  solver_exhausted = false;
  solver_budget = budget;
  if (ids.size() != static_cast<std::size_t>(TRIO_SIZE)) return std::nullopt;

  std::vector<int> indices;
  std::vector<Origin> origins;
  std::vector<int> line_counts;
  visit(mask, (1 << TRIO_SIZE) - 1, indices, origins, line_counts);
  if (!witness) {
    // A search that ran out of budget proves nothing, so it counts as unknown; only one that ran
    // to its end shows the hand to be impossible.
    if (solver_exhausted) {
      ++rejected_unknown;
    } else {
      ++rejected_impossible;
    }
  }
  counts.solver_runs += 1;
  // The loop in visit can count one move past the budget before it stops, hence the cap: 721 is
  // reported as 720.
  counts.max_solver_moves = std::max(counts.max_solver_moves, std::min(nodes, budget));
  return witness;
}

bool NaturalDealer::visit(BoardMask board, int remaining, std::vector<int>& indices,
                          std::vector<Origin>& origins, std::vector<int>& line_counts) {
  if (remaining == 0) {
    RawTrio found;
    for (int i = 0; i < TRIO_SIZE; ++i) {
      found.ids[i] = indices[static_cast<std::size_t>(i)];
      found.solution[i] = origins[static_cast<std::size_t>(i)];
      found.line_counts[i] = line_counts[static_cast<std::size_t>(i)];
    }
    found.final_mask = board;
    witness = found;
    return true;
  }
  // Checked after the finished case, so a trio completed by the last permitted move still counts.
  if (nodes >= solver_budget) {
    solver_exhausted = true;
    return false;
  }
  // Only failed states are met again: the search stops at its first success.
  if (!solver_seen.insert({board, remaining}).second) return false;

  const std::vector<DealerAction> moves = actions(board, solver_ids, remaining);
  for (const DealerAction& move : moves) {
    ++nodes;
    ++examined;
    if (nodes % 24 == 0) checkpoint();
    if (nodes > solver_budget) {
      solver_exhausted = true;
      return false;
    }
    indices.push_back(move.index);
    origins.push_back(move.origin);
    line_counts.push_back(move.lines);
    const bool found =
        visit(move.board, remaining & ~(1 << move.slot), indices, origins, line_counts);
    // Undone on success too; visit has already copied the three lists into witness.
    indices.pop_back();
    origins.pop_back();
    line_counts.pop_back();
    if (found) return true;
  }
  return false;
}

std::optional<RawTrio> NaturalDealer::construct(BoardMask mask, bool helpful, bool unlock) {
  RawTrio raw;
  BoardMask board = mask;
  std::vector<int> chosen;
  for (int step = 0; step < TRIO_SIZE; ++step) {
    checkpoint();
    std::vector<int> drawn;
    for (int k = 0; k < 3; ++k) {
      const int id = draw_index(board, chosen, true, unlock && step > 0);
      if (id != -1 && std::find(drawn.begin(), drawn.end(), id) == drawn.end()) {
        drawn.push_back(id);
      }
    }
    if (drawn.empty()) return std::nullopt;
    std::vector<DealerAction> moves =
        actions(board, drawn, (1 << static_cast<int>(drawn.size())) - 1);
    if (moves.empty()) return std::nullopt;
    if (unlock) {
      for (DealerAction& move : moves) {
        // A four-cell piece gains 3.6, or 18.6 if it had no place on the starting board, so a
        // cleared line at 24 still weighs more. An id not yet counted holds -1 and gets no bonus
        // of 15.
        move.rating += 0.9 * shape_cells(move.index);
        if (initial_options[static_cast<std::size_t>(move.index)] == 0) move.rating += 15.0;
      }
      sort_by_rating(moves);
    }
    const auto count = static_cast<std::int64_t>(moves.size());
    std::int64_t position = 0;
    // The last seat, and each seat of an unhelpful trio, draws among the 19 best moves. A helpful
    // trio's first two seats keep the best move unless the draw exceeds 0.72, and then pick among
    // the best five.
    if (!helpful || step == TRIO_SIZE - 1) {
      position = rng->randi_range(0, std::min<std::int64_t>(count - 1, 18));
    } else if (rng->randf() > 0.72) {
      position = rng->randi_range(0, std::min<std::int64_t>(count - 1, 4));
    }
    const DealerAction& move = moves[static_cast<std::size_t>(position)];
    raw.ids[step] = move.index;
    raw.solution[step] = move.origin;
    raw.line_counts[step] = move.lines;
    board = move.board;
    chosen.push_back(move.index);
  }
  raw.final_mask = board;
  return raw;
}

int NaturalDealer::scan_limit() const {
  return puzzle_flag_ ? PUZZLE_CLEANUP_SCAN_LIMIT : CLEANUP_SCAN_LIMIT;
}

void NaturalDealer::note_scan() {
  counts.cleanup_scans_done = std::min(cleanup_scans, scan_limit());
}

std::vector<DealerAction> NaturalDealer::gap_actions(BoardMask mask) {
  auto cached = gap_cache.find(mask);
  if (cached != gap_cache.end()) return cached->second;

  std::vector<BoardMask> gaps;
  for (BoardMask line : line_masks) {
    const BoardMask gap = line & ~mask;
    // A full line has no gap, and an empty gap would count as filled by every placement.
    if (gap != 0) gaps.push_back(gap);
  }
  const int blocks = occupied_count(mask);
  std::vector<DealerAction> found;
  std::unordered_set<BoardMask> boards;
  for (int id = 0; id < catalog_size(); ++id) {
    if (is_removed(id) || (is_special(id) && shape_cells(id) != 1)) continue;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    for (int i = 0; i < data.origin_count; ++i) {
      ++cleanup_scans;
      if (cleanup_scans % 128 == 0) checkpoint();
      if (cleanup_scans > scan_limit()) {
        note_scan();
        return found;  // out of scans: what was found so far, unsorted and not cached
      }
      const BoardMask placement = data.masks[i];
      if ((placement & mask) != 0) continue;
      const bool fills_gap = std::any_of(gaps.begin(), gaps.end(), [placement](BoardMask gap) {
        return (placement & gap) == gap;
      });
      if (!fills_gap) continue;
      const board::SimPlacement sim = simulate(mask, placement);
      // A single cell is admitted only as the final touch: it must empty a board of at least six
      // blocks.
      if (shape_cells(id) == 1 && !(sim.board == 0 && blocks >= 6)) continue;
      // Different placements can leave the same board; only the first in id order is kept.
      if (!boards.insert(sim.board).second) continue;
      found.push_back(
          {id, -1, data.origins[i], sim.board, sim.cleared_lines,
           static_cast<double>(64 - occupied_count(sim.board)) + 2.0 * sim.cleared_lines});
    }
  }
  note_scan();
  sort_by_rating(found);
  gap_cache.emplace(mask, found);
  return found;
}

std::vector<DealerAction> NaturalDealer::setup_actions(BoardMask mask) {
  std::vector<int> sampled;
  for (int k = 0; k < 7; ++k) {
    const int id = draw_index(mask, sampled, true);
    if (id != -1 && std::find(sampled.begin(), sampled.end(), id) == sampled.end()) {
      sampled.push_back(id);
    }
  }
  std::vector<DealerAction> kept;
  if (sampled.empty()) return kept;
  const std::vector<DealerAction> moves =
      actions(mask, sampled, (1 << static_cast<int>(sampled.size())) - 1);
  const int start = near_potential(mask);
  for (std::size_t k = 0; k < moves.size(); ++k) {
    ++cleanup_scans;
    if (k % 24 == 0) checkpoint();
    // Unlike in gap_actions, the moves kept so far are still sorted before they are returned.
    if (cleanup_scans > scan_limit()) break;
    const DealerAction& move = moves[k];
    if (move.lines > 0) continue;
    const int progress = near_potential(move.board) - start;
    if (progress < 2) continue;
    DealerAction prepared = move;
    // Replaces the rating from actions and favours small pieces: a progress of 5 with four cells
    // gives 5 - 2.8 = 2.2.
    prepared.rating = progress - 0.7 * shape_cells(move.index);
    kept.push_back(prepared);
  }
  note_scan();
  sort_by_rating(kept);
  return kept;
}

}  // namespace dealers
