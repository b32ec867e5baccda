/*
 * Holds the plan in constant arrays and hands out views into them, so a caller owns nothing and
 * the view stays valid throughout the run.
 */
#include "feedback/line_clears/glitch/signal_cues.hpp"

#include <algorithm>
#include <array>

namespace line_clears::signal_cues {
namespace {

constexpr Cue kTier1[] = {{0.035f, 0.13f, 0.43f, 0}};
constexpr Cue kTier2[] = {{0.10f, 0.25f, 0.57f, 1}};
constexpr Cue kTier3[] = {{0.12f, 0.32f, 0.63f, 2}};
constexpr Cue kTier4[] = {{0.09f, 0.44f, 0.72f, 3}};
constexpr Cue kTier5[] = {{0.26f, 0.33f, 0.83f, 4}};
constexpr Cue kTier6[] = {{0.22f, 0.44f, 0.90f, 5}};
constexpr Cue kTier7[] = {{0.30f, 0.43f, 1.00f, 6}};
// The first cue ends at 0.56, before the second starts at 0.60; if they overlapped, cue_drive
// would pick the first.
constexpr Cue kTier8[] = {{0.15f, 0.41f, 1.00f, 5}, {0.60f, 0.34f, 0.92f, 7}};
constexpr std::array<std::span<const Cue>, 8> kPlan = {kTier1, kTier2, kTier3, kTier4,
                                                       kTier5, kTier6, kTier7, kTier8};

}  // namespace

std::span<const Cue> CUES(int tier) {
  return kPlan[std::size_t(std::clamp(tier, 1, 8) - 1)];
}

}  // namespace line_clears::signal_cues
