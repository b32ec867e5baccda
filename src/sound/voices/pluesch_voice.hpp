#pragma once
// "Watte-Pop", made for the Plüsch look: a breathy sine; a placement adds a pop, a short rise
// of the pitch at the onset that falls back.

#include <cmath>

#include "sound/sound_events.hpp"
#include "sound/voices/partial_limit.hpp"

namespace sound {

struct PlushVoice {
  static double wave(double local, double phase, double h2, int event_index) {
    const double breath = 1 + 0.13 * std::sin(TWO_PI * 19 * local) * std::exp(-18 * local);
    const double pop = event_index == EVENT_PLACE ? 2.6 * (1 - std::exp(-65 * local)) : 0.0;
    return breath * (0.82 * std::sin(phase + pop) + 0.14 * h2 * std::sin(2 * (phase + pop)));
  }
};

}  // namespace sound
