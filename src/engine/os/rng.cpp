/*
 * Produces the PCG32 draws and the seeds they start from. An Rng keeps its position in the
 * sequence as one 64-bit state word: randi() loads it into a temporary engine, steps once and
 * stores it back, and the other draws build on randi(). Fresh seeds come from OS entropy or, once
 * set, from one mutex-guarded generator shared by the process.
 */
#include "engine/os/rng.hpp"

#include <mutex>

#include <pcg_random.hpp>

#include "engine/os/secure_random.hpp"

namespace engine {
namespace {

// pcg32 with one fixed stream, so its whole state is the single 64-bit word we expose.
using Pcg32Base = pcg_engines::oneseq_xsh_rr_64_32;
class Pcg32 : public Pcg32Base {
 public:
  using Pcg32Base::Pcg32Base;
  std::uint64_t raw_state() const { return state_; }
  void set_raw_state(std::uint64_t state) { state_ = state; }
};

// The process's fixed seed stream, when a tool asked for one; randomize() may run on any thread.
std::mutex fixed_seeds_mutex;
std::optional<Rng> fixed_seeds;

}  // namespace

void Rng::fix_randomize_seeds(std::optional<std::uint64_t> seed) {
  const std::lock_guard lock(fixed_seeds_mutex);
  fixed_seeds.reset();
  if (seed) {
    fixed_seeds.emplace();
    fixed_seeds->seed(*seed);
  }
}

Rng::Rng() {
  seed(0);
}

void Rng::seed(std::uint64_t seed) {
  seed_ = seed;
  // The engine's constructor mixes the seed into its first state, so state_ is not the seed itself
  // and both are kept.
  state_ = Pcg32(seed).raw_state();
}

std::uint64_t Rng::fresh_seed() {
  {
    const std::lock_guard lock(fixed_seeds_mutex);
    if (fixed_seeds) {
      // Two statements fix which draw becomes the high half; the operands of one expression have
      // no set order.
      const std::uint64_t high = fixed_seeds->randi();
      return high << 32 | fixed_seeds->randi();
    }
  }
  return secure_random_u64();
}

void Rng::randomize() {
  seed(fresh_seed());
}

std::uint32_t Rng::randi() {
  Pcg32 engine;
  engine.set_raw_state(state_);
  const std::uint32_t output = engine();
  state_ = engine.raw_state();
  return output;
}

double Rng::randf() {
  return real_from_output(randi());
}

double Rng::randf_range(double a, double b) {
  return a + (b - a) * randf();
}

std::int64_t Rng::randi_range(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  // Unsigned subtraction, since hi - lo can overflow a signed 64-bit integer.
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  std::uint64_t offset = 0;
  if (span < (std::uint64_t{1} << 32)) {
    // Lemire's multiply-and-reject on 32-bit outputs.
    const std::uint64_t bound = span + 1;
    std::uint64_t product = std::uint64_t{randi()} * bound;
    if (static_cast<std::uint32_t>(product) < bound) {
      // This is 2^32 mod bound. For lo = -2 and hi = 3 the bound is 6 and low words 0 to 3 are
      // redrawn, which leaves each result equally likely.
      const std::uint64_t threshold = ((std::uint64_t{1} << 32) - bound) % bound;
      while (static_cast<std::uint32_t>(product) < threshold)
        product = std::uint64_t{randi()} * bound;
    }
    offset = product >> 32;
  } else {
    auto draw64 = [this] {
      const std::uint64_t high = randi();
      return (high << 32) | randi();
    };
    // Here span + 1 would wrap to 0 and the modulo below would divide by it.
    if (span == ~std::uint64_t{0}) {
      offset = draw64();
    } else {
      const std::uint64_t bound = span + 1;
      const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
      std::uint64_t x = draw64();
      while (x < threshold) x = draw64();
      offset = x % bound;
    }
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset);
}

}  // namespace engine
