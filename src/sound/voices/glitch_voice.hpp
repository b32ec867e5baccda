#pragma once
// "Glitch-Chip", made for the Glitch look: a tone held in steps of 1/7200 s, its amplitude
// quantised to fifteenths, with a 6 ms dip in every 32 ms.

#include <cmath>

#include "sound/voices/partial_limit.hpp"

namespace sound {

struct GlitchVoice {
  static double wave(double local, double frequency, double h3, double h5) {
    const double held = std::floor(7200 * local) / 7200;
    const double chi = TWO_PI * frequency * held;
    const double q = 0.66 * std::sin(chi) + 0.21 * h3 * std::sin(3 * chi) +
                     0.12 * h5 * std::sin(5 * chi);
    const double gate = std::fmod(local, 0.032) > 0.026 ? 0.60 : 1.0;
    return gate * std::round(15 * q) / 15;  // std::round: halves away from zero
  }
};

}  // namespace sound
