// The director's deal-to-deal rhythm: build deals, the clean-up window, the combo nudge and the
// slow swing of the help level; the plan rule and the rhythm part of the plan rating; booking a
// published plan; shape variety; the build, starter and square trios; and the route offer.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// The three nudge values are a combo length and two spans in moves. A combo of 8 lost at move 40
// earns a nudge that is usable through move 46, and the next can be earned from move 58.
inline constexpr int COMBO_NUDGE_THRESHOLD = 8;
inline constexpr int COMBO_NUDGE_LIFETIME = 6;
inline constexpr int COMBO_NUDGE_COOLDOWN = 18;
// Strength of the clean-up window by stage: full for three stages, then fading out.
// _rhythm_begin_batch clamps its index to these five entries.
inline constexpr std::array<double, 5> CLEANUP_ENVELOPE = {1.0, 1.0, 1.0, 0.62, 0.24};
// Large shapes whose lost room the director remembers, in this order.
inline constexpr std::array<int, 5> LOST_SPACE_IDS = {8, 22, 23, 5, 6};

// Fisher-Yates shuffle from the back; the range includes both ends, so an item may stay in place.
// Lists with fewer than two items draw no random number.
template <typename T>
void shuffle_with(std::vector<T>& items, engine::Rng& rng) {
  for (int i = int(items.size()) - 1; i >= 1; --i) {
    std::swap(items[std::size_t(i)], items[std::size_t(rng.randi_range(0, i))]);
  }
}

bool holds(const DirectorPlan& plan, int id) {
  return std::find(plan.ids.begin(), plan.ids.end(), id) != plan.ids.end();
}

}  // namespace

// Earns a nudge when a long combo has just ended. It must run after the combo level was updated,
// since it tests the new level for 0 and takes the old one as a parameter.
void Director::_rhythm_after_move(int previous_combo) {
  if (source_.generation_mode() == 1) return;
  const int moves = source_.director_counters().moves;
  if (previous_combo >= COMBO_NUDGE_THRESHOLD && source_.combo_level() == 0 &&
      moves >= state_.rhythm_nudge_cooldown) {
    state_.rhythm_nudge_left = 1;
    state_.rhythm_nudge_until = moves + COMBO_NUDGE_LIFETIME;
    state_.rhythm_nudge_cooldown = moves + COMBO_NUDGE_COOLDOWN;
  }
}

void Director::_note_space_transition(BoardMask before, BoardMask after, int move) {
  if (source_.generation_mode() == 1) return;
  _note_lost_spaces(before, after, move);
}

// Compares two boards for each remembered shape. If it fits afterwards, its entry is removed; if
// it fitted before but no longer does, the move is stored. If it fits on neither board, an older
// entry stays as it is, so its age still runs from the move on which the room was lost.
void Director::_note_lost_spaces(BoardMask before, BoardMask after, int move) {
  for (const int id : LOST_SPACE_IDS) {
    const board::ShapeData& data = shape_data(id);
    if (board::sim_first_legal_origin(after, data).found) {
      state_.recent_lost_spaces.erase(id);
    } else if (board::sim_first_legal_origin(before, data).found) {
      state_.recent_lost_spaces[id] = move;
    }
  }
}

bool Director::_rhythm_nudge_available() const {
  return state_.rhythm_nudge_left > 0 &&
         source_.director_counters().moves <= state_.rhythm_nudge_until;
}

// True if the board holds one 3 by 3 block and nothing else. The constant has three low bits in
// each of three eight-bit rows, shifted to the wanted corner.
bool Director::_rhythm_is_square(BoardMask board) {
  if (std::popcount(board) != 9) return false;
  const BoardMask square = 0x070707;
  // Corners stop at 5 because 5 + 2 = 7 is the last row or column; a larger x would let the block
  // wrap into the next row.
  for (int y = 0; y <= 5; ++y) {
    for (int x = 0; x <= 5; ++x) {
      if (board == square << board::cell_index(x, y)) return true;
    }
  }
  return false;
}

// A stored route is good only for the exact board it was planned for. The empty test comes first,
// because a cleared route may leave an old mask behind that happens to match.
bool Director::_route_continues(BoardMask mask) const {
  return !state_.opening_route.empty() && state_.opening_expected_mask == mask;
}

// Sets the rhythm for the coming deal, and has to run before the route chance, the plan rule and
// the plan rating, which read rhythm_build, cleanup_active and cleanup_strength. The order inside
// matters too: the build decision may drop the stored route, and the clean-up decision then looks
// at what is left. It uses up counters and random draws, so a second call for the same deal would
// change the outcome.
void Director::_rhythm_begin_batch(BoardMask start_mask) {
  DirectorState& s = state_;
  engine::Rng& rng = source_.generator_rng();
  const int moves = source_.director_counters().moves;
  const int route_steps = int(s.opening_route.size());
  const bool route_here = s.cleanup_finish_owed && s.opening_expected_mask == start_mask &&
                          route_steps >= 1 && route_steps <= 6;
  // A clean-up route that still holds on this board protects the deal from being turned into a
  // build deal.
  const bool committed = route_here && _cleanup_route_valid(start_mask, s.opening_route);
  // Drawn once and then kept until the ready flag is reset elsewhere.
  if (!s.rhythm_profile_ready) {
    s.rhythm_run_help_scale = rng.randf_range(0.78, 1.22);
    s.rhythm_profile_ready = true;
  }
  if (s.rhythm_swing_sets <= 0) {
    s.rhythm_swing_target = rng.randf_range(-0.16, 0.16);
    s.rhythm_swing_sets = int(rng.randi_range(1, 3));
  }
  --s.rhythm_swing_sets;
  // Goes 65 percent of the way to the target on each deal, so the help level glides instead of
  // jumping. From 0 towards 0.10 it reaches 0.065, then about 0.088.
  s.rhythm_offer_help_bias += (s.rhythm_swing_target - s.rhythm_offer_help_bias) * 0.65;
  // A new window needs a board that is not empty, 24 moves since the last full clear, no window
  // still running and the waiting time over.
  if (start_mask != 0 && moves - s.cleanup_last_board_clear_move >= 24 &&
      s.cleanup_sets_left <= 0 && moves >= s.cleanup_after_move) {
    _start_cleanup_window();
  }
  // Compares the board of the previous deal with this one, so room lost over several placements is
  // noticed as well. This must come before the previous mask is overwritten.
  if (s.has_previous_offer_mask) _note_lost_spaces(s.previous_offer_mask, start_mask, moves);
  s.previous_offer_mask = start_mask;
  s.has_previous_offer_mask = true;
  if (s.rhythm_nudge_left > 0 && !_rhythm_nudge_available()) s.rhythm_nudge_left = 0;
  const bool square = _rhythm_is_square(start_mask);
  // An empty board or a lone 3 by 3 block starts a pair of deals, at least nine moves after the
  // last pair: one that builds up the board, then one that leans towards clearing.
  if (!committed && s.rhythm_build_left <= 0 && s.rhythm_cleanup_left <= 0 &&
      moves - s.rhythm_last_rebuild_move >= 9 && (start_mask == 0 || square)) {
    s.rhythm_build_left = 1;
    s.rhythm_cleanup_left = 1;
    s.rhythm_last_rebuild_move = moves;
  }
  // The two flags are never true together; the clean-up deal waits until the build deal has been
  // used.
  s.rhythm_build = s.rhythm_build_left > 0 && !committed;
  s.rhythm_cleanup = !s.rhythm_build && s.rhythm_cleanup_left > 0;
  if (s.rhythm_build) {
    --s.rhythm_build_left;
    // A build deal fills the board, so an old clearing route no longer applies. Clearing it also
    // makes the finish test below fail.
    s.opening_route.clear();
  } else if (s.rhythm_cleanup) {
    --s.rhythm_cleanup_left;
  }
  // Counted again because the build branch may just have emptied the route.
  const int steps_left = int(s.opening_route.size());
  const bool finish = s.cleanup_finish_owed && s.opening_expected_mask == start_mask &&
                      steps_left >= 1 && steps_left <= 6;
  // The promise lasts for one deal; _rhythm_finish_offer renews it while a short route remains.
  s.cleanup_finish_owed = false;
  // Finishing a promised route overrides both the nudge and the lone square, which otherwise
  // suspend the clean-up. A build deal or an empty board still switches it off.
  s.cleanup_active = (s.cleanup_sets_left > 0 || finish) && !s.rhythm_build &&
                     (!_rhythm_nudge_available() || finish) && start_mask != 0 &&
                     (!square || finish);
  s.cleanup_strength = 0.0;
  if (s.cleanup_active) {
    // The stage grows as the sets left go down. Stage 3 with a variation of 1.1 gives 0.62 * 1.1 =
    // 0.682.
    const int stage = std::clamp(CLEANUP_ENVELOPE_LENGTH - s.cleanup_sets_left, 0, 4);
    s.cleanup_strength =
        std::clamp(CLEANUP_ENVELOPE[std::size_t(stage)] * s.cleanup_variation, 0.0, 1.0);
    // The window is already over here, so the finish gets a fixed strength instead of the faded
    // end of the envelope.
    if (finish && s.cleanup_sets_left <= 0) s.cleanup_strength = 0.78;
  }
}

// The order of the tests is the priority. Continuing a clean-up route on its expected board is
// certain, even with a nudge pending; a build deal or a nudge otherwise rules routes out.
double Director::_rhythm_route_chance() const {
  if (state_.cleanup_active && _route_continues(source_.board_mask())) return 1.0;
  if (state_.rhythm_build || _rhythm_nudge_available()) return 0.0;
  // A strength of 0.62 gives 0.07 + 0.65 * 0.62 = 0.473.
  if (state_.cleanup_active) return lerp(0.07, 0.72, state_.cleanup_strength);
  // Outside a window the chance follows the help level, but stays between 1 and 38 percent.
  return std::clamp(0.65 * _assist_intensity() + (state_.rhythm_cleanup ? 0.04 : 0.0), 0.01,
                    0.38);
}

// Replays the plan from mask and checks it against the house rules: allowed sizes, at most two
// equal shapes and at most two bars of five. A build deal must also contain a bent shape, must not
// empty the board and has to fill it up. The solution is assumed to be legal here; callers that
// need proof use _verify_trio_solution.
bool Director::_rhythm_plan_allowed(BoardMask mask, const DirectorPlan& plan) {
  const int free = board::sim_free_count(mask);
  std::vector<BoardMask> seen;
  int bars = 0;
  bool bent = false;
  bool empties = false;
  BoardMask board = mask;
  for (std::size_t i = 0; i < plan.shapes.size(); ++i) {
    const board::ShapeData& data = sim_.sim_shape_data(plan.shapes[i]);
    const int id = i < plan.ids.size() ? plan.ids[i] : -1;
    if (!shape_allowed(id, free)) return false;
    if (std::count(seen.begin(), seen.end(), data.base_mask) >= 2) return false;
    seen.push_back(data.base_mask);
    const int cells = int(plan.shapes[i].size());
    if (cells == 5 && (data.width == 1 || data.height == 1)) ++bars;
    // Bent means at least two wide and two high without filling that box: three cells in a 2 by 2
    // box count, a full square or a bar does not.
    if (data.width >= 2 && data.height >= 2 && cells < data.width * data.height) bent = true;
    if (i < plan.solution.size()) {
      const board::SimPlacement step = board::sim_place_and_clear(board, data, plan.solution[i]);
      if (step.cleared_lines > 0 && step.board == 0) empties = true;
      board = step.board;
    }
  }
  if (bars > 2) return false;
  if (state_.rhythm_build) {
    if (empties || !bent) return false;
    // The three pieces must leave at least six more cells filled than before, after clears: from
    // 50 free cells the deal has to end at 44 or fewer.
    if (free - board::sim_free_count(board) < 6) return false;
  }
  return true;
}

// Adds up bonuses and costs for comparing plans; the state flags pick which terms apply.
// final_mask, lines and all_clear should be filled in beforehand, because a missing final mask is
// taken as no change of the board.
double Director::_rhythm_plan_rating(BoardMask mask, const DirectorPlan& plan) const {
  double rating = _variety_rating(plan);
  const double s = occupied_count(mask);
  const double e = occupied_count(plan.final_mask.value_or(mask));
  const double lines = plan.lines.value_or(0);
  if (state_.rhythm_build) {
    // A build deal aims at 14 more filled cells. Growing by 10 costs 3 * 4 = 12 points, and each
    // cleared line costs another 18.
    rating += -3.0 * std::abs(e - s - 14.0) - 18.0 * lines;
  } else if (state_.rhythm_cleanup) {
    rating += 2.5 * lines + 0.5 * (s - e);
  }
  if (plan.opening_support) rating += 25.0 * _assist_intensity();
  if (state_.cleanup_active) {
    const double strength = state_.cleanup_strength;
    // Lines count up to five, and only a net loss of filled cells earns points. Three lines and
    // ten cells fewer give (21 + 14) * strength.
    rating += (7.0 * std::min(lines, 5.0) + 1.4 * std::max(s - e, 0.0)) * strength;
    if (plan.opening_support) rating += 32.0 * strength;
    if (plan.all_clear.value_or(false)) rating += 35.0 * strength;
  }
  if (plan.combo_nudge.value_or(false)) rating += 45.0;
  if (plan.unlock_target) {
    // A plan that gives back a lost space counts for more as the challenge rises, and does not
    // collect the square bonus on top.
    rating += lerp(65.0, 120.0, _director_challenge_heat());
  } else if (plan.square_offer) {
    rating += 32.0;
  }
  const int moves = source_.director_counters().moves;
  if (moves >= 18 && board::sim_free_count(mask) >= 24) {
    // Tiny pieces lose value as the game goes on. At move 39 the share is 21/42 = 0.5, so each
    // piece of three cells or fewer costs 12. The cost stops rising at move 60.
    const double penalty = lerp(6.0, 18.0, std::clamp((moves - 18) / 42.0, 0.0, 1.0));
    for (const board::Shape& shape : plan.shapes) {
      if (shape.size() <= 3) rating -= penalty;
    }
  }
  return rating;
}

// Books a published plan into the state that the next _rhythm_begin_batch reads. Call it once for
// the plan really dealt, not for candidates, because it counts deals, spends clean-up sets and
// draws waiting times.
void Director::_rhythm_finish_offer(const DirectorPlan& plan) {
  DirectorState& s = state_;
  engine::Rng& rng = source_.generator_rng();
  const int moves = source_.director_counters().moves;
  s.director_combo_hint = plan.combo_hint;
  s.director_combo_expected = plan.combo_expected.value_or(0);
  ++s.opening_deal_count;
  if (s.cleanup_active && s.cleanup_sets_left > 0) {
    --s.cleanup_sets_left;
    if (s.cleanup_sets_left == 0) {
      // The last set of a window starts a pause of 20 to 30 moves; the max keeps a later date that
      // was already set.
      s.cleanup_after_move = std::max(s.cleanup_after_move, moves + int(rng.randi_range(20, 30)));
    }
  }
  if (s.cleanup_active) {
    const int left = plan.remaining_route ? int(plan.remaining_route->size()) : 0;
    // Only a short rest of one to six steps is promised to the next deal, the same range that
    // _rhythm_begin_batch accepts.
    s.cleanup_finish_owed = left >= 1 && left <= 6;
  }
  if (plan.unlock_target) {
    s.unlock_offer_after_move = moves + int(rng.randi_range(3, 6));
    // The lost space has been answered, so it must not be offered again for the same loss.
    s.recent_lost_spaces.erase(*plan.unlock_target);
  }
  if (holds(plan, SQUARE3)) s.last_square_offer_move = moves;
  if (plan.remaining_route) {
    s.opening_route = *plan.remaining_route;
    // Route and expected board are stored together, since _route_continues needs both to match.
    s.opening_expected_mask = plan.expected_mask.value_or(0);
  } else {
    s.opening_route.clear();
  }
  if (plan.combo_nudge.value_or(false)) s.rhythm_nudge_left = 0;
}

// Groups shapes for the variety rules. It works on the catalog representative, so orientations
// that share one fall into the same family. Bars get 10 plus their cells and full rectangles 20
// plus theirs: a bar of four is 14, a 3 by 3 square is 29. The remaining shapes are grouped by id
// or size, and an unknown id gives -1.
int Director::_shape_family(int id) const {
  if (!catalog_.contains(id)) return -1;
  const int rep = catalog_.catalog_representatives[std::size_t(id)];
  const board::ShapeData& data = shape_data(rep);
  const int cells = shape_cells(rep);
  // Tested before the rectangles, because a bar fills its box as well.
  if (data.width == 1 || data.height == 1) return 10 + cells;
  if (cells == data.width * data.height) return 20 + cells;
  if (rep == 9 || rep == 13 || rep == 26) return 30;
  if (rep == 10 || rep == 14) return 31;
  if (rep == 11) return 32;
  if (rep == 27) return 33;
  return cells >= 4 ? 34 : 35;
}

// Lowers the weight of shapes seen lately and of families already in this trio. A repeat counts
// twice, as the same id and as the same family: two recent copies give 0.57^2 * 0.85^2, about
// 0.23, before the orientation weight. An unknown id gets 0.
double Director::_variety_weight(int id, std::span<const int> already_picked) const {
  const int family = _shape_family(id);
  int same_id = 0;
  int same_family = 0;
  for (int recent : state_.recent_shapes) {
    same_id += recent == id ? 1 : 0;
    same_family += _shape_family(recent) == family ? 1 : 0;
  }
  int picked_family = 0;
  for (int picked : already_picked) picked_family += _shape_family(picked) == family ? 1 : 0;
  const double orientation =
      catalog_.contains(id) ? catalog_.catalog_orientation_weights[std::size_t(id)] : 0.0;
  return std::pow(0.57, same_id) * std::pow(0.85, same_family) * std::pow(0.43, picked_family) *
         orientation;
}

// Scores a finished trio. Three families without recent repeats give 16.5; if two pieces share a
// family, it is 11 - 9 = 2. Recent copies cost 3.2 each.
double Director::_variety_rating(const DirectorPlan& plan) const {
  double rating = 0.0;
  std::vector<int> families;
  for (int id : plan.ids) {
    rating -= 3.2 * double(std::count(state_.recent_shapes.begin(), state_.recent_shapes.end(), id));
    const int family = _shape_family(id);
    if (std::find(families.begin(), families.end(), family) != families.end()) {
      rating -= 9.0;
    } else {
      families.push_back(family);
    }
  }
  return rating + 5.5 * double(families.size());
}

// Starts with a randomly turned shape from a fixed list and lets the weighted draw add two more.
// The first seed that fits is the only one used: if the rest fails, the result is an empty plan
// and no other seed is tried.
DirectorPlan Director::_rhythm_build_plan(BoardMask mask, int difficulty) {
  engine::Rng& rng = source_.generator_rng();
  std::vector<int> seeds = {9, 10, 12, 13, 14, 15, 28, 29};
  shuffle_with(seeds, rng);
  DirectorPlan plan;
  for (int seed : seeds) {
    const int id = board::random_shape_orientation(catalog_, seed, rng);
    const board::OriginList origins = board::sim_legal_origins(mask, shape_data(id));
    if (origins.empty()) continue;
    plan.add_step(id, origins[int(rng.randi_range(0, origins.size() - 1))]);
    break;
  }
  if (plan.empty()) return {};
  // plan_source recognises build plans by this exact value.
  plan.quality = 22.0;
  BoardMask board = board::sim_place_and_clear(mask, shape_data(plan.ids[0]), plan.solution[0]).board;
  for (int turn = 1; turn <= 2; ++turn) {
    // turn is passed as the phase, so from the second piece on the bonus for shapes blocked at the
    // start can apply.
    const std::optional<ShapePick> pick = _pick_shape_for_plan(board, mask, difficulty, plan.ids, turn);
    if (!pick) return {};
    const std::optional<PlannedOrigin> chosen =
        _pick_planned_origin(board, pick->index, pick->origins, difficulty);
    if (!chosen) return {};
    plan.add_step(pick->index, chosen->origin);
    board = chosen->result.board;
  }
  if (!_verify_trio_solution(mask, plan) || !_rhythm_plan_allowed(mask, plan)) return {};
  return plan;
}

// Returns the starter trio unchanged if the rules allow it. Otherwise it keeps the first two steps
// and replaces the third by the first shape and origin that pass. The ids are tried in a fixed
// order without random draws, so the same board and state give the same trio.
DirectorPlan Director::_rhythm_varied_starter(BoardMask mask, const DirectorPlan& starter_plan) {
  if (_rhythm_plan_allowed(mask, starter_plan)) return starter_plan;
  if (starter_plan.size() < 3) return {};
  BoardMask board = mask;
  for (int i = 0; i < 2; ++i) {
    board = sim_.sim_place_and_clear(board, starter_plan.shapes[std::size_t(i)],
                                     starter_plan.solution[std::size_t(i)])
                .board;
  }
  for (int id : {12, 9, 13, 10, 14, 15, 7, 3, 4, 1, 2}) {
    for (const Origin& origin : board::sim_legal_origins(board, shape_data(id))) {
      DirectorPlan varied;
      for (int i = 0; i < 2; ++i) {
        varied.add_step(starter_plan.ids[std::size_t(i)], starter_plan.solution[std::size_t(i)]);
      }
      varied.add_step(id, origin);
      varied.quality = starter_plan.quality;
      // The board above was computed from the first two steps, but the whole trio is checked again
      // from the start, because the rules look at all three pieces together.
      if (_verify_trio_solution(mask, varied) && _rhythm_plan_allowed(mask, varied)) return varied;
    }
  }
  return {};
}

// Puts the 3 by 3 square first and fills up with two weighted picks. Origin and picks are drawn
// anew on each of the five attempts, so a failed check may succeed on the next. Without room for
// the square, no attempt is made.
DirectorPlan Director::_construct_square_trio(BoardMask mask, int difficulty) {
  engine::Rng& rng = source_.generator_rng();
  const board::OriginList origins = board::sim_legal_origins(mask, shape_data(SQUARE3));
  if (origins.empty()) return {};
  for (int attempt = 0; attempt < 5; ++attempt) {
    DirectorPlan plan;
    plan.add_step(SQUARE3, origins[int(rng.randi_range(0, origins.size() - 1))]);
    plan.quality = 28.0;
    plan.square_offer = true;
    BoardMask board =
        board::sim_place_and_clear(mask, shape_data(SQUARE3), plan.solution[0]).board;
    bool complete = true;
    for (int turn = 1; turn <= 2 && complete; ++turn) {
      const std::optional<ShapePick> pick =
          _pick_shape_for_plan(board, mask, difficulty, plan.ids, turn);
      const std::optional<PlannedOrigin> chosen =
          pick ? _pick_planned_origin(board, pick->index, pick->origins, difficulty)
               : std::nullopt;
      if (!chosen) {
        complete = false;
        break;
      }
      plan.add_step(pick->index, chosen->origin);
      board = chosen->result.board;
    }
    if (complete && _verify_trio_solution(mask, plan) && _rhythm_plan_allowed(mask, plan)) {
      return plan;
    }
  }
  return {};
}

// Lists remembered shapes whose room was lost lately and that still do not fit. Old entries are
// removed on the way: one from move 10 still counts at move 16 and is erased at move 17.
std::vector<int> Director::_recent_unlock_targets(BoardMask mask) {
  const int moves = source_.director_counters().moves;
  std::vector<int> targets;
  for (const int id : LOST_SPACE_IDS) {
    const auto entry = state_.recent_lost_spaces.find(id);
    if (entry == state_.recent_lost_spaces.end()) continue;
    if (moves - entry->second > 6) {
      state_.recent_lost_spaces.erase(entry);
      continue;
    }
    // Skipped but not erased; removing an entry because the shape fits again is the job of
    // _note_lost_spaces.
    if (board::sim_first_legal_origin(mask, shape_data(id)).found) continue;
    if (id == SQUARE3 && moves - state_.last_square_offer_move < 6) continue;
    targets.push_back(id);
  }
  return targets;
}

// Puts recently lost shapes first, then the other blocked shapes of four or more cells in random
// order. A caller that tries them from the front therefore favours what the player has just lost.
std::vector<int> Director::_puzzle_targets(BoardMask mask) {
  std::vector<int> targets = _recent_unlock_targets(mask);
  const int free = board::sim_free_count(mask);
  std::vector<int> others;
  for (int id = 0; id < catalog_.size(); ++id) {
    if (std::find(targets.begin(), targets.end(), id) != targets.end()) continue;
    if (shape_cells(id) < 4 || !shape_allowed(id, free)) continue;
    if (board::sim_first_legal_origin(mask, shape_data(id)).found) continue;
    others.push_back(id);
  }
  engine::Rng& rng = source_.generator_rng();
  shuffle_with(others, rng);
  const auto square = std::find(others.begin(), others.end(), SQUARE3);
  // Moves the square to the front of the others in 65 percent of cases, and the rest keep their
  // shuffled order. The random number is drawn only if the square is in the list.
  if (square != others.end() && rng.randf() < 0.65) std::rotate(others.begin(), square, square + 1);
  targets.insert(targets.end(), others.begin(), others.end());
  return targets;
}

// Tries to offer a trio that is part of a clearing route. An active clean-up comes first, with its
// stored route and then a new search. Otherwise several planners add candidates, which are
// filtered and rated. An empty result means that no route fits, and the stored route may then
// already be cleared.
DirectorPlan Director::_opening_offer(BoardMask mask, bool starter_mode) {
  DirectorState& s = state_;
  if (s.cleanup_active && !starter_mode) {
    if (_route_continues(mask) && _cleanup_route_valid(mask, s.opening_route)) {
      DirectorPlan plan = _opening_deal_route(mask, s.opening_route, "proved_cleanup_continuation");
      plan.cleanup_route = !plan.empty();
      if (!plan.empty() && _rhythm_plan_allowed(mask, plan)) return plan;
    }
    DirectorPlan searched = _cleanup_route_search(mask);
    if (!searched.empty()) return searched;
  }
  std::vector<DirectorPlan> candidates;
  if (_route_continues(mask)) {
    candidates.push_back(_opening_deal_route(mask, s.opening_route, "continue_clear_route"));
  }
  // Cleared only after the continuation was built from it; _rhythm_finish_offer stores a new rest
  // if the chosen plan has one.
  s.opening_route.clear();
  // An empty board or a lone square has nothing worth clearing by a route, so even a continuation
  // is dropped.
  if (mask == 0 || _rhythm_is_square(mask)) return {};
  const auto add_route = [&](const std::vector<RouteStep>& route, const char* reason) {
    if (!route.empty()) candidates.push_back(_opening_deal_route(mask, route, reason));
  };
  source_.generator_checkpoint();
  add_route(_opening_axis_route(mask, 0), "replan_actual_board");
  source_.generator_checkpoint();
  add_route(_opening_axis_route(mask, 1), "replan_actual_board");
  for (std::size_t i = 0; i < board::STARTER_BOARDS.size(); ++i) {
    if (board::starter_mask(int(i)) != mask) continue;
    const std::span<const RouteStep> authored = board::OPENING_ROUTES[i];
    add_route(std::vector<RouteStep>(authored.begin(), authored.end()), "replan_actual_board");
  }
  add_route(_opening_clear_route(mask), "replan_actual_board");
  add_route(_opening_pair_route(mask), "parallel_setup");

  // In starter mode the first step must clear enough lines on some of the authored boards.
  int starter_id = -1;
  for (std::size_t i = 0; i < board::STARTER_BOARDS.size() && starter_mode; ++i) {
    if (board::starter_mask(int(i)) == mask) {
      starter_id = board::STARTER_BOARDS[i].id;
      break;
    }
  }
  // Start board 4 needs five lines from the first piece, boards 2 and 6 need two. Other boards,
  // and deals outside starter mode, have no such condition.
  const int first_clear_needed = starter_id == 4 ? 5 : (starter_id == 2 || starter_id == 6) ? 2 : 0;
  std::vector<std::array<BoardMask, 3>> seen;
  const DirectorPlan* best = nullptr;
  double best_rating = 0.0;
  for (const DirectorPlan& plan : candidates) {
    if (plan.empty() || !_rhythm_plan_allowed(mask, plan)) continue;
    // A route that finishes within the deal leaves nothing to prove.
    if (s.cleanup_active && plan.remaining_route && !plan.remaining_route->empty() &&
        !_cleanup_route_valid(plan.expected_mask.value_or(0), *plan.remaining_route)) {
      continue;
    }
    if (first_clear_needed > 0 &&
        sim_.sim_place_and_clear(mask, plan.shapes[0], plan.solution[0]).cleared_lines <
            first_clear_needed) {
      continue;
    }
    std::array<BoardMask, 3> masks{};
    // Reads three shapes, so a non-empty candidate must hold a full trio.
    for (std::size_t i = 0; i < 3; ++i) masks[i] = sim_.sim_shape_data(plan.shapes[i]).base_mask;
    // The same shapes in the same order count as a repeat even if the origins differ. The earlier
    // candidate stays, so the order of the planners above matters.
    if (std::find(seen.begin(), seen.end(), masks) != seen.end()) continue;
    seen.push_back(masks);
    const double length = plan.clear_route_moves.value_or(0);
    // In fast mode the route length replaces the accessibility measure: six moves rate -30 - 0.18
    // = -30.18. Otherwise length is only a small tie-breaker.
    double rating = source_.offer_fast() ? -5.0 * length : _opening_accessibility(mask, plan);
    rating -= 0.03 * length;
    if (best == nullptr || rating > best_rating) {
      // Points into candidates, which must not grow after this loop has begun.
      best = &plan;
      best_rating = rating;
    }
  }
  if (best != nullptr) return *best;
  // The second pass takes the first candidate that replays correctly and keeps the plan rules. It
  // drops the conditions on the first clear and on the rest of the route, so a sound trio is still
  // offered if those were too strict.
  for (const DirectorPlan& plan : candidates) {
    if (!plan.empty() && _verify_trio_solution(mask, plan) && _rhythm_plan_allowed(mask, plan)) {
      return plan;
    }
  }
  return {};
}

}  // namespace director
