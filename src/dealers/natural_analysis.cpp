// Board analysis, pacing and the weighted shape draw of the base dealer.

#include <algorithm>
#include <cmath>

#include "dealers/natural_dealer.hpp"
#include "dealers/natural_math.hpp"

namespace dealers {

int NaturalDealer::occupied_count(BoardMask mask) const {
  return dealing::popcount_with(popcounts, mask);
}

int NaturalDealer::legal_count(BoardMask mask, int id) const {
  return board::sim_legal_origin_count(mask, shape_data[static_cast<std::size_t>(id)]);
}

bool NaturalDealer::fits(BoardMask mask, int id) const {
  return board::sim_first_legal_origin(mask, shape_data[static_cast<std::size_t>(id)]).found;
}

// Lines are tested on the combined board before anything is removed, so a row and a column
// completed together both count and their shared cell goes once. Such a placement returns 2 lines
// and takes away 15 cells. Overlap between mask and placement is not tested here, so the caller
// must pass cells that are free.
board::SimPlacement NaturalDealer::simulate(BoardMask mask, BoardMask placement) {
  const BoardMask combined = mask | placement;
  BoardMask clear = 0;
  int cleared = 0;
  for (BoardMask line : line_masks) {
    if ((combined & line) == line) {
      clear |= line;
      ++cleared;
    }
  }
  return {combined & ~clear, cleared};
}

// Counts the lines with at least one block among the eight from offset: 0 selects the rows, 8 the
// columns. Callers take the smaller of the two counts, since clearing every live line of one
// direction empties the board. A single block row gives 1 and up to 8, so the result there is 1.
int NaturalDealer::live_lines(BoardMask mask, int offset) const {
  int live = 0;
  for (int i = 0; i < 8; ++i) {
    if ((mask & line_masks[static_cast<std::size_t>(offset + i)]) != 0) ++live;
  }
  return live;
}

const dealing::BoardTopologyMetrics& NaturalDealer::topology(BoardMask mask) {
  auto found = topology_cache.find(mask);
  if (found != topology_cache.end()) return found->second;
  return topology_cache.emplace(mask, dealing::BoardTopology::measure(mask, popcounts))
      .first->second;
}

bool NaturalDealer::is_lone_square(BoardMask mask) const {
  // The size test keeps the shape_data index below in range, and the count of nine rejects other
  // boards before the placements are scanned.
  if (occupied_count(mask) != 9 || catalog_size() <= SQUARE_ID) return false;
  for (BoardMask placement : shape_data[SQUARE_ID].mask_list()) {
    if (placement == mask) return true;
  }
  return false;
}

// Results are kept per mask, so the loops run on the first request only. That first run on
// initial_mask also fills initial_options, which family_weight, draw_index and unlock_plan read
// later, so initial_mask has to be set before its board is analysed.
const BoardFeatures& NaturalDealer::analyze(BoardMask mask) {
  auto found = feature_cache.find(mask);
  if (found != feature_cache.end()) return found->second;

  BoardFeatures f;
  f.occupied = occupied_count(mask);
  for (BoardMask line : line_masks) {
    // A line one cell short counts in full and a line two cells short about a third. One of the
    // first kind and two of the second give 1.70.
    const int missing = 8 - dealing::popcount_with(popcounts, mask & line);
    if (missing == 1) f.near_lines += 1.0;
    if (missing == 2) f.near_lines += 0.35;
  }
  f.topology = topology(mask);

  const bool start_board = mask == initial_mask;
  int available = 0;
  for (const FamilyGroup& group : groups) {
    bool any = false;
    for (int id : group.ids) {
      const int count = legal_count(mask, id);
      if (start_board) initial_options[static_cast<std::size_t>(id)] = count;
      f.placements += count;
      any = any || count > 0;
    }
    if (any) ++available;
  }
  // Mobility is the share of families with at least one shape that fits somewhere, so 9 of 12
  // families give 0.75. The lower bound of 1 avoids a division by zero when there are no groups.
  f.mobility = static_cast<double>(available) / std::max<std::size_t>(1, groups.size());
  f.fill = f.occupied / 64.0;
  f.isolated = f.topology.isolated_holes;
  f.small_regions = f.topology.small_regions;
  f.largest_region = f.topology.largest_free_region;
  f.components = f.topology.empty_components;
  f.cover_span = std::min(live_lines(mask, 0), live_lines(mask, 8));
  // The three weights add up to 1, so each term can be read as a share. With 32 blocks, mobility
  // 0.5 and 6 small regions the sum is 0.26 + 0.16 + 0.08 = 0.50.
  f.pressure = std::clamp(0.52 * f.occupied / 64.0 + 0.32 * (1.0 - f.mobility) +
                              0.16 * std::min(f.small_regions / 12.0, 1.0),
                          0.0, 1.0);
  return feature_cache.emplace(mask, f).first->second;
}

// Each call moves the stored state on by one deal: it uses up a turn of the phase and perhaps one
// of a clean-up goal, so a second call for the same deal would skip ahead. It reads
// features.pressure and initial_mask, which must already describe the current board.
DealIntent NaturalDealer::pacing(int moves, int combo) {
  if (state.empty()) {
    dealing::NaturalState first;
    first.created = true;
    first.phase = "opening";
    first.left = 3;
    first.cycle = 0;
    first.variation = rng->randf_range(0.88, 1.12);
    first.last_clear = 0;
    first.last_aid = -100;
    first.last_combo = combo;
    first.relief_pending = false;
    state = first;
  }
  // The goal keys carry their start values (0, -100, 0.0) as defaults in the memory.

  std::string phase = state.phase.value_or("opening");
  int left = state.left.value_or(0);
  const double variation = state.variation.value_or(1.0);
  DealIntent out;
  // Progress stays 0 up to move 6 and reaches 1 at move 156. At move 81 it is 0.5 to the power
  // 1.10, about 0.47.
  out.progress = std::pow(std::clamp(std::max(0, moves - 6) / 150.0, 0.0, 1.0), 1.10);
  out.combo_load = 0.24 * std::pow(std::clamp(combo / 70.0, 0.0, 1.0), 1.65);
  double target = 0.18 + 0.62 * out.progress + out.combo_load;
  double help = 0.0;

  if (moves < 9) {
    phase = "opening";
    help = 0.88 * variation;
  } else if (moves <= 23) {
    phase = "opening";
    // Help slides down as the opening runs out: before the variation factor it is 0.78 at move 9,
    // about 0.49 at move 16 and 0.20 at move 23.
    help = lerp(0.78, 0.16, (moves - 9) / 15.0) * variation;
  } else {
    // Phases run build, challenge, breather and back to build. The count is lowered once at the
    // end of each call, so a phase given 3 lasts three calls and the fourth finds 0 and switches.
    // Leaving the opening does not wait for the count.
    if (phase == "opening" || left <= 0) {
      if (phase == "opening" || phase == "breather" || phase == "recovery") {
        phase = "build";
        left = static_cast<int>(rng->randi_range(2, 4));
      } else if (phase == "build") {
        phase = "challenge";
        left = static_cast<int>(rng->randi_range(2, 4));
      } else {
        phase = "breather";
        left = static_cast<int>(rng->randi_range(1, 2));
      }
      state.cycle += 1;
    }
    // A pending relief overrides the phase just chosen, but not within 21 moves of the last one.
    // Its count of 2 gives help 0.55 on this deal and 0.30 on the next.
    if (state.relief_pending && moves - state.last_aid >= 21) {
      phase = "recovery";
      left = 2;
      state.last_aid = moves;
      state.relief_pending = false;
    }
    if (phase == "breather" || phase == "recovery") {
      help = left >= 2 ? 0.55 : 0.30;
    } else if (phase == "build") {
      help = 0.06;
    } else if (phase == "challenge") {
      help = 0.0;
    }
  }
  // This floor softens the step from the opening into the cycle: a build deal at move 24 gets
  // about 0.30 instead of 0.06.
  if (moves < 30) help = std::max(help, lerp(0.52, 0.25, moves / 30.0));

  const bool lone_square = is_lone_square(initial_mask);
  const int window_gap = moves >= 30 ? 30 : 18;
  // A new goal needs the previous one used up, enough moves since it began, and a board with
  // something worth clearing. The early window, saved credit or a long time without a clear then
  // starts it, and each of these paths spends credit, down to 0 at the lowest.
  if (state.goal_left == 0 && moves - state.goal_started >= window_gap && initial_mask != 0 &&
      !lone_square) {
    const bool early = moves >= 9 && moves <= 24;
    const bool credit = state.success_credit >= 3.4;
    const bool drought = moves - state.last_clear >= std::lround(45.0 + 30.0 * out.progress);
    if (early || credit || drought) {
      state.goal_left = moves < 45 ? 4 : 3;
      state.goal_started = moves;
      state.success_credit = std::max(0.0, state.success_credit - 3.4);
    }
  }

  // The phase is saved before a goal replaces it, so the goal shows as recovery in the returned
  // intent while the stored cycle carries on undisturbed.
  const std::string stored_phase = phase;
  if (state.goal_left > 0 && initial_mask != 0 && !lone_square) {
    out.goal = true;
    phase = "recovery";
    // A goal of four deals has help floors of 0.82, 0.82, 0.70 and 0.50, fading as it runs out.
    const double floor = state.goal_left >= 3 ? 0.82 : state.goal_left == 2 ? 0.70 : 0.50;
    help = std::max(help, floor);
    state.goal_left -= 1;
  }
  if (features.pressure > 0.76) help = std::max(help, 0.36);

  if (phase == "challenge") target += 0.12;
  if (phase == "breather" || phase == "recovery") target -= 0.10;
  const double early_ease = moves < 30 ? 0.035 * (1.0 - moves / 30.0) : 0.0;
  // More help also means an easier target. At move 0 with help 0.88 and no combo, 0.18 - 0.07 -
  // 0.035 is about 0.075, which the clamp lifts to 0.10.
  target = std::clamp(target - 0.08 * help - early_ease, 0.10, 0.94);

  state.phase = stored_phase;
  state.left = left - 1;
  out.phase = phase;
  out.help = std::clamp(help, 0.0, 0.97);
  out.target = target;
  return out;
}

// A result of 0 bars the family from draw_index. Size and special status are read from the first
// id only, so the shapes in a group must agree on both.
double NaturalDealer::family_weight(int family, int free) {
  const FamilyGroup* group = nullptr;
  for (const FamilyGroup& g : groups) {
    if (g.family == family) group = &g;
  }
  if (group == nullptr || group->ids.empty()) return 0.0;
  const int first = group->ids.front();
  const int cells = shape_cells(first);
  const int moves = game->director_moves();
  const double progress = intent.progress;

  if (is_special(first) && cells == 1) return free <= 12 ? 0.07 : 0.0;
  if (is_special(first)) return free > 12 ? 0.50 : 0.35;
  if (cells <= 2 && free >= 42) return 0.0;

  double w = 1.0;
  switch (cells) {
    case 2:
      w = 0.52;
      break;
    case 3:
      w = 0.85;
      break;
    case 4:
      w = 2.35;
      break;
    case 5:
      w = 1.75;
      break;
    case 6:
      w = 2.65;
      break;
    case 9:
      w = free >= 40 ? 3.40 : 1.55;
      break;
    default:
      w = 1.0;
      break;
  }
  const int occurrences =
      static_cast<int>(std::count(state.history.begin(), state.history.end(), family));
  if (cells == 3 && moves < 18) w *= 1.75;
  if (cells >= 6) {
    // The family is judged by its roomiest shape on the start board. If even that has two places
    // or fewer, the weight is cut, less so as progress grows.
    int seats = 0;
    for (int id : group->ids)
      seats = std::max(seats, initial_options[static_cast<std::size_t>(id)]);
    const bool square = family == SQUARE_ID;
    if (seats <= 2) w *= lerp(square ? 0.40 : 0.62, 0.88, progress);
    if (square) w *= std::pow(lerp(0.65, 0.87, progress), occurrences);
    w *= 1.0 + 1.1 * progress;
    if (moves < 12) w *= 0.68;
  }
  if (free >= 42 && cells == 3) w *= 0.30;
  if (free >= 44 && cells >= 5) w *= 1.35;
  if (free < 25 && cells <= 4) w *= 1.25;
  if (moves >= 18 && free >= 24 && cells <= 3) w *= 0.55;
  // Each recent appearance multiplies by 0.68, so two leave about 0.46. The square has also paid
  // its own repeat factor above: at progress 0, two appearances leave about 0.20.
  w *= std::pow(0.68, occurrences);
  if (cells >= 5) w *= 1.0 + 0.42 * intent.target;
  return w;
}

// Draws a family by weight first and then one of its remaining shapes evenly, so a family with
// many shapes gains nothing from their number. Returns -1 when nothing can be drawn, which callers
// must test before indexing.
int NaturalDealer::draw_index(BoardMask mask, const std::vector<int>& used, bool legal_only,
                              bool unlock_bias) {
  struct Option {
    double weight;
    std::vector<int> candidates;
  };
  std::vector<Option> options;
  double total = 0.0;
  for (const FamilyGroup& group : groups) {
    Option option{0.0, {}};
    bool unseated = false;
    for (int id : group.ids) {
      if (std::count(used.begin(), used.end(), id) >= 2) continue;
      if (legal_only && !fits(mask, id)) continue;
      option.candidates.push_back(id);
      unseated = unseated || initial_options[static_cast<std::size_t>(id)] == 0;
    }
    if (option.candidates.empty()) continue;
    auto weight = weights.find(group.family);
    option.weight = weight == weights.end() ? 0.0 : weight->second;
    // The bonus goes to families holding a candidate with no place on the start board, whatever
    // board is passed as mask.
    if (unlock_bias && unseated) option.weight *= 4.5;
    // Zero weights must be dropped here: a ticket of exactly 0 would otherwise pick the first
    // option even if it were barred.
    if (option.weight <= 0.0) continue;
    total += option.weight;
    options.push_back(std::move(option));
  }
  if (options.empty()) return -1;

  // The ticket walks down the weights. With weights 2, 1, 1 and a draw of 0.6 it starts at 2.4,
  // falls to 0.4 and then to -0.6, so the second option wins.
  double ticket = rng->randf() * total;
  for (const Option& option : options) {
    ticket -= option.weight;
    if (ticket <= 0.0) {
      const auto n = static_cast<std::int64_t>(option.candidates.size());
      return option.candidates[static_cast<std::size_t>(rng->randi_range(0, n - 1))];
    }
  }
  // Reached only if rounding leaves a sliver of the ticket after the last subtraction.
  return options.back().candidates.back();
}

}  // namespace dealers
