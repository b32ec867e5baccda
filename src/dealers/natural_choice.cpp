// How the base dealer weighs a candidate against the deal's intent, and the two-stage weighted
// choice: up to three weighted finalists plus the best route or board clear, each profiled,
// then a weighted final pick in which the profiles count.

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "dealers/human_choice_profiler.hpp"
#include "dealers/natural_dealer.hpp"
#include "dealers/natural_math.hpp"
#include "dealers/rating_order.hpp"

namespace dealers {

// Multiplies independent factors into one positive weight. choose_profiled calls it twice, before
// and after profiling; the two profile blocks are skipped the first time if the plan carries no
// profile yet, so weights from the two rounds should not be compared.
double NaturalDealer::candidate_weight(const TrioPlan& plan) {
  const double help = intent.help;
  const double progress = intent.progress;
  const double start_quality = features.topology.order_quality;

  // A bell curve around the target difficulty: a plan 0.21 away keeps about 0.61 of its weight,
  // one 0.42 away about 0.14.
  const double distance = (plan.difficulty - intent.target) / 0.21;
  double w = std::exp(-0.5 * distance * distance);
  w *= lerp(0.75, 1.20, plan.diversity / 3.0);
  // Lines beyond the fifth add nothing. At help 0.5 each counted line adds 0.27, so five give a
  // factor of 2.35.
  w *= 1.0 + std::min(plan.lines, 5) * (0.10 + 0.34 * help);
  if (plan.all_clear) w *= intent.goal ? lerp(6.0, 16.0, progress) : 1.0 + 2.5 * help;
  if (plan.route) w *= intent.goal ? lerp(10.0, 35.0, progress) : 1.0 + 4.0 * help;
  if (intent.goal) {
    // During a goal, plans that leave fewer live lines gain weight. Two fewer give exp(0.9), about
    // 2.46, and the clamp holds the factor between about 0.37 and 4.06.
    w *= std::exp(std::clamp(0.45 * (features.cover_span - plan.end.cover_span), -1.0, 1.4));
  }
  if (plan.continuation) w *= lerp(3.0, 12.0, progress);
  if (features.occupied <= 20) {
    if (plan.cells < 15) w *= 0.55;
    if (plan.cells >= 18) w *= 1.10;
  }
  if (plan.forced > 0 && intent.phase == "opening") w *= 0.30;
  if (plan.forced > 0 && intent.phase == "challenge") w *= 2.0 + 2.0 * progress;
  if (game->director_moves() < 30) {
    if (plan.forced > 0) w *= 0.65;
    w *= std::exp(-1.1 * std::max(0.0, plan.difficulty - intent.target));
  }
  // With a combo running and its window nearly used up, a plan whose first piece clears nothing is
  // marked down, harder when help is high.
  if (game->combo_level() > 0 &&
      game->moves_without_clear() >= dealing::DealerSource::COMBO_WINDOW - 1 &&
      plan.line_counts[0] == 0) {
    w *= lerp(0.80, 0.25, help);
  }
  const double gain =
      std::clamp(3.0 * (plan.end.topology.order_quality - start_quality), -1.0, 1.0);
  w *= std::exp(gain * (0.55 + 0.75 * help));
  if (plan.choice_profile) {
    const ChoiceProfile& profile = *plan.choice_profile;
    const double broad = std::clamp(3.0 * (profile.median_quality - start_quality), -1.0, 1.0);
    w *= std::exp(broad * (0.35 + 0.5 * help));
    // A search cut off by its budget may have missed first moves, so their number counts only when
    // the search ran to its end.
    if (!profile.budget_limited) {
      w *= lerp(0.82, 1.20, std::clamp(profile.sampled_first_choices / 4.0, 0.0, 1.0));
    }
  }
  if (plan.human_profile) {
    const HumanProfile& profile = *plan.human_profile;
    const double tolerance = lerp(5.0, 0.75, progress) + help * lerp(2.0, 0.5, progress);
    // Trap rate is scaled by coverage, so a thinly sampled profile punishes less. At progress 0
    // and help 0 the tolerance is 5, so a rate of 0.4 at coverage 0.5 gives exp(-1), about 0.37.
    w *= std::exp(-profile.estimated_trap_rate * profile.profile_coverage * tolerance);
    w *= lerp(lerp(0.65, 0.85, progress), lerp(1.35, 1.15, progress),
              std::clamp(profile.meaningful_first_move_count / 6.0, 0.0, 1.0));
  }
  // The floor keeps every weight above 0, so the totals drawn from in choose_profiled stay
  // positive and no plan is ruled out entirely.
  return std::max(w, 0.00001);
}

// Returns an index into candidates and writes profiles into the finalists. An empty list also
// gives 0, so the caller has to check for that before using the index.
std::size_t NaturalDealer::choose_profiled(std::vector<TrioPlan>& candidates) {
  if (candidates.empty()) return 0;
  std::vector<std::size_t> pool(candidates.size());
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = i;
  std::vector<double> weight(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) weight[i] = candidate_weight(candidates[i]);

  std::vector<std::size_t> finalists;
  const std::size_t draws = std::min<std::size_t>(3, pool.size());
  // Draws without replacement: the pick leaves the pool, and the total is summed anew from what
  // remains.
  for (std::size_t d = 0; d < draws; ++d) {
    double total = 0.0;
    for (std::size_t index : pool) total += weight[index];
    double ticket = rng->randf() * total;
    // Starts at the last entry so that rounding, which can leave the ticket just above 0, still
    // yields a valid pick.
    std::size_t picked = pool.size() - 1;
    for (std::size_t k = 0; k < pool.size(); ++k) {
      ticket -= weight[pool[k]];
      if (ticket <= 0.0) {
        picked = k;
        break;
      }
    }
    finalists.push_back(pool[picked]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(picked));
  }

  std::optional<std::size_t> heaviest;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].route && !candidates[i].all_clear) continue;
    if (!heaviest || weight[i] > weight[*heaviest]) heaviest = i;
  }
  // Adding the heaviest route or board clear, unless already drawn, keeps chance from losing it.
  // It can make a fourth finalist, but it still has to win the final draw.
  if (heaviest && std::find(finalists.begin(), finalists.end(), *heaviest) == finalists.end()) {
    finalists.push_back(*heaviest);
  }

  for (std::size_t index : finalists) {
    TrioPlan& plan = candidates[index];
    if (robustness_flag_) {
      HumanChoiceProfiler profiler;
      profiler.configure(*this);
      plan.human_profile = profiler.profile(initial_mask, plan);
      counts.profiles += 1;
      counts.max_profile_probes = std::max(counts.max_profile_probes, profiler.probes);
    } else {
      plan.choice_profile = profile_hand(initial_mask, plan);
    }
  }

  // Finalists are weighed again because their new profiles now change the result; the first-round
  // weights are not reused.
  double total = 0.0;
  std::vector<double> final_weight;
  for (std::size_t index : finalists) {
    final_weight.push_back(candidate_weight(candidates[index]));
    total += final_weight.back();
  }
  double ticket = rng->randf() * total;
  for (std::size_t k = 0; k < finalists.size(); ++k) {
    ticket -= final_weight[k];
    if (ticket <= 0.0) return finalists[k];
  }
  return finalists.back();
}

// Plays the trio in any piece order with a beam of at most six boards per depth, then summarises
// the boards reached. The numbers are samples, not full counts, because moves, beam width and
// expansions are all capped.
ChoiceProfile NaturalDealer::profile_hand(BoardMask mask, const TrioPlan& plan) {
  struct Path {
    BoardMask board = 0;
    int remaining = 0;
    int first_id = -1;
    Origin first_origin{};
    int lines = 0;
    bool clear = false;
    double score = 0.0;
  };
  const std::vector<int> ids(plan.ids.begin(), plan.ids.end());
  // Each set bit in remaining is a slot still in hand. With three slots the start is binary 111,
  // and playing slot 1 leaves 101.
  std::vector<Path> beam{Path{mask, (1 << TRIO_SIZE) - 1, -1, {}, 0, false, 0.0}};
  int expansions = 0;

  for (int depth = 0; depth < TRIO_SIZE; ++depth) {
    std::vector<Path> children;
    std::set<std::tuple<BoardMask, int, int, int, int>> made;
    for (const Path& path : beam) {
      const std::vector<DealerAction> moves = actions(path.board, ids, path.remaining);
      std::vector<DealerAction> selected;
      if (depth == 0) {
        // The first move takes at most two placements from each slot, so no single piece can crowd
        // the others out of the beam.
        for (int slot = 0; slot < TRIO_SIZE; ++slot) {
          int taken = 0;
          for (const DealerAction& move : moves) {
            if (move.slot != slot || taken == 2) continue;
            selected.push_back(move);
            ++taken;
          }
        }
      } else {
        selected.assign(moves.begin(), moves.begin() + std::min<std::size_t>(6, moves.size()));
      }
      for (const DealerAction& move : selected) {
        ++expansions;
        // Leaves only the inner loop. Later paths still raise the counter once before stopping,
        // which is why it is clamped when the maximum is recorded below.
        if (expansions > HAND_EXPANSION_LIMIT) break;
        Path child;
        child.board = move.board;
        child.remaining = path.remaining & ~(1 << move.slot);
        child.first_id = depth == 0 ? move.index : path.first_id;
        child.first_origin = depth == 0 ? move.origin : path.first_origin;
        child.lines = path.lines + move.lines;
        child.clear = path.clear || child.board == 0;
        // Paths that reach the same board with the same pieces left and the same first move are
        // merged, and the first found is kept. The first move is part of the key so that different
        // openings to one board still count separately.
        if (!made.insert({child.board, child.remaining, child.first_id, child.first_origin.x,
                          child.first_origin.y})
                 .second) {
          continue;
        }
        // Two lines, order quality 0.5 and 24 blocks score 28 + 6.5 + 4 = 38.5. The 85 for an
        // emptied board stays with the path even after later pieces fill cells again.
        child.score = 14.0 * child.lines + 13.0 * topology(child.board).order_quality +
                      0.10 * (64 - occupied_count(child.board)) + (child.clear ? 85.0 : 0.0);
        children.push_back(child);
      }
      checkpoint();
    }
    sort_by_rating(children, [](const Path& p) { return p.score; });
    if (children.size() > 6) children.resize(6);
    beam = std::move(children);
    if (beam.empty()) break;
  }
  counts.max_hand_expansions =
      std::max(counts.max_hand_expansions, std::min(expansions, HAND_EXPANSION_LIMIT));

  std::vector<double> qualities;
  std::set<std::tuple<int, int, int>> first_moves;
  std::set<BoardMask> finals;
  int clear_paths = 0;
  for (const Path& path : beam) {
    if (path.remaining != 0) continue;
    qualities.push_back(topology(path.board).order_quality);
    first_moves.insert({path.first_id, path.first_origin.x, path.first_origin.y});
    finals.insert(path.board);
    if (path.lines > 0) ++clear_paths;
  }
  ChoiceProfile out;
  out.expanded = expansions;
  // When no complete play was found, the plan's own solution stands in as the single sample.
  // Marking the budget as limited keeps candidate_weight from reading that 1 as a lack of choice.
  if (qualities.empty()) {
    out.sampled_first_choices = 1;
    out.sampled_terminal_states = 1;
    out.sampled_terminal_paths = 1;
    out.median_quality = plan.end.topology.order_quality;
    out.sampled_clear_paths = plan.lines > 0 ? 1 : 0;
    out.budget_limited = true;
    return out;
  }
  std::sort(qualities.begin(), qualities.end());
  out.sampled_first_choices = static_cast<int>(first_moves.size());
  out.sampled_terminal_states = static_cast<int>(finals.size());
  out.sampled_terminal_paths = static_cast<int>(qualities.size());
  // For an even number of samples this is the upper middle value: the fourth smallest of six.
  out.median_quality = qualities[qualities.size() / 2];
  out.sampled_clear_paths = clear_paths;
  out.budget_limited = expansions >= HAND_EXPANSION_LIMIT;
  return out;
}

}  // namespace dealers
