/*
 * Checks that the random generator is reproducible, matches PCG32 step by step, and keeps its
 * ranges. Most tests compare whole sequences made from the same seed or state, because one wrong
 * step shifts everything after it. The seed stream behind randomize() is shared by all generators,
 * so the test that fixes it also switches it off again.
 */
#include "engine/os/rng.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Mixes the three kinds of draw, so equal lists also mean that each kind advances the state alike.
std::vector<double> draws(Rng& rng, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(rng.randf());
    out.push_back(static_cast<double>(rng.randi_range(-3, 9)));
    out.push_back(rng.randf_range(2.0, 4.0));
  }
  return out;
}

TEST(Rng, StateRoundTripReproducesTheSequence) {
  Rng rng;
  rng.seed(12345);
  // Moves away from the freshly seeded state, so the saved state is one from mid-sequence.
  draws(rng, 7);
  const std::uint64_t state = rng.get_state();
  const auto first = draws(rng, 50);
  Rng other;
  other.set_state(state);
  // This generator was never seeded; the state alone must determine what follows.
  EXPECT_EQ(draws(other, 50), first);
  rng.set_state(state);
  EXPECT_EQ(draws(rng, 50), first);
}

TEST(Rng, SeedIsReadableAndRepeats) {
  Rng a;
  Rng b;
  a.seed(99);
  b.seed(99);
  EXPECT_EQ(a.get_seed(), 99u);
  EXPECT_EQ(draws(a, 20), draws(b, 20));
  b.seed(100);
  EXPECT_NE(draws(a, 20), draws(b, 20));
  a.randomize();
  b.randomize();
  EXPECT_NE(a.get_seed(), b.get_seed());
}

// The published PCG32 step (64-bit LCG, XSH-RR output of the old state), written out by hand.
std::uint32_t reference_pcg32(std::uint64_t& state) {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask matters when rotation is 0: 32 - 0 would be an undefined shift by the full width,
  // while 32 & 31 gives 0 and the value comes out unchanged.
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

TEST(Rng, SequenceMatchesTheReferenceAlgorithm) {
  Rng rng;
  rng.seed(42);
  // Read once before the first draw; from here the reference advances on its own, and the final
  // comparison shows both ended alike.
  std::uint64_t state = rng.get_state();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.randi(), reference_pcg32(state)) << i;
  EXPECT_EQ(rng.get_state(), state);
}

TEST(Rng, ADrawOfZeroGivesTheLowEnd) {
  // State 0 yields the output 0 next.
  Rng rng;
  rng.set_state(0);
  EXPECT_EQ(rng.randf(), 0.0);
  // One draw moves state 0 on to the increment, so it is set back before each check.
  rng.set_state(0);
  EXPECT_EQ(rng.randf_range(-2.5, 7.0), -2.5);
  rng.set_state(0);
  EXPECT_EQ(rng.randi_range(4, 11), 4);  // a power-of-two span never rejects 0
  EXPECT_EQ(Rng::real_from_output(0), 0.0);
  // Even the largest 32-bit output must stay below 1.0.
  EXPECT_LT(Rng::real_from_output(0xFFFFFFFFu), 1.0);
}

TEST(Rng, IntegerRangesAreInclusiveAndCovered) {
  Rng rng;
  rng.seed(7);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t v = rng.randi_range(10, 6);  // ends in either order
    ASSERT_GE(v, 6);
    ASSERT_LE(v, 10);
    ++seen[static_cast<std::size_t>(v - 6)];
  }
  // 2000 draws over 5 values average 400 each, so 300 leaves room for chance. With the fixed seed,
  // the counts repeat on every run.
  for (const int count : seen) EXPECT_GT(count, 300);
  EXPECT_EQ(rng.randi_range(5, 5), 5);
  const std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < 100; ++i) {
    // These ends span 2^63 values, far more than one 32-bit output can cover.
    const std::int64_t wide = rng.randi_range(lo / 2, hi / 2);
    EXPECT_GE(wide, lo / 2);
    EXPECT_LE(wide, hi / 2);
    // The full range has 2^64 values, a count that does not fit in 64 bits. Any result is valid,
    // so the call only has to return.
    rng.randi_range(lo, hi);
  }
}

TEST(Rng, RealsStayInTheHalfOpenRange) {
  Rng rng;
  rng.seed(3);
  for (int i = 0; i < 10'000; ++i) {
    const double v = rng.randf();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

// A fixed seed stream makes a run's randomize() calls and fresh seeds (for generators of other
// kinds) repeat, each still apart from the next; without it two generators never share a seed.
TEST(Rng, FixedRandomizeSeedsRepeatARun) {
  const auto run = [] {
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < 3; ++i) {
      Rng rng;
      rng.randomize();
      seeds.push_back(rng.get_seed());
      seeds.push_back(Rng::fresh_seed());
    }
    return seeds;
  };
  Rng::fix_randomize_seeds(7);
  const auto first = run();
  // Fixing the same number again restarts the stream from its beginning.
  Rng::fix_randomize_seeds(7);
  EXPECT_EQ(run(), first);
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);
  Rng::fix_randomize_seeds(8);
  EXPECT_NE(run(), first);
  // nullopt ends the fixed stream, so this run and later tests get varying seeds again.
  Rng::fix_randomize_seeds(std::nullopt);
  EXPECT_NE(run(), first);
}

}  // namespace
}  // namespace engine
