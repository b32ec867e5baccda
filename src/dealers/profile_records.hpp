#pragma once
// What the profilers say about a trio: the human choice profile (how often plausible play walks
// into a dead end) and the beam sample of complete orders. Both are samples, not counts.

#include <string>
#include <vector>

#include "board/shape_data.hpp"

namespace dealers {

inline constexpr const char* HUMAN_PROFILE_SAMPLING =
    "heuristic first/second moves; not a measured human probability";

struct ShapeScarcity {
  int id = -1;
  int cells = 0;
  int legal_placements = 0;
  bool scarce = false;  // at most 2 placements
  friend bool operator==(const ShapeScarcity&, const ShapeScarcity&) = default;
};

struct FirstMoveDetail {
  int id = -1;
  board::Origin origin{};
  int status = 0;  // 1 safe, -1 dead, 0 unknown
  double conditional_trap_rate = 0.0;
  int plausible_second_moves = 0;
  int lost_large_windows = 0;
  int square_windows_after = 0;
  int sampled_complete_sequences = 0;
  friend bool operator==(const FirstMoveDetail&, const FirstMoveDetail&) = default;
};

// Schema 1; the safety profiler of derived dealers writes schema 2.
struct HumanProfile {
  int schema = 1;
  std::string sampling = HUMAN_PROFILE_SAMPLING;
  std::vector<int> legal_placements_per_shape;
  std::vector<ShapeScarcity> shape_window_scarcity;
  int available_3x3_windows = 0;
  int sampled_complete_sequences = 0;
  bool complete_sequences_exhaustive = false;
  int plausible_first_move_count = 0;
  int meaningful_first_move_count = 0;
  int known_safe_first_moves = 0;
  int proven_dead_first_moves = 0;
  int unknown_first_moves = 0;
  double estimated_trap_rate = 0.0;
  double trap_rate_lower = 0.0;
  double trap_rate_upper = 0.0;
  double direct_first_trap_rate = 0.0;
  double profile_coverage = 0.0;
  int max_clear_potential_sampled = 0;
  double expected_clear_potential = 0.0;
  double median_end_quality = 0.0;
  int large_window_loss_first_moves = 0;
  int probe_nodes = 0;
  bool budget_exhausted = false;
  std::vector<FirstMoveDetail> first_moves;
  friend bool operator==(const HumanProfile&, const HumanProfile&) = default;
};

struct ChoiceProfile {
  int sampled_first_choices = 0;
  int sampled_terminal_states = 0;
  int sampled_terminal_paths = 0;
  double median_quality = 0.0;
  int sampled_clear_paths = 0;
  bool budget_limited = false;
  int expanded = 0;
  friend bool operator==(const ChoiceProfile&, const ChoiceProfile&) = default;
};

}  // namespace dealers
