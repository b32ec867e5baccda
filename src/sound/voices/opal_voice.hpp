#pragma once
// "Opalglas", made for the Opal look: a glass tone with two inharmonic partials and a chip
// that enters 22 ms after the onset. A placement keeps the fracture and thins the fundamental.

#include <algorithm>
#include <cmath>

#include "sound/sound_events.hpp"
#include "sound/voices/partial_limit.hpp"

namespace sound {

struct OpalVoice {
  static double wave(double local, double frequency, double phase, double h2, double h3,
                     int event_index) {
    const double a = std::clamp((3000 - 2.73 * frequency) / 600, 0.0, 1.0);
    const double b = std::clamp((3200 - 4.17 * frequency) / 600, 0.0, 1.0);
    const double c = std::max(0.0, local - 0.022);
    const double fracture =
        0.46 * a * std::exp(-34 * local) * std::sin(2.73 * phase + 0.55 * std::exp(-160 * local)) +
        0.27 * b * std::exp(-65 * local) * std::sin(4.17 * phase) +
        0.20 * h3 * std::exp(-90 * c) * std::min(2200 * c, 1.0) *
            std::sin(TWO_PI * 3.31 * frequency * c);
    const double k = event_index == EVENT_PLACE ? 0.25 : 0.56;
    return k * std::sin(phase) + fracture + 0.09 * h2 * std::sin(2 * phase);
  }
};

}  // namespace sound
