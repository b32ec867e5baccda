#pragma once
// How strongly partial n of a note at `frequency` may sound: fully up to 2900 Hz, fading to
// nothing at 3400 Hz, which leaves headroom for the raised playback pitch of combos.

#include <algorithm>
#include <numbers>

namespace sound {

inline double partial_limit(int n, double frequency) {
  return std::clamp((3400.0 - n * frequency) / 500.0, 0.0, 1.0);
}

inline constexpr double TWO_PI = 2.0 * std::numbers::pi;

}  // namespace sound
