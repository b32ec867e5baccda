#pragma once
// The board-clear spectacle's choices once the look has switched: the rain follows the clearing
// of a tiles look and shows the new look's tiles; the finale plays on every new look but Holo
// and the glazed ceramic, never under reduced motion; the water look makes its own wave and the
// clay look its crumbs instead of the radiance; and the frame's short bounce. Pure.

#include <array>

#include "themes/catalog/board_clear_reward.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback::rewards {

struct SpectacleChoice {
  bool rain = false;    // asked to play (the rain itself refuses under reduced motion)
  bool finale = false;  // fired; otherwise cleared
};
SpectacleChoice spectacle_choice(themes::BoardClearPattern cleared_pattern, int new_look_id,
                                 bool reduced_motion);

enum class SpectacleWaves { Radiance, WaterWave, ClayCrumbs };
SpectacleWaves spectacle_waves(const themes::BoardLook& look);

// Where the board's rim light and radiance are hidden: Retro, Lumen, pencil and clay light
// their own boards.
bool radiance_hidden_on(int look_id, const themes::BoardLook& look);

// The frame bounce: to each scale in its time, then the next (quadratic ease-out, sine
// ease-in-out, back ease-out with a slight overshoot).
struct BounceStep {
  float scale;
  double time;
};
inline constexpr std::array<BounceStep, 3> FRAME_BOUNCE{{{1.035f, 0.10}, {0.995f, 0.17}, {1.0f, 0.17}}};

}  // namespace feedback::rewards
