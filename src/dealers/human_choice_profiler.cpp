/*
 * Plays out a trio the way a player might: likely first moves, likely second moves after each,
 * then a count of the places left for the last piece. profile drives this; actions lists and
 * scores the moves of a board, plausible thins them, and inspect_second takes the last piece's
 * outcome from last_stats. Each first move ends as dead, survivable or unknown, and the weighted
 * results become the trap rates. configure has to run first, because the dealer pointer starts out
 * null. Caches and probe counters live as long as the object and are not reset between calls.
 */
#include "dealers/human_choice_profiler.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "dealers/natural_dealer.hpp"
#include "dealers/rating_order.hpp"
#include "engine/core/cpu_dispatch.hpp"

namespace dealers {
namespace {

// The slot is left out, so one shape held in two slots counts as the same move when it goes to the
// same origin.
bool same_move(const HumanAction& a, const HumanAction& b) {
  return a.action.index == b.action.index && a.action.origin == b.action.origin;
}

// The best move weighs 1 and one 5 points behind about 0.61. The floor of 0.15 takes over some 19
// points behind, so a poor move still counts a little.
double choice_weight(double score, double best) {
  return std::max(0.15, std::exp((score - best) / 10.0));
}

}  // namespace

// A budget of zero or less becomes one probe. Probes already spent and cached boards are kept.
void HumanChoiceProfiler::configure(NaturalDealer& source, int budget) {
  dealer = &source;
  probe_limit = std::max(1, budget);
}

int HumanChoiceProfiler::windows(board::BoardMask mask, int id) {
  const auto key = std::make_pair(mask, id);
  auto found = window_cache.find(key);
  if (found != window_cache.end()) return found->second;
  const int count = dealer->legal_count(mask, id);
  window_cache.emplace(key, count);
  return count;
}

// Scores one legal move from the cells it touches. action.board must be the board after placing
// and clearing, while contact and line fill are measured before the clear.
PLINVOR_BIT_COUNT_CLONES HumanAction
HumanChoiceProfiler::describe_action(board::BoardMask mask, const DealerAction& action) {
  const board::ShapeData& data = dealer->shape_data[static_cast<std::size_t>(action.index)];
  // The shift does not check the board edge, so the origin must be legal; otherwise cells would
  // wrap into the next row.
  const board::BoardMask piece = data.base_mask
                                 << board::cell_index(action.origin.x, action.origin.y);
  const board::BoardMask next = action.board;
  const board::BoardMask combined = mask | piece;

  int boundary = 0;
  int contact = 0;
  board::BoardMask noted = 0;
  board::BoardMask rows = 0;
  board::BoardMask columns = 0;
  auto in_board = [](int x, int y) { return x >= 0 && y >= 0 && x < 8 && y < 8; };
  for (board::BoardMask rest = piece; rest != 0; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    const int x = cell % 8;
    const int y = cell / 8;
    // A corner cell passes both tests and counts twice.
    if (x == 0 || x == 7) ++boundary;
    if (y == 0 || y == 7) ++boundary;
    rows |= board::BoardMask{1} << y;
    columns |= board::BoardMask{1} << x;
    const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : neighbours) {
      if (!in_board(n[0], n[1])) continue;
      const board::BoardMask bit = board::cell_bit(board::cell_index(n[0], n[1]));
      // Counts touching sides, not cells: an occupied cell that borders two cells of the piece
      // adds 2.
      if ((mask & bit) != 0) ++contact;
      noted |= bit;
    }
  }
  // A hole is an empty cell with no empty neighbour on the board after the move. Looking only
  // around the piece is enough to find the new ones, since a cell beside it had an open side until
  // the piece filled it.
  int holes = 0;
  for (board::BoardMask rest = noted; rest != 0; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    if ((next >> cell) & 1) continue;
    const int x = cell % 8;
    const int y = cell / 8;
    bool open = false;
    const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : neighbours) {
      if (in_board(n[0], n[1]) && ((next >> board::cell_index(n[0], n[1])) & 1) == 0) open = true;
    }
    if (!open) ++holes;
  }
  // Only rows and columns the piece entered count, from the fifth filled cell on: 6 filled cells
  // give 1 point. A completed line is still full in combined, so it adds 2 points here besides its
  // share in lines.
  double near = 0.0;
  for (int i = 0; i < 8; ++i) {
    if ((rows >> i) & 1) {
      near += 0.5 * std::max(0, std::popcount(combined & dealer->line_masks[i]) - 4);
    }
    if ((columns >> i) & 1) {
      near += 0.5 * std::max(0, std::popcount(combined & dealer->line_masks[8 + i]) - 4);
    }
  }
  const int lines = action.lines;
  const int windows_after = square_windows(next);
  HumanAction scored{action};
  // Four views of the same move: clearing, packing tightly, keeping room for shape 8, and the
  // overall appeal that sets its weight. With 1 line, contact 6, boundary 2, near 3 and no holes,
  // human_clear is 18.86, human_compact 16.55 and human_weight_score 15.0.
  scored.human_clear = 12.0 * lines + 0.55 * contact + 0.28 * boundary + near - 4.0 * holes;
  scored.human_compact = 4.0 * lines + 1.65 * contact + 0.65 * boundary + 0.45 * near - 5.0 * holes;
  scored.human_space =
      6.0 * lines + 0.55 * windows_after + 0.40 * boundary + 0.28 * contact - 6.0 * holes;
  scored.human_weight_score =
      8.0 * lines + 0.75 * contact + 0.35 * boundary + 0.6 * near - 4.0 * holes;
  return scored;
}

const std::vector<HumanAction>& HumanChoiceProfiler::actions(board::BoardMask mask,
                                                             const std::vector<int>& ids,
                                                             int remaining) {
  // ids is not part of the key, so one object must keep to one trio; another trio on the same
  // board would get the first one's moves.
  const auto key = std::make_pair(mask, remaining);
  auto found = action_cache.find(key);
  if (found != action_cache.end()) return found->second;
  std::vector<HumanAction> listed;
  int count = 0;
  for (const DealerAction& move : dealer->actions(mask, ids, remaining)) {
    if (count++ % 16 == 0) dealer->checkpoint();
    listed.push_back(describe_action(mask, move));
  }
  return action_cache.emplace(key, std::move(listed)).first->second;
}

// Keeps, for each slot, the top move under each of three criteria, then fills up by overall
// weight. The list stays in slot order. slots must be above zero, as it divides the limit.
std::vector<HumanAction> HumanChoiceProfiler::plausible(const std::vector<HumanAction>& options,
                                                        int slots, int limit) const {
  std::vector<HumanAction> selected;
  // Rounded up: a limit of 9 over 3 slots gives 3, a limit of 6 gives 2. It bounds only the
  // filling by weight, so three different criterion winners all stay even when the quota is 2.
  const int quota = (limit + slots - 1) / slots;
  auto is_selected = [&selected](const HumanAction& move) {
    return std::any_of(selected.begin(), selected.end(),
                       [&move](const HumanAction& s) { return same_move(s, move); });
  };
  for (int slot = 0; slot < slots; ++slot) {
    std::vector<HumanAction> moves;
    for (const HumanAction& option : options) {
      if (option.action.slot == slot) moves.push_back(option);
    }
    if (moves.empty()) continue;
    int in_slot = 0;
    const double HumanAction::*criteria[] = {&HumanAction::human_clear, &HumanAction::human_compact,
                                             &HumanAction::human_space};
    for (const double HumanAction::*criterion : criteria) {
      std::vector<HumanAction> sorted = moves;
      sort_by_rating(sorted, [criterion](const HumanAction& m) { return m.*criterion; });
      if (!is_selected(sorted.front())) {
        selected.push_back(sorted.front());
        ++in_slot;
      }
    }
    std::vector<HumanAction> by_weight = moves;
    sort_by_rating(by_weight, [](const HumanAction& m) { return m.human_weight_score; });
    for (const HumanAction& move : by_weight) {
      if (in_slot >= quota) break;
      if (is_selected(move)) continue;
      selected.push_back(move);
      ++in_slot;
    }
  }
  if (static_cast<int>(selected.size()) > limit) selected.resize(static_cast<std::size_t>(limit));
  return selected;
}

// Tries the last piece in every place on the board. A count of 0 means it does not fit, and best
// is then the unchanged board.
const LastPieceStats& HumanChoiceProfiler::last_stats(board::BoardMask mask, int id) {
  const auto key = std::make_pair(mask, id);
  auto found = last_cache.find(key);
  if (found != last_cache.end()) return found->second;
  LastPieceStats stats;
  stats.best = mask;
  bool have_best = false;
  double best_score = 0.0;
  const board::ShapeData& data = dealer->shape_data[static_cast<std::size_t>(id)];
  for (int i = 0; i < data.origin_count; ++i) {
    if ((data.masks[i] & mask) != 0) continue;
    const board::SimPlacement sim = dealer->simulate(mask, data.masks[i]);
    ++stats.count;
    stats.sum_lines += sim.cleared_lines;
    stats.maximum = std::max(stats.maximum, sim.cleared_lines);
    // Occupied cells can cost at most 12.8 points, less than one line earns, so more lines win and
    // the emptier board decides between equals. On a full tie the earlier origin stays.
    const double score = 16.0 * sim.cleared_lines - 0.2 * dealer->occupied_count(sim.board);
    if (!have_best || score > best_score) {
      have_best = true;
      best_score = score;
      stats.best = sim.board;
    }
  }
  return last_cache.emplace(key, stats).first->second;
}

SecondMoveProbe HumanChoiceProfiler::inspect_second(const HumanAction& first,
                                                    const HumanAction& second,
                                                    const std::vector<int>& ids, int remaining) {
  // remaining holds the slots left after the first move. If that was slot 0, the mask is 6; a
  // second move from slot 1 leaves 4, and the lowest set bit names slot 2.
  const int left = remaining & ~(1 << second.action.slot);
  SecondMoveProbe probe;
  const int slot = left == 0 ? -1 : std::countr_zero(static_cast<unsigned>(left));
  const int both = first.action.lines + second.action.lines;
  // Charged per call, even when last_stats answers from its cache, so the budget counts move pairs
  // and not simulations.
  ++probes;
  if (slot < 0 || slot >= static_cast<int>(ids.size())) {
    probe.mean_lines = both;
    probe.max_lines = both;
    probe.end = second.action.board;
    return probe;
  }
  const LastPieceStats& stats =
      last_stats(second.action.board, ids[static_cast<std::size_t>(slot)]);
  probe.count = stats.count;
  // The mean runs over all places of the last piece, while end is the single board last_stats
  // rated best.
  probe.mean_lines =
      both + (stats.count > 0 ? static_cast<double>(stats.sum_lines) / stats.count : 0.0);
  probe.max_lines = both + stats.maximum;
  probe.end = stats.best;
  return probe;
}

HumanProfile HumanChoiceProfiler::profile(board::BoardMask mask, const TrioPlan& plan) {
  HumanProfile out;
  const std::vector<int> ids(plan.ids.begin(), plan.ids.end());
  for (int id : ids) {
    const int legal = windows(mask, id);
    out.legal_placements_per_shape.push_back(legal);
    out.shape_window_scarcity.push_back({id, dealer->shape_cells(id), legal, legal <= 2});
  }
  out.available_3x3_windows = square_windows(mask);
  const double start_quality = dealer->topology(mask).order_quality;

  const int all_slots = (1 << TRIO_SIZE) - 1;
  const std::vector<HumanAction> firsts = plausible(actions(mask, ids, all_slots), 3, FIRST_LIMIT);
  double greatest = 0.0;
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    // Starts from the first move rather than from 0, because holes can push every score below
    // zero.
    if (i == 0 || firsts[i].human_weight_score > greatest) greatest = firsts[i].human_weight_score;
  }

  double total_weight = 0.0;
  double known_weight = 0.0;
  double dead_weight = 0.0;
  double risk_sum = 0.0;
  double expected_sum = 0.0;
  std::vector<double> end_qualities;
  for (const HumanAction& first : firsts) {
    const double weight = choice_weight(first.human_weight_score, greatest);
    total_weight += weight;
    const int rest = all_slots & ~(1 << first.action.slot);
    // Copied: the cache may grow while the probes below list further boards.
    const std::vector<HumanAction> all_seconds = actions(first.action.board, ids, rest);
    const std::vector<HumanAction> seconds = plausible(all_seconds, 3, SECOND_LIMIT);
    double second_best = 0.0;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      if (i == 0 || seconds[i].human_weight_score > second_best) {
        second_best = seconds[i].human_weight_score;
      }
    }

    std::set<std::pair<int, std::pair<int, int>>> tested;
    auto mark = [&tested](const HumanAction& m) {
      tested.insert({m.action.slot, {m.action.origin.x, m.action.origin.y}});
    };
    auto was_tested = [&tested](const HumanAction& m) {
      return tested.count({m.action.slot, {m.action.origin.x, m.action.origin.y}}) > 0;
    };
    bool possible = false;
    int sequences = 0;
    double second_weight = 0.0;
    double bad_weight = 0.0;
    double second_expectation = 0.0;
    double best_quality = -1.0;
    for (const HumanAction& second : seconds) {
      // The budget is shared by all first moves, so later ones may get few probes or none and then
      // end as unknown.
      if (probes >= probe_limit) break;
      mark(second);
      const SecondMoveProbe probe = inspect_second(first, second, ids, rest);
      const double sw = choice_weight(second.human_weight_score, second_best);
      second_weight += sw;
      if (probe.count == 0) {
        bad_weight += sw;
      } else {
        possible = true;
        sequences += probe.count;
        out.max_clear_potential_sampled =
            std::max(out.max_clear_potential_sampled, probe.max_lines);
        second_expectation += sw * probe.mean_lines;
        const double quality = dealer->topology(probe.end).order_quality;
        end_qualities.push_back(quality);
        best_quality = std::max(best_quality, quality);
      }
      dealer->checkpoint();
    }
    if (!possible) {
      // Only exhausting every legal second move proves a first move dead.
      for (const HumanAction& second : all_seconds) {
        if (probes >= probe_limit) break;
        if (was_tested(second)) continue;
        mark(second);
        const SecondMoveProbe probe = inspect_second(first, second, ids, rest);
        if (probe.count > 0) {
          possible = true;
          sequences += probe.count;
          out.max_clear_potential_sampled =
              std::max(out.max_clear_potential_sampled, probe.max_lines);
          best_quality = dealer->topology(probe.end).order_quality;
          break;
        }
      }
    }
    // Also true for an empty list: a first move after which neither remaining piece fits is proven
    // dead without a probe.
    const bool all_tested = std::all_of(all_seconds.begin(), all_seconds.end(), was_tested);
    const int status = possible ? 1 : (all_tested ? -1 : 0);

    // Share of the weight of likely replies that block the last piece. With weights 1 and 0.6 and
    // only the second blocked, it is 0.6 / 1.6 = 0.375.
    double risk = bad_weight / std::max(0.001, second_weight);
    if (status == -1) {
      // Set outright, since a dead move without any replies would come out as 0 from the division.
      risk = 1.0;
      ++out.proven_dead_first_moves;
      dead_weight += weight;
    } else if (status == 1) {
      ++out.known_safe_first_moves;
      if (risk <= 0.5 && best_quality >= start_quality - 0.15) ++out.meaningful_first_move_count;
    } else {
      ++out.unknown_first_moves;
    }
    // Unknown moves stay out of the sums and show only as the gap between known_weight and
    // total_weight. Blocked replies keep their share of second_weight, so they lower the expected
    // lines.
    if (status != 0) {
      known_weight += weight;
      risk_sum += weight * risk;
      expected_sum += weight * second_expectation / std::max(0.001, second_weight);
    }

    // Counts the remaining shapes of five or more cells that had a place before this move and have
    // none right after it.
    int lost = 0;
    for (int slot = 0; slot < TRIO_SIZE; ++slot) {
      if (((rest >> slot) & 1) == 0) continue;
      const int id = ids[static_cast<std::size_t>(slot)];
      if (dealer->shape_cells(id) < 5) continue;
      if (windows(mask, id) > 0 && windows(first.action.board, id) == 0) ++lost;
    }
    if (lost > 0) ++out.large_window_loss_first_moves;
    total_sequences += sequences;

    FirstMoveDetail detail;
    detail.id = first.action.index;
    detail.origin = first.action.origin;
    detail.status = status;
    detail.conditional_trap_rate = risk;
    detail.plausible_second_moves = static_cast<int>(seconds.size());
    detail.lost_large_windows = lost;
    detail.square_windows_after = square_windows(first.action.board);
    detail.sampled_complete_sequences = sequences;
    out.first_moves.push_back(detail);
    dealer->checkpoint();
  }

  std::sort(end_qualities.begin(), end_qualities.end());
  out.plausible_first_move_count = static_cast<int>(firsts.size());
  out.sampled_complete_sequences = total_sequences;
  // The estimate uses known moves only; the lower bound takes unknown ones as harmless, the upper
  // as certain traps. With total 2.0, known 1.5 and risk_sum 0.6 they are 0.4, 0.3 and 0.55, at a
  // coverage of 0.75.
  out.estimated_trap_rate = risk_sum / std::max(0.001, known_weight);
  out.trap_rate_lower = risk_sum / std::max(0.001, total_weight);
  out.trap_rate_upper = (risk_sum + total_weight - known_weight) / std::max(0.001, total_weight);
  out.direct_first_trap_rate = dead_weight / std::max(0.001, known_weight);
  out.profile_coverage = known_weight / std::max(0.001, total_weight);
  out.expected_clear_potential = expected_sum / std::max(0.001, known_weight);
  // With an even count this takes the upper of the two middle values. If no likely pair let the
  // last piece fit, the plan's own end stands in.
  out.median_end_quality = end_qualities.empty() ? plan.end.topology.order_quality
                                                 : end_qualities[end_qualities.size() / 2];
  out.probe_nodes = probes;
  // Also true when the last probe needed was exactly the last one allowed.
  out.budget_exhausted = probes >= probe_limit;
  return out;
}

}  // namespace dealers
