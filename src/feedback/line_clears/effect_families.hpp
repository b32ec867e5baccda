#pragma once
// The families of line-clear effects: each look's effect runs on the per-tier tables of one
// base, and its lifetime for a tier (the age at which it hides itself) is the family's.

#include <array>

namespace line_clears {

enum class EffectFamily { Opal, Chrome, Felt, Progression };

// The chrome effect's and the felt effect's lifetimes by tier, index tier - 1; their effects
// run on these.
inline constexpr std::array<double, 8> CHROME_HOLDS = {1.91, 2.31, 2.59, 2.78,
                                                       2.98, 3.17, 3.41, 3.72};
inline constexpr std::array<double, 8> FELT_DURATIONS = {1.93, 2.43, 2.72, 2.84,
                                                         3.02, 3.19, 3.45, 3.70};

// The family's lifetime for `tier` (clamped to 1..8). The Apricot progression's tables start
// at three lines, so fewer read its three-line row; that row's clock runs 1.12 times fast, so
// its figure is on the effect's clock, more than the seconds it really lasts.
double family_lifetime(EffectFamily family, int tier);

}  // namespace line_clears
