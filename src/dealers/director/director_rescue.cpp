// The rescue trio: a large piece that fits nowhere at the start fits only after two support
// pieces, the second of which clears a line.

#include <algorithm>
#include <string>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

// Sorts the allowed shapes into supports, which fit now, and blocked ones, which do not. It ranks
// the first support placements, tries second ones that clear a line, and probes whether a blocked
// shape then fits. A few solutions are gathered and the best is returned. An empty plan means that
// the board was too open, a list was empty, or the search ended without a solution.
DirectorPlan Director::_construct_rescue_trio(BoardMask start_mask, int difficulty) {
  source_.generator_checkpoint();
  const double started = source_.now_ms();
  const auto out_of_time = [&] { return source_.now_ms() - started > RESCUE_TIME_LIMIT_MS; };
  engine::Rng& rng = source_.generator_rng();
  const int free = board::sim_free_count(start_mask);
  // Higher difficulty allows emptier boards: difficulty 3 needs 36 - 6 = 30 occupied cells, unless
  // RESCUE_MIN_OCCUPIED is larger.
  if (occupied_count(start_mask) < std::max(RESCUE_MIN_OCCUPIED, 36 - 2 * difficulty)) return {};

  std::vector<int> supports;
  std::vector<int> blocked;
  for (int id = 0; id < catalog_.size(); ++id) {
    if (!shape_allowed(id, free)) continue;
    if (board::sim_first_legal_origin(start_mask, shape_data(id)).found) {
      supports.push_back(id);
    } else if (shape_cells(id) >= 4) {
      blocked.push_back(id);
    }
  }
  if (supports.empty() || blocked.empty()) return {};

  struct FirstMove {
    int id;
    Origin origin;
    BoardMask board;
    int lines;
    double rating;
  };
  std::vector<FirstMove> firsts;
  for (int id : supports) {
    source_.generator_checkpoint();
    if (out_of_time()) {
      source_.debug_log("RETTUNGS-PUZZLE: Zeitlimit schon bei Helfer 1");
      return {};
    }
    const board::ShapeData& data = shape_data(id);
    for (const Origin& origin : board::sim_legal_origins(start_mask, data)) {
      source_.generator_checkpoint();
      const board::SimPlacement result = board::sim_place_and_clear(start_mask, data, origin);
      // A cleared line is worth 35 points, the same as nearly four lines with seven filled cells;
      // the noise of up to 9 mixes placements of similar value.
      const double rating = 35.0 * result.cleared_lines + _sim_near_line_score(result.board) +
                            rng.randf_range(0.0, 9.0);
      firsts.push_back({id, origin, result.board, result.cleared_lines, rating});
    }
  }
  // Only the front of this list is searched, so the order decides which first moves get a chance.
  // The stable sort keeps equal ratings in the order they were found.
  std::stable_sort(firsts.begin(), firsts.end(),
                   [](const FirstMove& a, const FirstMove& b) { return a.rating > b.rating; });

  std::vector<DirectorPlan> solutions;
  int evaluations = 0;
  // Used after each support shape and each first move, because the breaks in the origin loop leave
  // that loop alone.
  const auto search_over = [&] {
    return evaluations > RESCUE_MAX_SECOND_MOVES ||
           int(solutions.size()) >= RESCUE_SOLUTIONS_TO_COMPARE || out_of_time();
  };
  const std::size_t first_count = std::min<std::size_t>(firsts.size(), RESCUE_FIRST_CANDIDATES);
  for (std::size_t f = 0; f < first_count; ++f) {
    source_.generator_checkpoint();
    if (out_of_time()) break;
    const FirstMove& first = firsts[f];
    // A shape that the first move already frees is dropped, so the remaining ones really need the
    // second piece as well.
    std::vector<int> still_blocked;
    for (int id : blocked) {
      if (!board::sim_first_legal_origin(first.board, shape_data(id)).found) {
        still_blocked.push_back(id);
      }
    }
    if (still_blocked.empty()) continue;
    bool stop = false;
    for (int second_id : supports) {
      const board::ShapeData& data = shape_data(second_id);
      for (const Origin& origin : board::sim_legal_origins(first.board, data)) {
        // Counts tried origins, including those that clear nothing, so the limit bounds the work
        // and not the number of hits.
        ++evaluations;
        if (evaluations % 16 == 0) source_.generator_checkpoint();
        if (evaluations > RESCUE_MAX_SECOND_MOVES) break;
        if (evaluations % 32 == 0 && out_of_time()) break;
        const board::SimPlacement second = board::sim_place_and_clear(first.board, data, origin);
        // The clear is what makes room: without one, a second piece only fills more cells and
        // cannot free a blocked shape.
        if (second.cleared_lines < 1) continue;
        for (int piece : still_blocked) {
          // One legal origin is enough as proof, and it becomes the third step of the solution.
          const board::OriginProbe probe =
              board::sim_first_legal_origin(second.board, shape_data(piece));
          if (!probe.found) continue;
          DirectorPlan plan;
          plan.add_step(first.id, first.origin);
          plan.add_step(second_id, origin);
          plan.add_step(piece, probe.origin);
          plan.blocked = piece;
          // A nine-cell piece with two lines cleared on the way rates 36 + 6 = 42, plus up to 8 of
          // noise.
          plan.quality = 4.0 * shape_cells(piece) + 3.0 * (first.lines + second.cleared_lines) +
                         rng.randf_range(0.0, 8.0);
          solutions.push_back(std::move(plan));
          // At most one solution comes from a second placement, so the search compares different
          // setups rather than several pieces on the same board.
          break;
        }
        if (int(solutions.size()) >= RESCUE_SOLUTIONS_TO_COMPARE) break;
      }
      if (search_over()) {
        stop = true;
        break;
      }
    }
    if (stop || search_over()) break;
  }
  if (solutions.empty()) {
    source_.debug_log("RETTUNGS-PUZZLE nicht gefunden (" + std::to_string(evaluations) +
                      " zweite Zuege geprueft)");
    return {};
  }
  const DirectorPlan* best = &solutions.front();
  for (const DirectorPlan& plan : solutions) {
    // Only a strictly higher quality replaces the best, so the earliest solution wins a tie. The
    // pointer stays valid because solutions no longer grows.
    if (*plan.quality > *best->quality) best = &plan;
  }
  source_.debug_log("RETTUNGS-PUZZLE gefunden | blockiertes Teil " + std::to_string(*best->blocked) +
                    " | Suche " + std::to_string(evaluations) + " Schritte");
  return *best;
}

}  // namespace director
