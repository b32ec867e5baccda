#pragma once
// The random draws of the combo effects. Each effect owns one, seeded once (from entropy in
// play, fixed in tests and screenshots), so a seeded run repeats exactly.

#include <cstdint>
#include <random>

namespace feedback::energy {

class EnergyRandom {
 public:
  explicit EnergyRandom(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [from, to).
  float uniform(float from, float to) {
    return from + (to - from) * std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
  }
  bool chance(float p) { return uniform(0.0f, 1.0f) < p; }
  // Uniform in 0 .. count - 1.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace feedback::energy
