// Obvious fits: an opening move that fills a small empty region exactly or nestles tightly
// against the blocks, completed to a trio by the shape draw.

#include <algorithm>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

// Finds opening placements that sit snugly on a partly filled board and grows the best of them
// into a plan of up to three steps. Legal origins of the allowed shapes are scored from neighbour
// contact, cleared lines and exact region fills; the best origin per shape survives, then the top
// six shapes. The trio builder takes these in score order and returns the first plan that
// verifies, or an empty one. The region list is worked out once per board and shared by all
// scorings.
FitScore Director::_obvious_fit_score(BoardMask mask, int id, Origin origin,
                                      const board::SimPlacement& result,
                                      std::span<const BoardMask> regions) const {
  const board::ShapeData& data = shape_data(id);
  const BoardMask placed = data.base_mask << board::cell_index(origin.x, origin.y);
  FitScore fit;
  fit.exact = std::find(regions.begin(), regions.end(), placed) != regions.end();
  double contact = 0.0;
  const std::vector<board::Cell>& edges = shape_edges_[std::size_t(id)];
  for (const board::Cell& edge : edges) {
    const int x = edge.x + origin.x;
    const int y = edge.y + origin.y;
    if (x < 0 || y < 0 || x >= board::GRID_SIZE || y >= board::GRID_SIZE) {
      // A wall counts 0.35 against 1.0 for a block, so the border alone never passes for a nest.
      // Six blocks and two wall cells out of eight edges give contact 6.7 and ratio 0.84.
      contact += 0.35;
    } else if ((mask & board::cell_bit(board::cell_index(x, y))) != 0) {
      contact += 1.0;
    }
  }
  const double ratio = contact / std::max<double>(1.0, double(edges.size()));
  fit.score = 38.0 * result.cleared_lines;
  if (fit.exact) {
    fit.score += 90.0;
  } else if (contact >= 4.0 && ratio >= 0.60) {
    // The lowest ratio admitted here, 0.60, yields 39.4, just over the 38 that _find_obvious_fits
    // demands, so a nest passes without clearing a line.
    fit.score += 25.0 + 24.0 * ratio;
  }
  if (result.cleared_lines > 0) {
    fit.score += 14.0 * ratio;
    // Cells of the piece that survive the clear cost 4 each: one line at ratio 0.5 with two cells
    // left gives 38 + 7 - 8 = 37 and misses the cut.
    fit.score -= 4.0 * occupied_count(placed & result.board);
    if (result.board == 0) fit.score += 150.0;
  }
  return fit;
}

std::vector<ObviousFit> Director::_find_obvious_fits(BoardMask mask) {
  if (mask == 0) return {};
  const std::vector<BoardMask> regions = _small_empty_regions(mask);
  const int free = board::sim_free_count(mask);
  std::vector<ObviousFit> fits;
  int scanned = 0;
  for (int id = 0; id < catalog_.size(); ++id) {
    source_.generator_checkpoint();
    if (!shape_allowed(id, free)) continue;
    const board::ShapeData& data = shape_data(id);
    std::optional<ObviousFit> best;
    for (const Origin& origin : board::sim_legal_origins(mask, data)) {
      if (++scanned % 12 == 0) source_.generator_checkpoint();
      const board::SimPlacement result = board::sim_place_and_clear(mask, data, origin);
      const FitScore fit = _obvious_fit_score(mask, id, origin, result, regions);
      if (fit.score < 38.0) continue;
      if (!best || fit.score > best->score) {
        best = ObviousFit{id, origin, result.board, fit.score, fit.exact};
      }
    }
    if (best) fits.push_back(*best);
  }
  // The stable sort leaves equal scores in catalog order, so the cut to six is repeatable.
  std::stable_sort(fits.begin(), fits.end(),
                   [](const ObviousFit& a, const ObviousFit& b) { return a.score > b.score; });
  if (fits.size() > 6) fits.resize(6);
  return fits;
}

DirectorPlan Director::_construct_fit_trio(BoardMask mask, int difficulty) {
  for (const ObviousFit& fit : _find_obvious_fits(mask)) {
    source_.generator_checkpoint();
    DirectorPlan plan;
    plan.add_step(fit.index, fit.origin);
    plan.quality = 45.0;
    plan.targeted_fit = true;
    plan.fit_score = fit.score;
    plan.fit_exact = fit.exact;
    plan.fit_catalog = fit.index;
    BoardMask board = fit.board;
    for (int step = 1; step <= 2; ++step) {
      const std::optional<ShapePick> pick =
          _pick_shape_for_plan(board, mask, difficulty, plan.ids, step);
      if (!pick) break;
      const std::optional<PlannedOrigin> chosen =
          _pick_planned_origin(board, pick->index, pick->origins, difficulty);
      if (!chosen) break;
      plan.add_step(pick->index, chosen->origin);
      board = chosen->result.board;
    }
    if (_verify_trio_solution(mask, plan)) return plan;
  }
  return {};
}

}  // namespace director
