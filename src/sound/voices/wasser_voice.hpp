#pragma once
// "Wasserblubbern", made for the Wasser look: a bubble whose pitch glides up into the note, a
// second smaller bubble 37 ms later, and a short hiss of low-passed noise on every note.

#include <algorithm>
#include <cmath>

#include "engine/os/rng.hpp"
#include "sound/voices/partial_limit.hpp"

namespace sound {

struct WaterVoice {
  static constexpr int ID = 9;

  static double wave(double local, double frequency, double h2) {
    const double rho = local - 0.011 * (1 - std::exp(-64 * local));
    const double beta = TWO_PI * frequency * rho;
    const double sigma = std::max(0.0, local - 0.037);
    const double second = TWO_PI * 1.67 * frequency * (sigma - 0.004 * (1 - std::exp(-130 * sigma)));
    return 0.90 * std::sin(beta) + 0.055 * h2 * std::exp(-65 * local) * std::sin(2 * beta) +
           0.18 * h2 * std::exp(-88 * sigma) * std::min(2200 * sigma, 1.0) * std::sin(second);
  }

  // One step of a one-pole low-pass of white noise; its magnitude never exceeds 1.
  static double next_noise(double previous, engine::Rng& random) {
    return 0.86 * previous + 0.14 * random.randf_range(-1.0, 1.0);
  }

  // The hiss a note adds: rises over 0.83 ms, dies at 130 per second.
  static double noise_sample(double noise, double local) {
    return 0.08 * noise * std::exp(-130 * local) * std::min(1200 * local, 1.0);
  }
};

}  // namespace sound
