// Shape traits, openness, the stacking draw, closing and stacking placements, random
// completion, the acceptance and the stack weight.

#include "dealers/stack_dealer.hpp"

#include <algorithm>
#include <cmath>

#include "dealers/deal_records_json.hpp"
#include "dealers/rating_order.hpp"

namespace dealers {

// The base class goes first, since the state, shape data and groups read below are expected to be
// in place. The caches and search counters belong to one configuration and must not carry over to
// the next.
void StackDealer::configure(dealing::DealerSource& source, const dealing::NaturalState& memory) {
  PuzzleDealer::configure(source, memory);
  previous_windows = state.previous_square_windows;
  finishing_cache.clear();
  stack_profiles.clear();
  combos.clear();
  combo_search_nodes = 0;
  combo_search_limited = false;
  unlock_requested = false;
  specs.assign(shape_data.size(), ShapeSpec{});
  for (int id = 0; id < catalog_size(); ++id) {
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    ShapeSpec& s = specs[static_cast<std::size_t>(id)];
    s.cells = shape_cells(id);
    s.width = data.width;
    s.height = data.height;
    // A 2 x 3 block of 6 cells is filled and compact, a 1 x 4 is filled and a bar, a 1 x 3 is
    // filled but neither, and an L of 5 cells in a 3 x 3 box is not filled at all.
    const bool filled = s.cells > 0 && s.cells == data.width * data.height;
    s.compact = filled && data.width >= 2 && data.height >= 2;
    s.bar = filled && std::min(data.width, data.height) == 1 && s.cells >= 4;
    s.special = is_special(id);
  }
  groups_by_family_.resize(groups.size());
  // These are indices into groups, so they must be rebuilt whenever groups changes. Their order
  // decides which family a given random ticket lands on in draw_index.
  for (std::size_t i = 0; i < groups.size(); ++i) groups_by_family_[i] = i;
  std::stable_sort(
      groups_by_family_.begin(), groups_by_family_.end(),
      [this](std::size_t a, std::size_t b) { return groups[a].family < groups[b].family; });
}

DealResult StackDealer::generate(BoardMask mask, int moves, int combo) {
  DealResult result = PuzzleDealer::generate(mask, moves, combo);
  if (result.plan && result.plan->extra.contains("stack_profile")) {
    result.report.extra["stack_profile"] = result.plan->extra["stack_profile"];
  }
  return result;
}

// Runs from 0 to 1 as the product of a free-cell factor and a window factor. With 24 or fewer free
// cells it is 0; 40 free cells without a window give 16/28 * 0.30, about 0.17; 52 free cells and
// five windows give 1.
double StackDealer::openness(BoardMask mask) {
  const int free = 64 - occupied_count(mask);
  const int windows = legal_count(mask, SQUARE_ID);
  return std::clamp((free - 24) / 28.0, 0.0, 1.0) *
         (0.30 + 0.70 * std::clamp(windows / 5.0, 0.0, 1.0));
}

// Each class of shape has a weight for a tight board and one for an open board, mixed by the
// openness of the initial board. Opening up raises compact shapes from 2.2 to 15 and drops pieces
// of one or two cells from 0.65 to 0.004. The compact test comes first, so the later branches see
// only bars and irregular or small shapes.
double StackDealer::family_weight(int family, int free) {
  const double o = openness(initial_mask);
  auto blend = [o](double a, double b) { return a + (b - a) * o; };
  const ShapeSpec& s = spec(family);
  double value;
  if (s.compact) {
    value = blend(2.2, 15.0);
    // Nine-cell blocks are damped, more so when space is short: at openness 0.5 and 40 free cells
    // the weight is 8.6 * 0.65 = 5.59.
    if (s.cells == 9) value *= free >= 42 ? 0.85 : 0.65;
  } else if (s.bar) {
    value = blend(2.0, 1.3);
  } else if (s.cells <= 2) {
    value = blend(0.65, 0.004);
  } else if (s.cells == 3) {
    value = blend(1.6, 0.12);
  } else {
    value = blend(2.0, 0.40);
  }
  // Only the last six history entries count. The size test keeps the unsigned subtraction from
  // wrapping on a short history. A family seen twice there keeps 0.78 * 0.78, about 0.61 of its
  // weight.
  const std::size_t from = state.history.size() > 6 ? state.history.size() - 6 : 0;
  const auto seen = std::count(state.history.begin() + static_cast<std::ptrdiff_t>(from),
                               state.history.end(), family);
  return value * std::pow(0.78, static_cast<double>(seen));
}

// Draws in two stages: a family by weight, then one of its remaining ids with equal chance, so a
// family with many shapes gains no advantage from their number. Returns -1 when no family can be
// drawn.
int StackDealer::draw_index(BoardMask mask, const std::vector<int>& used, bool legal_only,
                            bool unlock_bias) {
  (void)unlock_bias;  // the stacking draw has no unlock bias
  const double o = openness(mask);
  const int free = 64 - occupied_count(mask);
  draw_ids_.clear();
  draw_ends_.clear();
  draw_weights_.clear();
  for (const std::size_t index : groups_by_family_) {
    const FamilyGroup* group = &groups[index];
    const std::size_t begin = draw_ids_.size();
    for (int id : group->ids) {
      // An id already used twice is out, so the draw cannot make a trio of three identical pieces.
      // Special shapes never come from here; they enter through finishing.
      if (std::count(used.begin(), used.end(), id) >= 2 || is_special(id)) continue;
      if (legal_only && !fits(mask, id)) continue;
      draw_ids_.push_back(id);
    }
    if (draw_ids_.size() == begin) continue;
    const auto known = weights.find(group->family);
    double w = known != weights.end() ? known->second : 1.0;
    // A family number is itself a shape id, so spec gives the traits of that shape and they stand
    // for the whole group.
    if (o > 0.65 && spec(group->family).compact) w *= 1.8;
    if (free > 38 && spec(group->family).cells <= 2) w = 0.0;
    if (w <= 0.0) {
      // The ids just added must go too. Left in the list, they would fall into the range of the
      // next family, which starts at the last recorded end.
      draw_ids_.resize(begin);
      continue;
    }
    draw_ends_.push_back(draw_ids_.size());
    draw_weights_.push_back(w);
  }
  double total = 0.0;
  for (double w : draw_weights_) total += w;
  if (total <= 0.0) return -1;
  // With weights 2, 1, 1 and a roll of 0.6 the ticket is 2.4; it falls to 0.4 and then to -0.6, so
  // the second family is taken.
  double ticket = rng->randf() * total;
  for (std::size_t k = 0; k < draw_weights_.size(); ++k) {
    ticket -= draw_weights_[k];
    if (ticket <= 0.0) {
      const std::size_t begin = k == 0 ? 0 : draw_ends_[k - 1];
      const auto count = static_cast<int>(draw_ends_[k] - begin);
      return draw_ids_[begin + static_cast<std::size_t>(rng->randi_range(0, count - 1))];
    }
  }
  // Reached only if rounding leaves the ticket just above zero after the last family; the first id
  // of that family is then used.
  return draw_ids_[draw_ends_.size() == 1 ? 0 : draw_ends_[draw_ends_.size() - 2]];
}

// Tries every allowed shape at every origin and keeps the placements that fill all the holes of
// some line. Special shapes are not skipped here, unlike in stack_options. The result is sorted by
// rating, and callers rely on that when they take the front or a prefix.
std::vector<StackAction> StackDealer::finishing(BoardMask mask) {
  if (auto hit = finishing_cache.find(mask); hit != finishing_cache.end()) return hit->second;
  std::vector<BoardMask> holes;  // empty cells of each line that holds a block
  for (BoardMask line : line_masks) {
    // Entirely empty lines are left out, so filling one from nothing does not count as closing. A
    // line with 6 of its 8 cells filled leaves a hole of 2, and a part must cover both.
    if ((line & mask) != 0) holes.push_back(line & ~mask);
  }
  std::vector<StackAction> out;
  for (int id = 0; id < catalog_size(); ++id) {
    if (is_removed(id)) continue;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    for (int i = 0; i < data.origin_count; ++i) {
      const BoardMask part = data.masks[i];
      if ((part & mask) != 0) continue;
      const bool closes = std::any_of(holes.begin(), holes.end(),
                                      [part](BoardMask hole) { return (hole & ~part) == 0; });
      if (!closes) continue;
      const board::SimPlacement sim = simulate(mask, part);
      const dealing::PlacementFit fit = geometry.action(mask, part, sim.board, sim.cleared_lines);
      // A 3 x 3 block that clears one line with a contact ratio of 0.5 rates 3 + 1 + 1 + 0.72 =
      // 5.72.
      const double rating = 3.0 * sim.cleared_lines + 2.0 * fit.contact_ratio +
                            (spec(id).compact ? 1.0 : 0.0) + 0.08 * spec(id).cells;
      out.push_back({id, data.origins[i], part, sim.board, sim.cleared_lines, rating});
    }
    // Leaves before the cache is written, so a list cut short by cancellation is never remembered
    // as the full answer for this board.
    if (cancelled_now()) return {};
  }
  sort_by_rating(out);
  finishing_cache.emplace(mask, out);
  return out;
}

// Rates every free origin of the selected pieces. With all_families the pieces are a full scan
// that uses no random numbers; otherwise they come from six draws, and because repeats are dropped
// there may be fewer than six, or none.
std::vector<StackAction> StackDealer::stack_options(BoardMask mask, const std::vector<int>& ids,
                                                    bool all_families) {
  std::vector<int> pieces;
  if (all_families) {
    for (int id = 0; id < catalog_size(); ++id) {
      if (is_removed(id) || is_special(id)) continue;
      if (std::count(ids.begin(), ids.end(), id) >= 2) continue;
      pieces.push_back(id);
    }
  } else {
    for (int k = 0; k < 6; ++k) {
      const int id = draw_index(mask, ids, true);
      if (id >= 0 && std::find(pieces.begin(), pieces.end(), id) == pieces.end()) {
        pieces.push_back(id);
      }
    }
  }
  const double o = openness(mask);
  std::vector<StackAction> out;
  for (int id : pieces) {
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    for (int i = 0; i < data.origin_count; ++i) {
      const BoardMask part = data.masks[i];
      if ((part & mask) != 0) continue;
      const board::SimPlacement sim = simulate(mask, part);
      const dealing::PlacementFit fit = geometry.action(mask, part, sim.board, sim.cleared_lines);
      // A cell lying in two of the edge masks is counted twice, which favours corners. On an empty
      // board the extra term below lifts the value of each count from 0.24 to 0.54.
      const int border = geometry.count(part & dealing::PuzzleGeometry::LEFT) +
                         geometry.count(part & dealing::PuzzleGeometry::RIGHT) +
                         geometry.count(part & line_masks[0]) +
                         geometry.count(part & line_masks[7]);
      double rating = 6.0 * fit.contact_ratio + 1.8 * fit.gap_completion +
                      2.0 * fit.construction_progress + 0.24 * border + 1.5 * sim.cleared_lines;
      if (spec(id).compact) rating += 2.2 * o;
      if (fit.parking_move) rating -= 1.5;
      if (mask == 0) rating += 0.3 * border;
      out.push_back({id, data.origins[i], part, sim.board, sim.cleared_lines, rating});
    }
    if (cancelled_now()) return {};
  }
  sort_by_rating(out);
  return out;
}

// Works on a copy, so one prefix can be extended in many directions by the searches. A full trio
// comes back unchanged, which also keeps the step index inside the arrays.
PartialTrio StackDealer::append_step(const PartialTrio& partial, int id, board::Origin origin,
                                     int lines, BoardMask board) const {
  PartialTrio next = partial;
  if (next.steps >= TRIO_SIZE) return next;
  const std::size_t step = static_cast<std::size_t>(next.steps);
  next.raw.ids[step] = id;
  next.raw.solution[step] = origin;
  next.raw.line_counts[step] = lines;
  next.raw.final_mask = board;
  next.steps += 1;
  return next;
}

PartialTrio StackDealer::append_action(const PartialTrio& partial, const StackAction& a) const {
  return append_step(partial, a.index, a.origin, a.lines, a.board);
}

PartialTrio StackDealer::append_action(const PartialTrio& partial, const DealerAction& a) const {
  return append_step(partial, a.index, a.origin, a.lines, a.board);
}

PartialTrio StackDealer::empty_path(BoardMask mask) const {
  PartialTrio partial;
  // The next step is searched on final_mask, so even a path without steps must carry the start
  // board there.
  partial.raw.final_mask = mask;
  return partial;
}

// Fills the remaining steps one by one, each picked at random from the ten best options, so
// repeated calls on the same prefix can differ. It does not backtrack: a step without options ends
// the attempt with nullopt. A start that already has three steps is returned as it is.
std::optional<RawTrio> StackDealer::complete(const PartialTrio& start) {
  PartialTrio partial = start;
  while (partial.steps < TRIO_SIZE) {
    const std::vector<int> ids(partial.raw.ids.begin(), partial.raw.ids.begin() + partial.steps);
    std::vector<StackAction> options = stack_options(partial.raw.final_mask, ids);
    // When the draw offers nothing that fits, a line-closing placement may still exist, possibly
    // with a special shape.
    if (options.empty()) options = finishing(partial.raw.final_mask);
    if (options.empty()) return std::nullopt;
    const int range = std::min(10, static_cast<int>(options.size()));
    const int pick = static_cast<int>(rng->randi_range(0, range - 1));
    partial = append_action(partial, options[static_cast<std::size_t>(pick)]);
  }
  return partial.raw;
}

std::optional<RawTrio> StackDealer::construct(BoardMask mask, bool helpful, bool unlock) {
  (void)helpful;
  (void)unlock;
  return complete(empty_path(mask));
}

// Replays the solution from the initial board, because each piece has to be judged on the board
// the earlier ones leave behind.
bool StackDealer::acceptable(const TrioPlan& plan) {
  if (!PuzzleDealer::acceptable(plan)) return false;
  BoardMask board = initial_mask;
  int compact = 0;
  for (int i = 0; i < TRIO_SIZE; ++i) {
    const int id = plan.ids[static_cast<std::size_t>(i)];
    const board::SimPlacement sim =
        game->_sim_place_and_clear(board, game->shape_catalog()[static_cast<std::size_t>(id)],
                                   plan.solution[static_cast<std::size_t>(i)]);
    // A special shape must clear a line with its own placement; a clear by another piece of the
    // trio does not excuse it.
    if (spec(id).special && sim.cleared_lines == 0) return false;
    if (spec(id).compact) ++compact;
    board = sim.board;
  }
  // On a nearly empty, open board an ordinary trio needs two compact shapes, while route and
  // continuation plans are exempt. With 16 cells filled, openness passes 0.65 at four windows
  // (about 0.74) but not at three (about 0.62).
  if (occupied_count(initial_mask) <= 16 && openness(initial_mask) > 0.65 && !plan.route &&
      !plan.continuation) {
    return compact >= 2;
  }
  return true;
}

// Besides returning the weight, it stores the profile and the raw score under the plan's key,
// where annotate and later calls find them. Calling it again for the same plan overwrites both.
double StackDealer::candidate_weight(const TrioPlan& plan) {
  const dealing::PuzzleProfile profile = puzzle_profile(plan);
  const PlanKey key = plan_key(plan.ids, plan.solution);
  StackProfile sp;
  sp.openness = openness(initial_mask);
  for (int id : plan.ids) {
    const ShapeSpec& s = spec(id);
    sp.compact_shapes += s.compact ? 1 : 0;
    sp.bars += s.bar ? 1 : 0;
    sp.special_shapes += s.special ? 1 : 0;
    sp.small_shapes += s.cells <= 3 ? 1 : 0;
  }
  // Only plans that went through combo_info in the choice have an entry; for the others the combo
  // field stays empty.
  if (auto combo = combos.find(key); combo != combos.end()) sp.combo = combo->second;
  sp.combo_search_nodes = combo_search_nodes;
  sp.combo_search_limited = combo_search_limited;
  sp.unlock_target = plan.unlock_target.value_or(-1);
  sp.initial_3x3_windows = legal_count(initial_mask, SQUARE_ID);
  sp.previous_3x3_windows = previous_windows;
  stack_profiles[key] = sp;

  const double o = sp.openness;
  // Shape fit counts most on tight boards: its factor slides from 4.2 at openness 0 to 2.0 at
  // openness 1, so it is 3.1 halfway.
  double score = (4.2 + (2.0 - 4.2) * o) * profile.shape_fit_quality +
                 1.3 * profile.witness_fit_quality + 2.0 * profile.set_synergy +
                 1.6 * profile.construction_progress + 0.65 * profile.future_fit_quality -
                 1.2 * profile.forced_parking_rate;
  score += 1.65 * sp.compact_shapes * o - 2.0 * sp.small_shapes * o - 1.8 * sp.special_shapes;
  score += 0.25 * std::min(plan.lines, 4);
  // Only holes added to the starting number are charged; a plan that removes holes gets no bonus
  // here.
  score -= 0.45 * std::max(0, plan.end.topology.isolated_holes - features.topology.isolated_holes);
  if (plan.all_clear) score += 1.4;
  if (plan.route && intent.goal) score += 2.0;
  if (plan.continuation) score += 2.0;
  if (plan.unlock_target) score += 0.5 + 1.1 * intent.progress;
  // Missing the target difficulty by 0.38 costs 0.2 and by 0.76 costs 0.8, so small misses hardly
  // matter.
  const double distance = (plan.difficulty - intent.target) / 0.38;
  score -= 0.2 * distance * distance;
  scores[key] = score;
  // The exponential keeps every weight positive. A score of 5 gives exp(4), about 55, and beyond
  // 10 either way the clamp stops further growth or decline.
  return std::exp(std::clamp(0.8 * score, -8.0, 8.0));
}

void StackDealer::annotate(TrioPlan& plan) {
  PuzzleDealer::annotate(plan);
  // The lookup uses ids and solution, so the plan must still have those it had when it was
  // weighted, or nothing is attached.
  const PlanKey key = plan_key(plan.ids, plan.solution);
  if (auto it = stack_profiles.find(key); it != stack_profiles.end()) {
    plan.extra["stack_profile"] = to_json(it->second);
  }
  if (auto it = combos.find(key); it != combos.end()) plan.extra["combo"] = to_json(it->second);
}

}  // namespace dealers
