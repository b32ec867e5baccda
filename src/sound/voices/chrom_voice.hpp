#pragma once
// "Liquid Metal", made for the Chrome look: the fundamental's phase bent by its own octave,
// the bend dying away, plus a metallic partial at 2.76 f.

#include <cmath>

namespace sound {

struct ChromeVoice {
  static double wave(double local, double phase, double h2, double h3) {
    return 0.66 * std::sin(phase + 0.65 * std::exp(-40 * local) * std::sin(2 * phase)) +
           0.22 * h3 * std::exp(-45 * local) * std::sin(2.76 * phase) +
           0.12 * h2 * std::sin(2 * phase);
  }
};

}  // namespace sound
