#pragma once
// "Marimba", made for the Apricot look: a wooden bar, its overtones gone within a few
// milliseconds. Also the voice of every number without one of its own.

#include <cmath>

namespace sound {

struct ApricotVoice {
  static double wave(double local, double phase, double h3, double h4) {
    return 0.72 * std::sin(phase) + 0.30 * h3 * std::exp(-62 * local) * std::sin(3 * phase) +
           0.15 * h4 * std::exp(-95 * local) * std::sin(4 * phase);
  }
};

}  // namespace sound
