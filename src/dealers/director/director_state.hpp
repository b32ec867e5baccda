#pragma once
// What the director keeps from deal to deal: its difficulty phase, its cooldowns, the
// clean-up window and rhythm fields its ratings read, the combo finisher reserved for the
// next deal, the recent shapes, and the plan and report of the last deal. A round start sets
// it back to these values. The move counters live with the game (DirectorCounters).

#include <optional>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape_catalog.hpp"
#include "board/starter_boards.hpp"
#include "dealers/director/director_records.hpp"

namespace director {

inline constexpr int DIRECTOR_WARMUP_SETS = 2;
inline constexpr int RECENT_SHAPES_MAX = 15;

struct DirectorState {
  // Difficulty phase.
  DirectorPhase director_phase = DirectorPhase::WarmUp;
  int director_phase_sets = 0;
  int director_phase_limit = DIRECTOR_WARMUP_SETS;
  double director_pressure = 0.0;
  double director_skill = 0.0;
  int director_fit_cooldown = 0;

  // Clean-up window.
  bool cleanup_active = false;
  double cleanup_strength = 0.0;
  int cleanup_sets_left = 0;
  double cleanup_variation = 1.0;
  int cleanup_after_move = 0;
  bool cleanup_finish_owed = false;
  double cleanup_credit = 0.0;
  int cleanup_chain = 0;
  int cleanup_last_clear_move = -100;
  int cleanup_last_board_clear_move = 0;

  // Rhythm: build deals and the slow swing of the help level.
  bool rhythm_build = false;
  bool rhythm_cleanup = false;
  double rhythm_run_help_scale = 1.0;
  double rhythm_offer_help_bias = 0.0;
  int unlock_offer_after_move = 0;
  int last_square_offer_move = -12;

  // The one-move finisher reserved for the next deal and the board it applies to.
  std::optional<RouteStep> director_combo_hint;
  BoardMask director_combo_expected = 0;
  // Route steps still to deal after the dealt three, and the board they continue from.
  std::vector<RouteStep> opening_route;
  BoardMask opening_expected_mask = 0;

  std::vector<int> recent_shapes;
  std::optional<DirectorPlan> director_last_plan;
  std::optional<DirectorReport> director_last_report;
};

}  // namespace director
