#pragma once
// "Neon", made for the Neon look: a bright buzz whose harmonics close quickly.

#include <cmath>

namespace sound {

struct NeonVoice {
  static double wave(double local, double phase, double h2, double h3, double h4) {
    return 0.54 * std::sin(phase) + 0.32 * h2 * std::exp(-12 * local) * std::sin(2 * phase) +
           0.22 * h3 * std::exp(-22 * local) * std::sin(3 * phase) +
           0.15 * h4 * std::exp(-35 * local) * std::sin(4 * phase);
  }
};

}  // namespace sound
