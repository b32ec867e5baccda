#pragma once
// "Kristall", made for the Porzellan look: a glassy strike whose upper partials ring off fast.

#include <cmath>

namespace sound {

struct PorcelainVoice {
  static double wave(double local, double phase, double h2, double h3, double h4) {
    return 0.52 * std::sin(phase) + 0.31 * h2 * std::exp(-6 * local) * std::sin(2 * phase) +
           0.19 * h3 * std::exp(-16 * local) * std::sin(3 * phase) +
           0.12 * h4 * std::exp(-27 * local) * std::sin(4 * phase);
  }
};

}  // namespace sound
