#pragma once
// The loudness meter our sound tables are measured with: the signal is A-weighted (the
// standard curve, 0 dB at 1 kHz) and the loudest 50 ms window counts, so a short attack weighs
// as much as it is heard. Levels are dB relative to a full-scale square: a full-scale 1 kHz sine
// reads -3.01 dB. Silence reads -inf.

#include <cstdint>
#include <span>
#include <vector>

namespace sound {

inline constexpr double LOUDNESS_WINDOW_S = 0.050;

// Samples in -1..1 (or 16-bit PCM, read as value / 32768) at `rate` Hz, mono.
double a_weighted_loudness_db(std::span<const float> samples, int rate);
double a_weighted_loudness_db(std::span<const std::int16_t> pcm, int rate);

// The A-weighted signal itself, for measures of one's own.
std::vector<double> a_weighted(std::span<const float> samples, int rate);

}  // namespace sound
