#pragma once
// The drifting mist of the board backdrop: its colour cycle per look, the cycle colour at a
// phase and the motion of its energy and phase. The stage keeps the backdrop hidden, so the
// mist never reaches the screen; its colours are still loaded as a look is configured. Pure.

#include <span>
#include <vector>

#include "themes/shared/board_look.hpp"

namespace themes {

// The mist colours of a look id; a list of one colour is extended by two blends of it.
std::vector<Color> velvet_mist_colors(int look_id, const BoardLook& look);
// The cycle colour at `phase + offset`: the colour at its whole part eased into the next
// (wrapping); with no colours, the accent.
Color velvet_cycle_color(std::span<const Color> colors, float phase, float offset, Color accent);

struct VelvetMotion {
  float energy = 0.0f;
  float target_energy = 0.0f;
  float phase = 0.0f;
};
// One frame of the mist: energy eases toward its target, the phase runs faster with energy.
void advance_velvet_motion(VelvetMotion& motion, double delta);
// The target energy of a combo level.
float velvet_target_energy(int combo_level);

}  // namespace themes
