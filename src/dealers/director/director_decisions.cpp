// The final choice among the candidates: the plan rating of every allowed candidate, then, for
// the three best, how many first moves still leave the other two pieces a finish and how much
// room the final board keeps. Also the safe fallback prefix.

#include <algorithm>
#include <cmath>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// A described plan with the rating it is compared by. For the final choice that rating also
// includes the decision and room terms.
struct Rated {
  DirectorPlan plan;
  double rating = 0.0;
};

// Empty regions over the four neighbours, seeds in cell order.
template <typename Visit>
void for_each_empty_region(BoardMask mask, Visit visit) {
  // Occupied cells start as seen, so one mask serves as both wall and visited set.
  BoardMask seen = mask;
  for (int seed = 0; seed < board::CELL_COUNT; ++seed) {
    if ((seen & board::cell_bit(seed)) != 0) continue;
    BoardMask region = 0;
    int stack[board::CELL_COUNT];
    int top = 0;
    stack[top++] = seed;
    // Cells are marked when pushed, not when popped. Each is pushed at most once, which keeps the
    // stack within CELL_COUNT entries.
    seen |= board::cell_bit(seed);
    while (top > 0) {
      const int cell = stack[--top];
      region |= board::cell_bit(cell);
      const int x = cell % 8;
      const int y = cell / 8;
      // The x tests stop a region from wrapping around the board edge: cell 7 plus 1 would be cell
      // 8, the start of the next row.
      const int next[4] = {x > 0 ? cell - 1 : -1, x < 7 ? cell + 1 : -1, y > 0 ? cell - 8 : -1,
                           y < 7 ? cell + 8 : -1};
      for (int n : next) {
        if (n < 0 || (seen & board::cell_bit(n)) != 0) continue;
        seen |= board::cell_bit(n);
        stack[top++] = n;
      }
    }
    visit(region);
  }
}

}  // namespace

// Fast offers are decided by the plan rating alone. Otherwise the three best also get the costlier
// measures, and a plan ranked fourth cannot win however well it would measure. Equal ratings keep
// the earlier candidate, so the order of the list matters. If no candidate is allowed, the plan is
// empty.
DirectorPlan Director::_refine_candidates(BoardMask mask,
                                          const std::vector<DirectorPlan>& candidates) {
  if (source_.offer_fast()) {
    std::optional<Rated> best;
    for (const DirectorPlan& candidate : candidates) {
      if (!_rhythm_plan_allowed(mask, candidate)) continue;
      DirectorPlan described = _director_describe_plan(mask, candidate);
      const double rating = _director_plan_rating(mask, described);
      if (!best || rating > best->rating) best = Rated{std::move(described), rating};
    }
    return best ? best->plan : DirectorPlan{};
  }
  std::vector<Rated> rated;
  for (const DirectorPlan& candidate : candidates) {
    source_.generator_checkpoint();
    if (!_rhythm_plan_allowed(mask, candidate)) continue;
    DirectorPlan described = _director_describe_plan(mask, candidate);
    const double rating = _director_plan_rating(mask, described);
    rated.push_back({std::move(described), rating});
  }
  std::stable_sort(rated.begin(), rated.end(),
                   [](const Rated& a, const Rated& b) { return a.rating > b.rating; });
  int total_nodes = 0;
  std::optional<Rated> choice;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, rated.size()); ++i) {
    source_.generator_checkpoint();
    DirectorPlan& plan = rated[i].plan;
    // Each of the three plans has its own budget, so an expensive first plan does not starve the
    // others; together they use at most 3 * 900 = 2700 nodes.
    DecisionBudget budget;
    plan.decisions = _measure_decisions(mask, plan, budget);
    plan.room = _room_metrics(plan.final_mask.value_or(mask));
    total_nodes += budget.nodes;
    const double final_rating = rated[i].rating + _decision_rating(plan);
    if (!choice || final_rating > choice->rating) choice = Rated{plan, final_rating};
  }
  DirectorPlan result = choice ? choice->plan : DirectorPlan{};
  result.decision_nodes = total_nodes;
  return result;
}

// Turns the two measures into an addition to the plan rating. Either may be absent and then adds
// nothing.
double Director::_decision_rating(const DirectorPlan& plan) const {
  const double h = _director_challenge_heat();
  const bool recovery = state_.director_phase == DirectorPhase::Recovery;
  double rating = 0.0;
  if (plan.decisions) {
    const DecisionMeasure& d = *plan.decisions;
    double good = d.good;
    double ratio = good / std::max(1, d.tested);
    // A partly sampled measure is pulled toward neutral values. With 11 of 40 moves tested,
    // confidence is 11 / 22 = 0.5, so 4 good moves count as 5 and the ratio 4 / 11 as about 0.51.
    // The 22 matches the most moves _measure_decisions tests; change them together.
    const double confidence = double(d.tested) / std::max(1, std::min(22, d.available));
    good = lerp(6.0, good, confidence);
    ratio = lerp(0.65, ratio, confidence);
    const bool helping = state_.director_phase == DirectorPhase::WarmUp || recovery || h < 0.25;
    if (helping) {
      rating += 13.0 * std::log(1.0 + good) + 12.0 * ratio;
    } else {
      // The weights change sign as the challenge heat h rises, at 0.625 for the count and about
      // 0.615 for the ratio. Above that, a trio with many workable first moves is rated down.
      rating += std::log(1.0 + good) * lerp(10, -6, h) + ratio * lerp(8, -5, h);
    }
  }
  if (plan.room) {
    const RoomMetrics& r = *plan.room;
    // The caps limit the space term to 5.4 + 5.4 + 2.8 = 13.6 before scaling, so a nearly empty
    // board cannot swamp the other terms.
    const double space = 0.45 * std::min(r.squares2, 12) + 0.9 * std::min(r.squares3, 6) +
                         0.20 * std::min(r.lanes, 14);
    rating += space * (recovery ? 1.4 : lerp(1.0, 0.18, h));
    rating -= r.pockets * (recovery ? 1.4 : 0.55);
  }
  return rating;
}

// Samples first moves over all three pieces and asks for each whether the other two can still be
// placed. Plans with fewer than three steps return the default measure.
DecisionMeasure Director::_measure_decisions(BoardMask mask, const DirectorPlan& plan,
                                             DecisionBudget& budget) {
  DecisionMeasure measure;
  if (plan.ids.size() < 3 || plan.solution.size() < 3) return measure;
  struct FirstMove {
    int piece;
    Origin origin;
  };
  std::vector<FirstMove> moves = {{0, plan.solution[0]}};
  board::OriginList origins[3];
  for (int i = 0; i < 3; ++i) origins[i] = board::sim_legal_origins(mask, shape_data(plan.ids[std::size_t(i)]));
  // Each piece's list walked alternately from its start and from its end, the three pieces
  // taking turns, so that an early stop still samples every piece and both ends of the board.
  for (int r = 0; r < board::CELL_COUNT; ++r) {
    for (int piece = 0; piece < 3; ++piece) {
      const int n = origins[piece].size();
      if (r >= n) continue;
      // For a list of 5 origins the indexes run 0, 4, 1, 3, 2.
      const int at = r % 2 == 0 ? r / 2 : n - 1 - (r - 1) / 2;
      const Origin origin = origins[piece][at];
      // The witness's own first move already leads the list and must not be counted twice.
      if (piece == 0 && origin == plan.solution[0]) continue;
      moves.push_back({piece, origin});
    }
  }
  // The witness proves that its first move can be finished, so that move counts as good without a
  // search.
  measure.good = 1;
  measure.tested = 1;
  // With the witness move this makes at most 22 tested moves.
  for (std::size_t k = 1; k < moves.size() && k <= 21; ++k) {
    source_.generator_checkpoint();
    const FirstMove& move = moves[k];
    const BoardMask after =
        board::sim_place_and_clear(mask, shape_data(plan.ids[std::size_t(move.piece)]), move.origin)
            .board;
    int others[2];
    int o = 0;
    for (int piece = 0; piece < 3; ++piece) {
      if (piece != move.piece) others[o++] = plan.ids[std::size_t(piece)];
    }
    const int answer = _pair_can_finish(after, others[0], others[1], budget);
    // The budget ran out before an answer. The move counts neither as tested nor as bad, and the
    // loop ends because later moves would meet the same spent budget.
    if (answer < 0) {
      measure.unknown = 1;
      break;
    }
    ++measure.tested;
    measure.good += answer;
  }
  // Counts all listed moves, including untested ones, so that the rating can tell how complete the
  // sample is.
  measure.available = int(moves.size());
  return measure;
}

// Both orders are tried because lines cleared by one piece can make room for the other. The second
// piece needs just one legal origin, so its placements are not listed. The budget carries over
// from earlier calls for the same plan.
int Director::_pair_can_finish(BoardMask mask, int first, int second, DecisionBudget& budget) {
  for (const auto& [lead, other] : {std::pair{first, second}, std::pair{second, first}}) {
    const board::ShapeData& lead_data = shape_data(lead);
    const board::ShapeData& other_data = shape_data(other);
    const board::OriginList origins = board::sim_legal_origins(mask, lead_data);
    for (const Origin& origin : origins) {
      if (budget.nodes >= budget.limit) return -1;
      ++budget.nodes;
      if (budget.nodes % 8 == 0) source_.generator_checkpoint();
      const BoardMask after = board::sim_place_and_clear(mask, lead_data, origin).board;
      if (board::sim_first_legal_origin(after, other_data).found) return 1;
    }
  }
  return 0;
}

// Blocks are counted at every position and may overlap: an empty board has 49 two-by-two squares,
// 36 three-by-three squares, 80 lanes and no pockets.
RoomMetrics Director::_room_metrics(BoardMask mask) {
  RoomMetrics room;
  const auto empty_block = [mask](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if ((mask & board::cell_bit(board::cell_index(x, y))) != 0) return false;
      }
    }
    return true;
  };
  for (int y = 0; y <= 6; ++y) {
    for (int x = 0; x <= 6; ++x) room.squares2 += empty_block(x, y, 2, 2) ? 1 : 0;
  }
  for (int y = 0; y <= 5; ++y) {
    for (int x = 0; x <= 5; ++x) room.squares3 += empty_block(x, y, 3, 3) ? 1 : 0;
  }
  for (int a = 0; a < 8; ++a) {
    for (int b = 0; b <= 4; ++b) {
      room.lanes += empty_block(b, a, 4, 1) ? 1 : 0;
      room.lanes += empty_block(a, b, 1, 4) ? 1 : 0;
    }
  }
  for_each_empty_region(mask, [&room](BoardMask region) {
    const int size = occupied_count(region);
    // Adds cells, not regions: a closed hole of two cells adds 2.
    if (size <= 3) room.pockets += size;
  });
  return room;
}

std::vector<BoardMask> Director::_small_empty_regions(BoardMask mask) {
  std::vector<BoardMask> regions;
  for_each_empty_region(mask, [&regions](BoardMask region) {
    if (occupied_count(region) <= 9) regions.push_back(region);
  });
  return regions;
}

// Builds a trio greedily, taking at each step the best placement over all allowed shapes. It may
// stop after one or two pieces, and the steps found are still verified as a prefix. If no shape
// fits at all, the plan is empty.
DirectorPlan Director::_safe_fallback_plan(BoardMask mask) {
  DirectorPlan plan;
  plan.quality = 0.0;
  const int free = board::sim_free_count(mask);
  BoardMask board = mask;
  for (int step = 0; step < 3; ++step) {
    const int bars = int(std::count_if(plan.ids.begin(), plan.ids.end(), [](int id) {
      return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL;
    }));
    bool found = false;
    int best_id = -1;
    Origin best_origin{};
    double best_rating = 0.0;
    BoardMask best_board = 0;
    for (int id = 0; id < catalog_.size(); ++id) {
      source_.generator_checkpoint();
      if (bars >= 2 && (id == BAR5_HORIZONTAL || id == BAR5_VERTICAL)) continue;
      if (!shape_allowed(id, free) || board::same_shape_count(plan.ids, id) >= 2) continue;
      const board::ShapeData& data = shape_data(id);
      for (const Origin& origin : board::sim_legal_origins(board, data)) {
        const board::SimPlacement result = board::sim_place_and_clear(board, data, origin);
        // A board has at most 64 free cells, so one more cleared line always outweighs any
        // difference in room. Without clears, smaller shapes win because they leave more cells
        // free.
        const double rating = 150.0 * result.cleared_lines + board::sim_free_count(result.board);
        // The strict comparison keeps the first of equal ratings, the lowest id and then its
        // earliest origin, so the same board gives the same choice.
        if (!found || rating > best_rating) {
          found = true;
          best_id = id;
          best_origin = origin;
          best_rating = rating;
          best_board = result.board;
        }
      }
    }
    if (!found) break;
    plan.add_step(best_id, best_origin);
    board = best_board;
  }
  return _verify_prefix_solution(mask, plan) ? plan : DirectorPlan{};
}

}  // namespace director
