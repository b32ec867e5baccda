#pragma once
// "Knet-Thop", made for the Zudev clay look: a dull thud that starts 15.6 Hz sharp and falls.

#include <cmath>

namespace sound {

struct ClayVoice {
  static double wave(double local, double phase, double h2, double h3) {
    return 0.76 * std::sin(phase + 0.85 * (1 - std::exp(-115 * local))) +
           0.12 * h2 * std::exp(-75 * local) * std::sin(2 * phase) +
           0.035 * h3 * std::exp(-100 * local) * std::sin(3 * phase);
  }
};

}  // namespace sound
