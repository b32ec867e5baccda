#pragma once
// What the director keeps from deal to deal: its difficulty phase, its cooldowns, the
// clean-up window and rhythm fields its ratings read, the combo finisher reserved for the
// next deal, the recent shapes, and the plan and report of the last deal. A round start sets
// it back to these values, but for the two boards marked as kept. The move counters live with
// the game (DirectorCounters).

#include <map>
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

  int cleanup_route_attempts = 0;

  // Rhythm: build deals, the combo nudge and the slow swing of the help level.
  int rhythm_build_left = 0;
  int rhythm_cleanup_left = 0;
  bool rhythm_build = false;
  bool rhythm_cleanup = false;
  int rhythm_last_rebuild_move = -100;
  int rhythm_nudge_left = 0;
  int rhythm_nudge_until = -1;
  int rhythm_nudge_cooldown = -1;
  double rhythm_run_help_scale = 1.0;
  bool rhythm_profile_ready = false;
  double rhythm_offer_help_bias = 0.0;
  double rhythm_swing_target = 0.0;
  int rhythm_swing_sets = 0;
  int unlock_offer_after_move = 0;
  int last_square_offer_move = -12;
  // Large shape id to the move on which it lost its last place.
  std::map<int, int> recent_lost_spaces;
  bool has_previous_offer_mask = false;
  // Not reset with the round: the previous deal's start board.
  BoardMask previous_offer_mask = 0;

  // The one-move finisher reserved for the next deal and the board it applies to.
  int director_combo_attempt_after = 0;
  std::optional<RouteStep> director_combo_hint;
  BoardMask director_combo_expected = 0;
  // The opening script of the round and the deals booked.
  int opening_script_id = -1;
  int opening_deal_count = 0;
  // Route steps still to deal after the dealt three, and (not reset with the round) the board
  // they continue from.
  std::vector<RouteStep> opening_route;
  BoardMask opening_expected_mask = 0;

  std::vector<int> recent_shapes;
  std::optional<DirectorPlan> director_last_plan;
  std::optional<DirectorReport> director_last_report;
};

}  // namespace director
