#pragma once
// "Arcade", made for the Graphit toybox look: a soft square of odd partials.

#include <cmath>

namespace sound {

struct GraphiteVoice {
  static double wave(double phase, double h3, double h5) {
    return 0.68 * std::sin(phase) + 0.23 * h3 * std::sin(3 * phase) +
           0.12 * h5 * std::sin(5 * phase);
  }
};

}  // namespace sound
