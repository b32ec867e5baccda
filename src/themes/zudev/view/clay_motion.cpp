/*
 * Pure functions that turn a time or a pickup progress into heights, a wobble and a visibility
 * choice; they keep no state, so the caller supplies the age each time.
 */
#include "themes/zudev/view/clay_motion.hpp"

#include <algorithm>
#include <cmath>

namespace themes {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float clay_press_wobble(double age) {
  if (age < 0.0 || age >= CLAY_PRESS_SECONDS) return 0.0f;
  return static_cast<float>(0.85 * std::exp(-9.0 * age) * std::sin(17.0 * age));
}

ClayHeights clay_held_heights(double pickup) {
  const float p = static_cast<float>(std::clamp(pickup, 0.0, 1.0));
  return {lerp(CLAY_FLOOR_LEVEL, CLAY_WELL_LEVEL, p), CLAY_LIFT * p};
}

ClayHeights clay_release_heights(double since, bool valid, double pickup) {
  const double duration = valid ? CLAY_SNAP_SECONDS : CLAY_RETURN_SECONDS;
  const float k = static_cast<float>(std::clamp(since / duration, 0.0, 1.0));
  const float p0 = static_cast<float>(std::clamp(pickup, 0.0, 1.0));
  const float from = lerp(CLAY_FLOOR_LEVEL, CLAY_WELL_LEVEL, p0);
  const float to = valid ? CLAY_WELL_LEVEL : CLAY_FLOOR_LEVEL;
  // Starts from wherever the pickup had got to, so an early release does not jump: with pickup 0.5
  // and k 0.5, a quarter of CLAY_LIFT remains.
  return {lerp(from, to, k), CLAY_LIFT * p0 * (1.0f - k)};
}

bool clay_tile_shows(float scale, float opacity) {
  return scale >= CLAY_MIN_SCALE && opacity >= CLAY_MIN_OPACITY;
}

}  // namespace themes
