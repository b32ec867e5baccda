#pragma once
// A small deterministic pseudo-random generator: PCG32 (one stream, 64-bit state, 32-bit output).
// Every draw below consumes whole 32-bit outputs in a fixed way, so a seed or a saved state gives
// the same sequence on every platform and compiler (no std::uniform_*_distribution).
//
// Reals: randf() is in [0, 1): one 32-bit output u gives u / 2^32 exactly, so a draw of 0 gives
// exactly 0.0 and the largest value is 1 - 2^-32.

#include <cstdint>
#include <optional>

namespace engine {

class Rng {
 public:
  Rng();  // seeded with 0; call seed() or randomize()

  // Restarts the sequence from `seed`; get_seed() reads it back.
  void seed(std::uint64_t seed);
  // Seeds from fresh OS entropy, or from the process's fixed seed stream once one is set.
  void randomize();
  // From now on every randomize() in the process takes its seed from one stream started at
  // `seed` instead of OS entropy, so a scripted run (the tool's screenshots) draws the same
  // shards, bubbles and sparks every time. For tools and tests; set it before building nodes.
  // No seed goes back to OS entropy.
  static void fix_randomize_seeds(std::optional<std::uint64_t> seed);
  // The seed randomize() would take: for a generator of another kind that must follow the same
  // fixed stream in a scripted run.
  static std::uint64_t fresh_seed();
  std::uint64_t get_seed() const { return seed_; }

  // The whole generator state: set_state(get_state()) continues the very same sequence.
  std::uint64_t get_state() const { return state_; }
  void set_state(std::uint64_t state) { state_ = state; }

  // The next raw 32-bit output.
  std::uint32_t randi();
  // Uniform in [0, 1), one output per draw.
  double randf();
  // a + (b - a) * randf(): in [a, b) for a < b (rounding may reach b for huge ranges).
  double randf_range(double a, double b);
  // Uniform integer in [lo, hi], both ends included; the ends may come in either order. Unbiased
  // (rejection); ranges wider than 2^32 use two outputs per attempt.
  std::int64_t randi_range(std::int64_t lo, std::int64_t hi);

  // The fixed conversion from one output to a real in [0, 1).
  static double real_from_output(std::uint32_t output) { return output * 0x1p-32; }

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
};

}  // namespace engine
