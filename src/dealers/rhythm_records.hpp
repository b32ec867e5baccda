#pragma once
// The records of the rhythm dealer: the rhythm keys of a deal's intent, the evidence that an
// unlock plan poses a real choice, the early-clear counts of a hand and the rhythm profile
// written on every weighed plan.

#include <map>
#include <optional>
#include <string>

#include "engine/os/json.hpp"

namespace dealers {

// The intent keys the rhythm dealer adds to the base DealIntent of a deal.
struct RhythmIntent {
  std::string rhythm_phase = "opening";  // "opening", "build", "test" or "relief"
  double desired_occupied = 0.0;
  bool rebuilding = false;
  bool earned_relief = false;  // written only when true
  bool strong_aid = false;
  int assist_sets_left = 0;
  std::optional<bool> cleanup_priority;  // absent in an earned relief
  bool challenge_probe = false;
  double board_strain = 0.0;
  double repetition = 0.0;
  std::optional<bool> easy_opening;
  bool visible_cleanup_due = false;  // written only when true
};

struct UnlockDecision {
  bool meaningful = false;
  int plausible_first_moves = 0;
  int safe_first_moves = 0;
  int different_boards = 0;
  int opens_immediately = 0;
  int needs_more_setup = 0;
  double risk_spread = -1.0;  // -1: no first move of known outcome
  double coverage = 0.0;
  friend bool operator==(const UnlockDecision&, const UnlockDecision&) = default;
};

struct EarlyClearCounts {
  int ready_pieces = 0;  // pieces whose id can clear a line on the start board
  int sweep_pieces = 0;  // pieces whose id can clear two or more lines at once
};

// Best line count and number of closing placements of one shape id on the start board.
struct EarlyClear {
  int lines = 0;
  int options = 0;
};

struct RhythmProfile {
  std::string phase;
  double desired_occupied = 0.0;
  int end_occupied = 0;
  bool rebuilding = false;
  int phase_hands_left = 0;
  int direct_answer_pieces = 0;
  int staged_attempts = 0;
  int staged_route_length = 0;
  std::string staged_route_kind;
  std::map<std::string, bool> filters;
  double target_penalty = 0.0;
  double density_penalty = 0.0;
  bool strong_aid = false;
  int assist_sets_left = 0;
  bool earned_relief = false;
  int assist_after = 30;
  bool challenge_probe = false;
  double board_strain = 0.0;
  double repetition = 0.0;
  int angular_pieces = 0;
  std::optional<UnlockDecision> unlock_decision;
  int probe_after = 36;
  bool cleanup_priority = false;
  int unlock_after = 0;
  bool pressure_build = false;
  int pressure_limit = 38;
  int ready_clear_pieces = 0;
  int ready_sweep_pieces = 0;
  double combo_load = 0.0;
};

// The intent's rhythm keys, in the order of the intent table; flags written only when true
// stay absent otherwise.
engine::Json to_json(const RhythmIntent& intent);
engine::Json to_json(const UnlockDecision& decision);
// An empty unlock decision is written as an empty record.
engine::Json to_json(const RhythmProfile& profile);

}  // namespace dealers
