// The sampling of the safety profile: two first moves per slot, two second moves per
// remaining slot, then a bounded search for any safe continuation of a first move whose
// sampled seconds all strand the last piece.

#include "dealers/safety_profiler.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <tuple>

#include "dealers/puzzle_dealer.hpp"
#include "dealers/rating_order.hpp"
#include "engine/core/cpu_dispatch.hpp"

namespace dealers {

// Estimates how likely a trio is to strand its last piece by sampling play orders instead of
// walking them all. profile takes up to two first moves per slot, gets the legal follow-ups from
// seconds, tries up to two per remaining slot and has last count the placements left for the final
// piece. If those samples all fail, the other follow-ups are tried until one works or the probe
// limit is reached. The weighted outcomes become trap rates with bounds, which safety_profile_json
// writes out. profile does not reset the probe count, so a reused profiler starts with less
// budget.
PLINVOR_BIT_COUNT_CLONES std::vector<SecondMoveOption> PuzzleSafetyProfiler::seconds(
    board::BoardMask mask, const std::vector<int>& ids, int remaining) {
  std::vector<SecondMoveOption> out;
  for (std::size_t slot = 0; slot < ids.size(); ++slot) {
    // Bit n of remaining is set while slot n is unplayed: with slot 1 gone from a trio the mask is
    // binary 101.
    if ((remaining & (1 << slot)) == 0) continue;
    const board::ShapeData& data = dealer->shape_data[static_cast<std::size_t>(ids[slot])];
    for (int i = 0; i < data.origin_count; ++i) {
      const board::BoardMask part = data.masks[i];
      if ((part & mask) != 0) continue;
      const board::SimPlacement sim = dealer->simulate(mask, part);
      // The contact share is worth up to about one cleared line: 6 contacts on a perimeter of 12
      // with one line cleared rate 2.5 + 4.0 = 6.5.
      const double rating =
          5.0 * dealer->geometry.contacts(part, mask) / dealer->geometry.perimeter(part) +
          4.0 * sim.cleared_lines;
      out.push_back(
          {static_cast<int>(slot), data.origins[i], sim.board, sim.cleared_lines, rating});
    }
  }
  sort_by_rating(out);
  return out;
}

LastPieceSummary PuzzleSafetyProfiler::last(board::BoardMask mask, int id) {
  // Counted before the cache lookup, so a hit uses up budget just as a fresh search does.
  ++probes;
  const auto key = std::make_pair(mask, id);
  if (auto hit = last_cache.find(key); hit != last_cache.end()) return hit->second;
  LastPieceSummary summary;
  int lines = 0;
  const board::ShapeData& data = dealer->shape_data[static_cast<std::size_t>(id)];
  for (int i = 0; i < data.origin_count; ++i) {
    if ((data.masks[i] & mask) != 0) continue;
    const board::SimPlacement sim = dealer->simulate(mask, data.masks[i]);
    ++summary.count;
    lines += sim.cleared_lines;
    summary.max = std::max(summary.max, sim.cleared_lines);
  }
  // The mean covers each legal placement, including those that clear nothing: placements clearing
  // 0, 1 and 2 lines give 1.0. A count of 0 means the piece is stranded.
  summary.mean = summary.count > 0 ? static_cast<double>(lines) / summary.count : 0.0;
  last_cache.emplace(key, summary);
  return summary;
}

HumanProfile PuzzleSafetyProfiler::profile(board::BoardMask mask, const TrioPlan& plan) {
  const std::vector<int> ids(plan.ids.begin(), plan.ids.end());
  const int all = (1 << TRIO_SIZE) - 1;
  HumanProfile out;
  out.schema = 2;
  out.sampling = SAFETY_PROFILE_SAMPLING;
  out.available_3x3_windows = dealer->legal_count(mask, NaturalDealer::SQUARE_ID);

  const std::vector<DealerAction> firsts = dealer->actions(mask, ids, all);
  std::vector<DealerAction> sampled;
  std::set<std::tuple<int, int, int>> taken;
  for (int slot = 0; slot < TRIO_SIZE; ++slot) {
    const int id = ids[static_cast<std::size_t>(slot)];
    const int legal = dealer->legal_count(mask, id);
    out.legal_placements_per_shape.push_back(legal);
    out.shape_window_scarcity.push_back({id, dealer->shape_cells(id), legal, legal <= 2});
    int from_slot = 0;
    for (const DealerAction& action : firsts) {
      if (from_slot == 2) break;
      if (action.slot != slot) continue;
      // Keyed by shape and origin, not by slot. When a trio holds the same shape twice, the second
      // slot skips moves already sampled and takes others, so no move is weighed twice.
      if (!taken.insert({action.index, action.origin.x, action.origin.y}).second) continue;
      sampled.push_back(action);
      ++from_slot;
    }
  }

  double total_weight = 0.0, known_weight = 0.0, dead_weight = 0.0, risk = 0.0, expected = 0.0;
  for (const DealerAction& first : sampled) {
    // Weights are relative to the first sampled move, which comes from the lowest slot with a move
    // and need not have the highest rating. A move 8 points below it weighs about 0.37, the floor
    // of 0.2 takes over near 13 points below, and a higher rating weighs more than 1.
    const double w = std::max(0.2, std::exp((first.rating - sampled.front().rating) / 8.0));
    total_weight += w;
    const int after_first = all & ~(1 << first.slot);
    const std::vector<SecondMoveOption> options = seconds(first.board, ids, after_first);
    std::vector<std::size_t> selected;
    for (int slot = 0; slot < TRIO_SIZE; ++slot) {
      if ((after_first & (1 << slot)) == 0) continue;
      int from_slot = 0;
      // Options are already sorted by rating, so this takes the first two of the slot in that
      // order. Indices are kept instead of copies so that tested can be matched to options.
      for (std::size_t k = 0; k < options.size() && from_slot < 2; ++k) {
        if (options[k].slot != slot) continue;
        selected.push_back(k);
        ++from_slot;
      }
    }

    std::vector<bool> tested(options.size(), false);
    double second_total = 0.0, bad = 0.0, lines_sum = 0.0;
    int sequences = 0;
    bool succeeded = false;
    auto last_of = [&](const SecondMoveOption& second) {
      // Two slots are open after the first move, so removing the second leaves one bit, whose
      // position is the last slot. After slot 0 the mask is binary 110; playing slot 1 leaves 100,
      // which gives 2.
      const int last_slot =
          std::countr_zero(static_cast<unsigned>(after_first & ~(1 << second.slot)));
      return last(second.board, ids[static_cast<std::size_t>(last_slot)]);
    };
    for (std::size_t k : selected) {
      // Each call to last adds one probe, so checking before the call keeps the count from passing
      // the limit.
      if (probes >= probe_limit) break;
      const SecondMoveOption& second = options[k];
      const LastPieceSummary summary = last_of(second);
      tested[k] = true;
      const double sw =
          std::max(0.2, std::exp((second.rating - options[selected.front()].rating) / 6.0));
      second_total += sw;
      if (summary.count == 0) {
        bad += sw;
        continue;
      }
      succeeded = true;
      sequences += summary.count;
      lines_sum += sw * (first.lines + second.lines + summary.mean);
      out.max_clear_potential_sampled =
          std::max(out.max_clear_potential_sampled, first.lines + second.lines + summary.max);
    }
    if (!succeeded) {
      // One success is enough here, as the question is only whether the first move can be
      // survived. It adds nothing to bad or second_total, so the trap rate stays at 1.0 and the
      // move counts as known safe but not as meaningful.
      for (std::size_t k = 0; k < options.size() && probes < probe_limit; ++k) {
        if (tested[k]) continue;
        const LastPieceSummary summary = last_of(options[k]);
        tested[k] = true;
        if (summary.count > 0) {
          succeeded = true;
          sequences += summary.count;
          break;
        }
      }
    }
    // An empty list also counts as fully tested, so a first move that leaves no legal second move
    // is proven dead. Untested options left by the probe limit give status 0 instead.
    const bool all_tested = std::all_of(tested.begin(), tested.end(), [](bool t) { return t; });
    const int status = succeeded ? 1 : all_tested ? -1 : 0;
    // When the budget ran out before any second move was tried, this yields 0 with status 0. Read
    // the status before trusting the rate.
    const double trap_rate = status == -1 ? 1.0 : bad / std::max(0.001, second_total);

    if (status == -1) {
      ++out.proven_dead_first_moves;
      dead_weight += w;
    } else if (status == 1) {
      ++out.known_safe_first_moves;
      if (trap_rate <= 0.5) ++out.meaningful_first_move_count;
    } else {
      ++out.unknown_first_moves;
    }
    if (status != 0) {
      known_weight += w;
      risk += w * trap_rate;
      // second_total includes the stranded seconds, which add no lines, so dead ends pull the
      // expected clears down.
      expected += w * lines_sum / std::max(0.001, second_total);
    }
    FirstMoveDetail detail;
    detail.id = first.index;
    detail.origin = first.origin;
    detail.status = status;
    detail.conditional_trap_rate = trap_rate;
    detail.sampled_complete_sequences = sequences;
    out.first_moves.push_back(detail);
    out.sampled_complete_sequences += sequences;
  }

  out.complete_sequences_exhaustive = false;
  out.plausible_first_move_count = static_cast<int>(sampled.size());
  // The floors keep the divisions below defined when no first move was sampled or none could be
  // settled.
  const double known = std::max(0.001, known_weight);
  const double total = std::max(0.001, total_weight);
  // The lower bound treats unknown moves as free of traps, the upper one as certain traps. With
  // one known move of weight 1 and rate 0.4 and one unknown of weight 1, the bounds are 0.2 and
  // 0.7, the estimate 0.4 and the coverage 0.5.
  out.trap_rate_lower = risk / total;
  out.trap_rate_upper = (risk + total_weight - known_weight) / total;
  // Rounding must not carry the estimate outside the bracket it is reported with.
  out.estimated_trap_rate = std::clamp(risk / known, out.trap_rate_lower, out.trap_rate_upper);
  out.direct_first_trap_rate = dead_weight / known;
  out.profile_coverage = known_weight / total;
  out.expected_clear_potential = expected / known;
  out.probe_nodes = probes;
  // Also true when the final probe needed happened to land exactly on the limit, so it does not
  // prove that work was cut short.
  out.budget_exhausted = probes >= probe_limit;
  return out;
}

engine::Json safety_profile_json(const HumanProfile& p) {
  engine::Json out = engine::Json::object();
  out["schema"] = p.schema;
  out["sampling"] = p.sampling;
  out["legal_placements_per_shape"] = p.legal_placements_per_shape;
  // Created as an array up front so that an empty list is still written as an array.
  engine::Json scarcity = engine::Json::array();
  for (const ShapeScarcity& s : p.shape_window_scarcity) {
    scarcity.push_back({{"id", s.id},
                        {"cells", s.cells},
                        {"legal_placements", s.legal_placements},
                        {"scarce", s.scarce}});
  }
  out["shape_window_scarcity"] = scarcity;
  out["available_3x3_windows"] = p.available_3x3_windows;
  out["sampled_complete_sequences"] = p.sampled_complete_sequences;
  out["complete_sequences_exhaustive"] = p.complete_sequences_exhaustive;
  out["plausible_first_move_count"] = p.plausible_first_move_count;
  out["meaningful_first_move_count"] = p.meaningful_first_move_count;
  out["known_safe_first_moves"] = p.known_safe_first_moves;
  out["proven_dead_first_moves"] = p.proven_dead_first_moves;
  out["unknown_first_moves"] = p.unknown_first_moves;
  out["estimated_trap_rate"] = p.estimated_trap_rate;
  out["direct_first_trap_rate"] = p.direct_first_trap_rate;
  out["profile_coverage"] = p.profile_coverage;
  out["trap_rate_lower"] = p.trap_rate_lower;
  out["trap_rate_upper"] = p.trap_rate_upper;
  out["max_clear_potential_sampled"] = p.max_clear_potential_sampled;
  out["expected_clear_potential"] = p.expected_clear_potential;
  out["probe_nodes"] = p.probe_nodes;
  out["budget_exhausted"] = p.budget_exhausted;
  engine::Json firsts = engine::Json::array();
  for (const FirstMoveDetail& d : p.first_moves) {
    // The status stays a number: 1 when a full sequence was found, -1 when each option was tested
    // and failed, 0 when the probe limit left it open.
    firsts.push_back({{"id", d.id},
                      {"origin", engine::Json::array({d.origin.x, d.origin.y})},
                      {"status", d.status},
                      {"conditional_trap_rate", d.conditional_trap_rate},
                      {"sampled_complete_sequences", d.sampled_complete_sequences}});
  }
  out["first_moves"] = firsts;
  return out;
}

}  // namespace dealers
