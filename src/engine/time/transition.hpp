#pragma once
// Easing curves for tweens and hand-made animations. Every curve maps progress 0 to exactly 0
// and 1 to exactly 1; the overshooting ones may leave [0, 1] in between.

namespace engine {

enum class Transition {
  Linear,
  Sine,
  Quad,
  Cubic,
  Quart,
  Quint,
  Expo,
  Circ,
  Back,     // pulls back before it starts (in) or overshoots once before it lands (out)
  Elastic,  // rings around the target a few times
  Bounce,   // hits the target and bounces back off it
  Spring,   // overshoots the target once, then settles on it smoothly
};

enum class Ease {
  In,     // slow start
  Out,    // slow end
  InOut,  // slow at both ends
  OutIn,  // fast at both ends, slow in the middle
};

// The eased progress for `progress` (clamped to [0, 1]).
double transition_value(Transition transition, Ease ease, double progress);

}  // namespace engine
