#pragma once
// `OpalLight`: the sun beam that wanders over the Opal look's glass. A ray waits a moment
// (negative age), crosses the screen along its direction with a smooth start and stop, fades
// in and out at the ends of its crossing and is replaced by a new random ray. While nothing may
// move, a still, dim band stands through the middle of the screen. Pure: the glass sync hands
// the resulting beam to the glass materials.

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"

namespace themes {

// The band in screen coordinates: centre and width along `direction`, the sharp line's
// fall-off and the peak strength.
struct OpalBeam {
  float centre = 0.5f;
  float width = 0.15f;
  float softness = 80.0f;
  float strength = 0.7f;
  engine::Vector2 direction{0.91f, 0.42f};
  bool operator==(const OpalBeam&) const = default;
};

class OpalLight {
 public:
  // The pause before a new ray shows, and the ranges each new ray is drawn from.
  static constexpr double PAUSE_MIN = 0.25, PAUSE_MAX = 2.8;
  static constexpr double DURATION_MIN = 3.5, DURATION_MAX = 13.0;

  double opal_ray_age = 100.0;  // seconds into the crossing; negative while the ray waits
  double opal_ray_duration = 1.0;
  float opal_ray_width = 0.1f;
  float opal_ray_width_end = 0.1f;
  float opal_ray_softness = 80.0f;
  float opal_ray_strength = 0.8f;
  engine::Vector2 opal_ray_direction{0.91f, 0.42f};
  bool opal_ray_reverse = false;

  // One frame: while `moving` the age advances (at most 0.1 s) and an ended ray is replaced by
  // one drawn from `rng`; the beam to show this frame.
  OpalBeam update(double delta, bool moving, engine::Rng& rng);

 private:
  void draw_ray(engine::Rng& rng);
};

}  // namespace themes
