#pragma once
// "Softkeys", made for the Relief look: a soft key that starts 4.6 Hz sharp and settles.

#include <cmath>

namespace sound {

struct ReliefVoice {
  static double wave(double local, double phase, double h2, double h3) {
    return 0.72 * std::sin(phase + 0.32 * (1 - std::exp(-90 * local))) +
           0.10 * h2 * std::exp(-65 * local) * std::sin(2 * phase) +
           0.025 * h3 * std::sin(3 * phase);
  }
};

}  // namespace sound
