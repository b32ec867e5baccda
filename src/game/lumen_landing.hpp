#pragma once
// The Lumen look's landing of a dropped piece: an ease-out path that covers most of the way
// early, a small overscale that peaks halfway and is gone at the end, and the opacity rising to
// full. The game's drop awaits it frame by frame.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/math.hpp"

namespace game {

inline constexpr double LUMEN_LAND_DURATION = 0.155;
// A long frame advances the landing by at most this much, so every landing shows four poses.
inline constexpr double LUMEN_LAND_MAX_STEP = 0.042;
inline constexpr double LUMEN_LAND_EASE_EXPONENT = 1.0 / 0.48;
inline constexpr double LUMEN_LAND_OVERSCALE = 0.047;

struct LumenLandingPose {
  engine::Vector2 position;
  engine::Vector2 scale;
  float opacity = 1.0f;
  double progress = 0.0;  // smoothstep of the elapsed fraction, what the Lumen stage reads
};

// The age after one more frame of `frame_delta` seconds.
inline double lumen_landing_step(double age, double frame_delta) {
  return std::min(LUMEN_LAND_DURATION, age + std::clamp(frame_delta, 0.0, LUMEN_LAND_MAX_STEP));
}

// The pose at `age` of a landing that started at (`position0`, `scale0`, `opacity0`).
inline LumenLandingPose lumen_landing_pose(engine::Vector2 position0, engine::Vector2 scale0,
                                           float opacity0, engine::Vector2 target, double age) {
  const double p = std::clamp(age / LUMEN_LAND_DURATION, 0.0, 1.0);
  const double s = p * p * (3.0 - 2.0 * p);
  LumenLandingPose pose;
  pose.progress = s;
  if (p >= 1.0) {
    // Exactly at rest, whatever the rounding of the curves.
    pose.position = target;
    pose.scale = {1.0f, 1.0f};
    pose.opacity = 1.0f;
    return pose;
  }
  const float travel = float(1.0 - std::pow(1.0 - p, LUMEN_LAND_EASE_EXPONENT));
  pose.position = position0 + (target - position0) * travel;
  const float over = float(LUMEN_LAND_OVERSCALE * std::sin(std::numbers::pi * p));
  pose.scale =
      scale0 + (engine::Vector2{1.0f, 1.0f} - scale0) * float(s) + engine::Vector2{over, over};
  pose.opacity = opacity0 + (1.0f - opacity0) * float(p);
  return pose;
}

}  // namespace game
