#pragma once
// A tiny xorshift32 generator for procedural detail (meshes, particles) that must come out the
// same on every run from a fixed seed. Cheaper than `Rng`, and not for anything a player's
// outcome depends on. The state must not be 0.

#include <cstdint>

namespace engine {

struct Dice {
  std::uint32_t state = 1;

  // Uniform in [0, 1) with 24 bits.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

}  // namespace engine
