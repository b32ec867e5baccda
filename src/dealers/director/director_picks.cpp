// The director's building blocks: a weighted draw of one shape that fits a simulated board,
// the choice of its origin, and the constructed trio that chains three such steps.

#include <algorithm>
#include <cmath>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

// Multiplies several factors into a weight for each catalog shape that passes the filters, then
// draws one shape in proportion to those weights. Legal origins come from board_mask, the board as
// the earlier steps left it, while the free count and the blocked test use starting_mask, the
// board the player really sees. Mixing up the two would let a piece be planned where it does not
// fit. Returns nullopt when no shape is left, which makes the callers give up the trio.
std::optional<ShapePick> Director::_pick_shape_for_plan(BoardMask board_mask,
                                                        BoardMask starting_mask, int difficulty,
                                                        std::span<const int> already_picked,
                                                        int phase, bool emergency) {
  const int free = board::sim_free_count(starting_mask);
  const int moves = source_.director_counters().moves;
  const int bars = int(std::count_if(already_picked.begin(), already_picked.end(), [](int id) {
    return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL;
  }));
  std::vector<ShapePick> eligible;
  double total = 0.0;
  for (int id = 0; id < catalog_.size(); ++id) {
    // Two bars in the trio are the limit, whichever way they lie, matching the bar rule in
    // _rhythm_plan_allowed.
    if (bars >= 2 && (id == BAR5_HORIZONTAL || id == BAR5_VERTICAL)) continue;
    const int copies = board::same_shape_count(already_picked, id);
    if (copies >= 2) continue;
    if (!shape_allowed(id, free)) continue;
    const board::ShapeData& data = shape_data(id);
    board::OriginList origins = board::sim_legal_origins(board_mask, data);
    if (origins.empty()) continue;
    const int cells = shape_cells(id);
    double weight = board::shape_size_weight(cells, free, moves);
    // In an emergency small shapes gain ground: two cells keep the full weight, five cells keep a
    // quarter. The max keeps a single cell from dividing by zero.
    if (emergency) weight *= 1.0 / std::max(cells - 1, 1);
    if (id == SQUARE3) weight *= moves - state_.last_square_offer_move >= 6 ? 1.9 : 0.16;
    // With difficulty 3 and tier 2 the factor is 1 + 3 * 2 * 0.18 = 2.08; difficulty above 3 adds
    // nothing more here.
    weight *= 1.0 + std::min(difficulty, 3) * catalog_.catalog_tiers[std::size_t(id)] * 0.18;
    weight *= _variety_weight(id, already_picked);
    if (copies == 1) weight *= 0.18;
    bool blocked_before = false;
    // In phase 0 the trio builder passes the starting board as board_mask, so a shape with a legal
    // origin there cannot be blocked. Later, a shape that fits now but not at the start depends on
    // the earlier steps, and difficulty 2 multiplies its weight by 5.
    if (difficulty >= 2 && phase > 0) {
      blocked_before = !board::sim_first_legal_origin(starting_mask, data).found;
      if (blocked_before) weight *= 3.0 + difficulty;
    }
    // Shapes with few origins gain weight: at difficulty 3 a single origin gives 1 + 3/4 = 1.75,
    // and 27 origins give 1.1.
    if (difficulty >= 2) weight *= 1.0 + double(difficulty) / (origins.size() + 3);
    if (weight <= 0.0) continue;
    total += weight;
    eligible.push_back({id, origins, weight, blocked_before});
  }
  if (eligible.empty()) return std::nullopt;
  // Walks the weights until the drawn amount is used up. With weights 2, 3 and 5 and r = 4, the
  // first leaves 2 and the second leaves -1, so the second is picked.
  double r = source_.generator_rng().randf() * total;
  for (const ShapePick& pick : eligible) {
    r -= pick.weight;
    if (r <= 0.0) return pick;
  }
  // Rounding in the subtractions can leave r just above zero after the last entry.
  return eligible.back();
}

// Simulates the shape at each origin and keeps the best rating, which is random noise plus a value
// for cleared lines that depends on the phase. The resulting board is returned with the origin, so
// the caller need not place the shape again.
std::optional<PlannedOrigin> Director::_pick_planned_origin(BoardMask board_mask, int id,
                                                            const board::OriginList& origins,
                                                            int /*difficulty*/) {
  if (origins.empty()) return std::nullopt;
  const board::ShapeData& data = shape_data(id);
  const double heat = _director_challenge_heat();
  std::optional<PlannedOrigin> best;
  double best_rating = 0.0;
  for (const Origin& origin : origins) {
    const board::SimPlacement result = board::sim_place_and_clear(board_mask, data, origin);
    double rating = source_.generator_rng().randf_range(0.0, 6.0);
    const int lines = result.cleared_lines;
    switch (state_.director_phase) {
      case DirectorPhase::WarmUp:
      case DirectorPhase::Recovery:
        // Emptying the board by a clear outweighs the noise: two lines that leave nothing give 26
        // + 45 = 71.
        rating += 13.0 * lines + (lines > 0 && result.board == 0 ? 45.0 : 0.0);
        break;
      case DirectorPhase::Build:
        // At heat 0 a line is worth 9 points; at heat 1 it costs 0.8, so placements that clear
        // nothing are then slightly preferred. The pressure phase below goes down to -2.
        rating += lines * lerp(9, -0.8, heat);
        break;
      case DirectorPhase::Pressure:
        rating += lines * lerp(9, -2, heat);
        break;
    }
    // Only a strictly better rating replaces the best: the earliest origin wins a tie.
    if (!best || rating > best_rating) {
      best = PlannedOrigin{origin, result};
      best_rating = rating;
    }
  }
  return best;
}

// Each step is planned on the board the step before it left, so the recorded origins are valid
// only in this order. A step without a shape or origin drops the whole trio and returns an empty
// plan.
DirectorPlan Director::_construct_trio(BoardMask starting_mask, int difficulty, bool emergency) {
  DirectorPlan plan;
  BoardMask board = starting_mask;
  int tiers = 0;
  int cells = 0;
  int clears = 0;
  int forced = 0;
  for (int phase = 0; phase < 3; ++phase) {
    source_.generator_checkpoint();
    const std::optional<ShapePick> pick =
        _pick_shape_for_plan(board, starting_mask, difficulty, plan.ids, phase, emergency);
    if (!pick) return {};
    const std::optional<PlannedOrigin> chosen =
        _pick_planned_origin(board, pick->index, pick->origins, difficulty);
    if (!chosen) return {};
    plan.add_step(pick->index, chosen->origin);
    tiers += catalog_.catalog_tiers[std::size_t(pick->index)];
    cells += shape_cells(pick->index);
    forced += pick->blocked_before ? 1 : 0;
    clears += chosen->result.cleared_lines;
    board = chosen->result.board;
  }
  const int free = board::sim_free_count(starting_mask);
  const int moves = source_.director_counters().moves;
  double quality = 0.0;
  // Sizes are weighed against the starting board's free count, not the board after the steps.
  for (int id : plan.ids) quality += board::shape_size_weight(shape_cells(id), free, moves) * 18.0;
  // Large trios count for more on an open board: 12 cells with 32 free give 12 * 0.5 * 0.7 = 4.2.
  quality += cells * std::clamp(free / 64.0, 0.0, 1.0) * 0.7;
  // One piece that was blocked at the start adds 20 points at difficulty 2.
  quality += difficulty * forced * 10.0;
  quality += difficulty * clears * 1.5;
  quality += tiers * difficulty * 0.4;
  quality += source_.generator_rng().randf_range(0.0, 3.0);
  plan.quality = quality;
  plan.forced = forced;
  plan.lines = clears;
  return plan;
}

// Rewards lines that are close to full. One line with seven filled cells and two with six score 9
// + 3 + 3 = 15.
double Director::_sim_near_line_score(BoardMask board_mask) {
  double score = 0.0;
  for (const BoardMask line : board::simulation_line_masks) {
    const int filled = occupied_count(board_mask & line);
    if (filled >= 7) {
      score += 9.0;
    } else if (filled == 6) {
      score += 3.0;
    }
  }
  return score;
}

}  // namespace director
