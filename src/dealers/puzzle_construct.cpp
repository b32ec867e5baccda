// Lane-targeted construction: each piece aims at one line of the board, kept until it holds no
// block any more, so a constructed trio builds towards clears the player can see.

#include <algorithm>
#include <cmath>

#include "dealers/puzzle_dealer.hpp"
#include "dealers/rating_order.hpp"

namespace dealers {

namespace {

// Builds a trio step by step towards one row or column at a time. Each step keeps or draws a lane,
// rates the placements that fill its gap, draws one of the best and simulates it, so the next step
// works on the board after any clears. NaturalDealer::construct takes over for unlock requests,
// for a random share of calls and when no placement qualifies. The chosen lanes are stored through
// mark under the finished trio's key.
struct LaneOption {
  int id = -1;
  int origin_index = 0;
  double rating = 0.0;
};

}  // namespace

std::optional<RawTrio> PuzzleDealer::construct(BoardMask mask, bool helpful, bool unlock) {
  if (unlock || rng->randf() < LANE_BASE_CHANCE)
    return NaturalDealer::construct(mask, helpful, unlock);

  RawTrio raw;
  BoardMask running = mask;
  BoardMask previous = 0;
  int lane = -1;
  std::vector<int> used;
  engine::Json lanes = engine::Json::array();
  for (int step = 0; step < TRIO_SIZE; ++step) {
    if (cancelled_now()) return std::nullopt;
    const dealing::GeometryBoard gb = geometry.board(running);
    // The test for a negative lane must come first, as it guards the index on the first step.
    if (lane < 0 || gb.counts[static_cast<std::size_t>(lane)] == 0) {
      std::vector<std::pair<int, double>> choices;
      double total = 0.0;
      for (int l = 0; l < LANE_COUNT; ++l) {
        const int blocks = gb.counts[static_cast<std::size_t>(l)];
        if (blocks < 1 || blocks > 7) continue;
        double w = static_cast<double>(blocks * blocks);
        // Squared counts favour nearly full lanes: 6 blocks weigh 36 and 2 weigh 4. A lane crossed
        // by the last piece gets 1.8 times that, so 36 becomes 64.8.
        if ((previous & line_masks[static_cast<std::size_t>(l)]) != 0) w *= 1.8;
        choices.push_back({l, w});
        total += w;
      }
      if (choices.empty()) {
        // Reached when no lane holds 1 to 7 blocks, as on an empty board.
        lane = static_cast<int>(rng->randi_range(0, LANE_COUNT - 1));
      } else {
        double ticket = rng->randf() * total;
        // Preset to the last choice in case rounding leaves the ticket just above zero after the
        // loop.
        lane = choices.back().first;
        for (const auto& [l, w] : choices) {
          ticket -= w;
          if (ticket <= 0.0) {
            lane = l;
            break;
          }
        }
      }
    }
    const BoardMask gap = line_masks[static_cast<std::size_t>(lane)] & ~running;
    // Cells of the last piece that its own clears did not remove; empty on the first step, where
    // previous is 0.
    const BoardMask survivors = previous & running;

    std::vector<LaneOption> options;
    for (int id = 0; id < catalog_size(); ++id) {
      if (is_removed(id) || std::count(used.begin(), used.end(), id) >= 2) continue;
      const int cells = shape_cells(id);
      if (cells <= 2 || id == SQUARE_ID) continue;
      const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
      const int family_seen =
          static_cast<int>(std::count(state.history.begin(), state.history.end(), family_of(id)));
      for (int i = 0; i < data.origin_count; ++i) {
        const BoardMask part = data.masks[i];
        if ((part & running) != 0) continue;
        const int covered = geometry.count(part & gap);
        // At least 30 percent of the piece must lie in the gap: one cell of three passes with
        // 0.33, one of four fails with 0.25.
        if (covered < 1 || static_cast<double>(covered) / cells < 0.30) continue;
        const double perimeter = geometry.perimeter(part);
        double rating = 0.75 * covered + 2.0 * covered / cells;
        rating += 5.0 * geometry.contacts(part, running) / perimeter;
        rating += 3.0 * geometry.count(part & gb.concave) / cells;
        rating += 2.0 * geometry.contacts(part, survivors) / perimeter;
        rating -= 0.1 * cells + 0.35 * family_seen;
        options.push_back({id, i, rating});
      }
      if (cancelled_now()) return std::nullopt;
    }
    // Starts over from the original mask and drops the pieces chosen so far. Nothing has been
    // marked yet, so no record of them remains.
    if (options.empty()) return NaturalDealer::construct(mask, helpful, false);

    sort_by_rating(options);
    if (options.size() > static_cast<std::size_t>(LANE_OPTIONS_KEPT))
      options.resize(LANE_OPTIONS_KEPT);
    std::vector<double> weights;
    for (const LaneOption& option : options) {
      // The front option weighs 1 and one rated 1.7 lower about 0.37, so weaker options stay
      // possible. This needs the list sorted first.
      weights.push_back(std::exp((option.rating - options.front().rating) / 1.7));
    }
    const LaneOption& pick = options[weighted_pick(weights)];
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(pick.id)];
    const BoardMask part = data.masks[pick.origin_index];
    const board::SimPlacement sim = simulate(running, part);
    raw.ids[static_cast<std::size_t>(step)] = pick.id;
    raw.solution[static_cast<std::size_t>(step)] = data.origins[pick.origin_index];
    raw.line_counts[static_cast<std::size_t>(step)] = sim.cleared_lines;
    used.push_back(pick.id);
    lanes.push_back(lane);
    running = sim.board;
    previous = part;
  }
  raw.final_mask = running;
  // mark builds its key from ids and solution, so both must be complete by now.
  mark(raw, "targeted_patch", true);
  mark(raw, "target_lanes", lanes);
  return raw;
}

}  // namespace dealers
