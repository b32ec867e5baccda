#pragma once
// The board's physical answer to a landed drop (`_animate_placement_impact`): a short flash of
// every placed tile still on the board and, for a drop that clears lines, a ring shock that
// pushes every tile away from the nearest placed cell and lets it spring back, later, longer and
// weaker ring by ring, darkening while it is pushed. The plan holds one track per cell; sampling
// it at a time gives each cell's offset, shock amount and flash. Pure.

#include <array>
#include <optional>
#include <vector>

#include "board/board_mask.hpp"
#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Vector2;

inline constexpr double SHOCK_PUSH_DURATION = 0.055;
inline constexpr double SHOCK_RETURN_DURATION = 0.205;
inline constexpr double FLASH_HOLD = SHOCK_PUSH_DURATION * 0.55;    // 0.03025 s
inline constexpr double FLASH_FALL = SHOCK_RETURN_DURATION * 0.65;  // 0.13325 s

// Push (units), start delay (s) and duration factor of a ring (Chebyshev distance to the nearest
// placed cell).
struct ShockRing {
  float push = 0.0f;
  double delay = 0.0;
  double duration_factor = 1.0;
};
ShockRing shock_ring(int ring);
// The energy of a ring before the clear's profile factor: 1.0, 1.0, 0.925 ... at least 0.58.
float shock_ring_energy(int ring);
// The look's stretch of every push and return (Porzellan shorter, Apricot longer).
double shock_look_factor(int look_id);

struct ShockTrack {
  int cell = 0;
  int ring = 0;
  Vector2 direction;  // unit
  float push = 0.0f;
  double delay = 0.0;
  double push_time = 0.0;
  double return_time = 0.0;
  float energy = 1.0f;
  double end() const { return delay + push_time + return_time; }
};

struct PlacementImpactPlan {
  std::vector<int> flash_cells;  // placed cells still filled after the clear
  std::vector<ShockTrack> shocks;
  double end_time() const;
};

// What one cell shows at a moment of the impact.
struct CellImpact {
  float impact = 0.0f;  // flash, 0 to 1
  float shock = 0.0f;   // darkening, up to the track's energy
  Vector2 offset;       // of the tile inside its slot
};

struct ImpactInput {
  std::vector<int> placed;           // placement order
  board::BoardMask after = 0;        // the board after the clear
  int look_id = -1;                  // the current look
  const themes::BoardLook* look = nullptr;
  bool play_shock = false;           // the caller's switch, from the look at the drop
  int lines = 0;
  int combo = 0;                     // after the score step
  bool board_empty = false;          // a clearing drop emptied the board
};

// Nothing at all on the toybox, Retro and Lumen looks: nullopt. No shock on clay and pencil or
// without the switch.
std::optional<PlacementImpactPlan> placement_impact_plan(const ImpactInput& input);

// Every cell's flash, shock and offset at `time` seconds into the plan.
std::array<CellImpact, board::CELL_COUNT> sample_impact(const PlacementImpactPlan& plan,
                                                        double time);

}  // namespace feedback
