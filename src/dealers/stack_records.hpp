#pragma once
// The records of the stacking dealer: per-shape traits, rated stacking and closing placements,
// the combo summary of a trio and the stacking profile it writes on plans.

#include <optional>

#include "board/board_mask.hpp"
#include "board/shape_data.hpp"
#include "dealers/deal_contract.hpp"
#include "engine/os/json.hpp"

namespace dealers {

struct ShapeSpec {
  int cells = 0;
  bool compact = false;  // fills its box, both sides at least 2
  bool bar = false;      // fills its box, one side 1, at least 4 cells
  bool special = false;
  int width = 0;
  int height = 0;
};

struct StackAction {
  int index = -1;  // shape id
  board::Origin origin{};
  board::BoardMask part = 0;
  board::BoardMask board = 0;  // after the placement and its clears
  int lines = 0;
  double rating = 0.0;
  friend bool operator==(const StackAction&, const StackAction&) = default;
};

// A trio of 0 to 3 steps; `final_mask` is the start board while it has none.
struct PartialTrio {
  RawTrio raw;
  int steps = 0;
};

struct ComboInfo {
  bool active = false;
  bool preserved = false;
  int first_clear_step = -1;
  int end_gap = 0;
  std::optional<StackAction> next_finisher;
  bool verified_continuation = false;
};

struct StackProfile {
  double openness = 0.0;
  int compact_shapes = 0;
  int bars = 0;
  int special_shapes = 0;
  int small_shapes = 0;
  std::optional<ComboInfo> combo;
  int combo_search_nodes = 0;
  bool combo_search_limited = false;
  int unlock_target = -1;
  int initial_3x3_windows = 0;
  int previous_3x3_windows = -1;
};

engine::Json to_json(const StackAction& action);
// Missing or malformed keys give an action with index -1.
StackAction stack_action_from_json(const engine::Json& value);
engine::Json to_json(const ComboInfo& info);
engine::Json to_json(const StackProfile& profile);

}  // namespace dealers
