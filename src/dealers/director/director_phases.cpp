// The phase machine, the board features it reads, and the description and rating of a plan.

#include <algorithm>
#include <cmath>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

// Measures how crowded a board is, moves the director between its phases and rates plans by what
// the current phase wants. Once per deal the measured pressure, the drought and the number of
// deals spent in the phase decide the next one. A plan is described first, which fills in its
// lines, forced pieces and final board; the rating reads these and treats absent ones as zero or
// as the starting board. The phase must therefore be settled before plans are rated.
DirectorFeatures Director::_director_features(BoardMask mask) {
  DirectorFeatures f;
  f.free = board::sim_free_count(mask);
  f.occupied = board::CELL_COUNT - f.free;
  int allowed = 0;
  int fitting = 0;
  for (int id = 0; id < catalog_.size(); ++id) {
    if (!shape_allowed(id, f.free)) continue;
    ++allowed;
    if (board::sim_first_legal_origin(mask, shape_data(id)).found) ++fitting;
  }
  // Only shapes allowed at this free count enter the share. The floor of 1 avoids a division by
  // zero and gives mobility 0 when none is allowed.
  f.mobility = double(fitting) / double(std::max(allowed, 1));
  for (int y = 0; y < board::GRID_SIZE; ++y) {
    for (int x = 0; x < board::GRID_SIZE; ++x) {
      if ((mask & board::cell_bit(board::cell_index(x, y))) != 0) continue;
      const auto empty = [mask](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < board::GRID_SIZE && cy < board::GRID_SIZE &&
               (mask & board::cell_bit(board::cell_index(cx, cy))) == 0;
      };
      // The grid's edge counts as filled, so an empty corner with two filled neighbours is
      // isolated too.
      if (!empty(x - 1, y) && !empty(x + 1, y) && !empty(x, y - 1) && !empty(x, y + 1)) {
        ++f.isolated;
      }
    }
  }
  // With 32 free cells, mobility 0.75 and 3 isolated cells this is 0.24 + 0.09 + 0.08 = 0.41. From
  // six isolated cells on, their share stays at 0.16.
  f.pressure = std::clamp((1.0 - f.free / 64.0) * 0.48 + (1.0 - f.mobility) * 0.36 +
                              std::min(f.isolated / 6.0, 1.0) * 0.16,
                          0.0, 1.0);
  return f;
}

void Director::_director_change_phase(DirectorPhase next_phase, int minimum, int maximum) {
  state_.director_phase = next_phase;
  state_.director_phase_sets = 0;
  state_.director_phase_limit = int(source_.generator_rng().randi_range(minimum, maximum));
  // A pressure phase early in the round and at a low challenge lasts one deal, whatever was
  // drawn.
  if (next_phase == DirectorPhase::Pressure && _director_challenge_raw() < 1.3 &&
      source_.director_counters().moves < 24) {
    // The limit has already been drawn, so this override does not shift the random sequence.
    state_.director_phase_limit = 1;
  }
}

DirectorFeatures Director::_director_begin_batch(BoardMask mask) {
  DirectorFeatures features = _director_features(mask);
  dealing::DirectorCounters& counters = source_.director_counters();
  const double raw = features.pressure;
  // Smoothed for the stored value: 0.2 before and 0.8 now give 0.59. The transitions below use the
  // raw value and so react at once.
  state_.director_pressure = lerp(state_.director_pressure, raw, 0.65);
  state_.director_skill = 0.8 * _director_challenge_heat() +
                          0.2 * std::clamp((counters.clear_rate - 0.12) / 0.60, 0.0, 1.0);
  if (counters.all_clear_cooldown > 0) --counters.all_clear_cooldown;
  const bool early = _early_assistance();
  const bool urgent = raw >= DIRECTOR_CRITICAL_PRESSURE ||
                      counters.drought >= (early ? 3 : DIRECTOR_CLEAR_DROUGHT);
  const DirectorPhase phase = state_.director_phase;
  const int sets = state_.director_phase_sets;
  const int limit = state_.director_phase_limit;
  using P = DirectorPhase;
  // A strong clean-up forces recovery on every deal and comes before relief_pending, which stays
  // set until a deal without one.
  if (state_.cleanup_active && state_.cleanup_strength >= 0.65) {
    state_.director_phase = P::Recovery;
    state_.director_phase_sets = 0;
    state_.director_phase_limit = 1;
  } else if (counters.relief_pending) {
    _director_change_phase(P::Recovery, 1, 1);
    counters.relief_pending = false;
  } else if (phase == P::WarmUp && urgent) {
    _director_change_phase(P::Recovery, 1, 2);
  } else if (phase == P::WarmUp && sets >= 4 && counters.moves >= 12) {
    // Warm-up ignores the phase limit: it takes four deals and 12 moves to leave it, unless
    // urgency cuts it short.
    _director_change_phase(P::Build, 1, 2);
  } else if (phase == P::Build && urgent) {
    _director_change_phase(P::Recovery, 1, early ? 2 : 1);
  } else if (phase == P::Build && sets >= limit) {
    if (early) {
      _director_change_phase(P::Pressure, 1, 1);
    } else {
      _director_change_phase(P::Pressure, 2, 3);
    }
  } else if (phase == P::Pressure && (urgent || sets >= limit)) {
    _director_change_phase(P::Recovery, 1, early ? 2 : 1);
  } else if (phase == P::Recovery && sets >= limit && (raw < 0.70 || sets >= 3)) {
    // Recovery ends at its limit only if raw pressure is below 0.70. After three deals that
    // condition falls away, so a crowded board cannot hold the phase forever.
    if (early) {
      _director_change_phase(P::Build, 1, 2);
    } else {
      _director_change_phase(P::Build, 2, 4);
    }
  }
  // Counted after the transition, so the current deal is the first of a new phase and a limit of 1
  // lets the next deal leave it.
  ++state_.director_phase_sets;
  features.phase = state_.director_phase;
  return features;
}

// Returns a copy with the outcome of playing the solution in order. Placements are not checked for
// legality, so the plan should already be playable.
DirectorPlan Director::_director_describe_plan(BoardMask mask, const DirectorPlan& plan) {
  DirectorPlan described = plan;
  int options = 0;
  int forced = 0;
  int lines = 0;
  bool all_clear = false;
  BoardMask board = mask;
  const std::size_t steps = std::min<std::size_t>(3, std::min(plan.shapes.size(),
                                                              plan.solution.size()));
  for (std::size_t i = 0; i < steps; ++i) {
    const board::ShapeData& data = sim_.sim_shape_data(plan.shapes[i]);
    // Options count on the starting board, not on the board the earlier steps leave.
    const int here = board::sim_legal_origin_count(mask, data);
    options += here;
    // A piece with no place on the starting board depends on an earlier step clearing lines for
    // it.
    if (here == 0) ++forced;
    const board::SimPlacement step = board::sim_place_and_clear(board, data, plan.solution[i]);
    lines += step.cleared_lines;
    // One emptied board is enough: the flag stays true even if later pieces leave blocks on
    // final_mask.
    if (step.cleared_lines > 0 && step.board == 0) all_clear = true;
    board = step.board;
  }
  described.initial_options = options;
  described.forced = forced;
  described.lines = lines;
  described.all_clear = all_clear;
  described.final_mask = board;
  return described;
}

double Director::_director_plan_rating(BoardMask mask, const DirectorPlan& plan) {
  const DirectorFeatures e = _director_features(plan.final_mask.value_or(mask));
  const double h = _director_challenge_heat();
  const double L = plan.lines.value_or(0);
  const double F = plan.forced.value_or(0);
  // Few options mean a narrow plan: 9 placements give 0.75, 36 or more give 0.
  const double narrow = 1.0 - std::min(plan.initial_options.value_or(0) / 36.0, 1.0);
  const double relief = occupied_count(mask) - e.occupied;
  const double a = _assist_intensity();
  double rating = 0.32 * plan.quality.value_or(0.0);
  switch (state_.director_phase) {
    case DirectorPhase::WarmUp:
      rating += 15 * L + 20 * e.mobility - 24 * F;
      break;
    case DirectorPhase::Build:
      // The wanted pressure rises from 0.23 to 0.53 with the heat, and each 0.1 away from it costs
      // 3.2 points.
      rating += -32 * std::abs(e.pressure - (0.23 + 0.30 * h)) + L * lerp(16, 2, h) +
                e.mobility * lerp(20, 4, h) + F * lerp(-25, 18, h) + 18 * narrow * h;
      break;
    case DirectorPhase::Pressure:
      // Heat turns the signs: a forced piece costs 25 at heat 0 but earns 36 at 1, while a cleared
      // line falls from 13 to -6.
      rating += F * lerp(-25, 36, h) + narrow * lerp(2, 32, h) +
                (1 - e.mobility) * lerp(0, 28, h) + e.occupied * lerp(0.03, 0.70, h) +
                L * lerp(13, -6, h);
      break;
    case DirectorPhase::Recovery:
      rating += L * lerp(20, 13, h) + 1.8 * relief + 22 * e.mobility - 3 * e.isolated -
                F * lerp(25, 9, h);
      break;
  }
  if (plan.all_clear.value_or(false)) {
    rating += state_.cleanup_active ? 48 * state_.cleanup_strength : lerp(22, 0, h);
    rating += 40 * a;
  }
  if (plan.targeted_fit) {
    rating += lerp(34, 10, h) + std::min(0.1 * plan.fit_score.value_or(0.0), 18.0);
  }
  rating -= 0.85 * a * _clear_setup_cost(plan.final_mask.value_or(mask));
  const bool eased = (state_.cleanup_active && state_.cleanup_strength >= 0.65) ||
                     _rhythm_nudge_available() ||
                     state_.director_phase == DirectorPhase::Recovery;
  if (!eased) {
    rating -= std::abs(e.occupied - lerp(24, 43, h)) * lerp(0.65, 2.8, h);
    // Outside the eased cases this outweighs the bonus above as heat grows: 34 - 24 = 10 at heat
    // 0, but 10 - 49 = -39 at 1, each before the share from fit_score.
    if (plan.targeted_fit) rating -= 24 + 25 * h;
  }
  if (occupied_count(mask) <= 20) {
    for (const board::Shape& shape : plan.shapes) {
      // On a board with at most 20 blocks larger pieces are favoured: four cells add 12.8, while
      // three cells end at 9.6 - 18 = -8.4.
      rating += 3.2 * double(shape.size());
      if (shape.size() <= 3) rating -= 18;
    }
  }
  rating += _rhythm_plan_rating(mask, plan);
  // The random share separates near ties, so rating the same plan twice gives different values and
  // uses up two draws.
  return rating + source_.generator_rng().randf_range(0.0, 4.0);
}

}  // namespace director
