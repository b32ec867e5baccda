/*
 * Supplies a look's mist colours, samples them as a closed loop and advances the motion that
 * drives the sampling. The combo level sets a target energy, energy follows it frame by frame, and
 * energy in turn sets how fast the phase moves.
 */
#include "themes/shared/velvet_mist.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

std::vector<Color> velvet_mist_colors(int look_id, const BoardLook& look) {
  std::vector<Color> colors;
  switch (look_id) {
    case -1:
      colors = {rgb(0x30383F), rgb(0x34383D), rgb(0x253A3D), rgb(0x3D4249)};
      break;
    case 0:
      colors = {rgb(0xF9AECF), rgb(0xB6DCF4), rgb(0xCFBDF5), rgb(0xC7EACB), rgb(0xFFD7A5)};
      break;
    case 1:
      // Without ambient colours the list stays empty, and the cycle then returns the accent.
      if (look.ambient) colors.assign(look.ambient->begin(), look.ambient->end());
      break;
    case 2:
      colors = {rgb(0xFFD1AB), rgb(0xFFC0BB), rgb(0xE9C9ED), rgb(0xFFE1A3)};
      break;
    case 3:
      colors = {rgb(0xFFADD7), rgb(0xFFD6E3), rgb(0xD8BDFC), rgb(0xFFC0BD)};
      break;
    case 4:
      colors = {rgb(0x567FC9), rgb(0x906ACD), rgb(0xC56AAB), rgb(0x47B6BA)};
      break;
    default:
      colors.assign(look.palette.begin(), look.palette.end());
      break;
  }
  // A single colour would blend only into itself, so two relatives give the cycle something to
  // move through.
  if (colors.size() == 1) {
    const Color only = colors.front();
    colors.push_back(only.lerp(rgb(0x48DBB0), 0.60f));
    colors.push_back(only.lerp(rgb(0xE8E878), 0.45f));
  }
  return colors;
}

Color velvet_cycle_color(std::span<const Color> colors, float phase, float offset, Color accent) {
  if (colors.empty()) return accent;
  const float n = float(colors.size());
  float at = std::fmod(phase + offset, n);
  // `fmod` keeps the sign: with four colours, -0.5 becomes 3.5, halfway from the last colour to
  // the first.
  if (at < 0.0f) at += n;
  // Adding `n` to a tiny negative can round to `n` itself; the cap keeps the index valid.
  const int whole = std::min(int(at), int(colors.size()) - 1);
  const float f = at - float(whole);
  const float eased = f * f * (3.0f - 2.0f * f);
  return colors[std::size_t(whole)].lerp(colors[std::size_t((whole + 1) % colors.size())], eased);
}

void advance_velvet_motion(VelvetMotion& motion, double delta) {
  const float step = float(std::clamp(delta, 0.0, 0.1));
  // The exponential makes the easing independent of frame rate; a full 0.1 s step closes about 16%
  // of the gap.
  motion.energy += (motion.target_energy - motion.energy) * (1.0f - std::exp(-1.8f * step));
  motion.phase += step * (0.032f + 0.105f * motion.energy * motion.energy);
}

float velvet_target_energy(int combo_level) {
  // Level 14 gives about 0.63; negative levels count as 0.
  return 1.0f - std::exp(-float(std::max(combo_level, 0)) / 14.0f);
}

}  // namespace themes
