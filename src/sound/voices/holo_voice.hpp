#pragma once
// "Holo-Folie", made for the Holo look: an octave partial that wavers at 7 Hz, like foil.

#include <cmath>

#include "sound/voices/partial_limit.hpp"

namespace sound {

struct HoloVoice {
  static double wave(double local, double phase, double h2, double h4) {
    return 0.57 * std::sin(phase) +
           0.25 * h2 * std::sin(2 * phase + 0.3 * std::sin(TWO_PI * 7 * local)) +
           0.16 * h4 * std::exp(-24 * local) * std::sin(4 * phase);
  }
};

}  // namespace sound
