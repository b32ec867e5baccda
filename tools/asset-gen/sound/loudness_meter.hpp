#pragma once
// Stand-in loudness meter of the sound generator: A-weighted RMS over the loudest 93 ms
// window (2048 samples at 22 050 Hz), in dB relative to digital full scale (a full-scale 1 kHz
// sine reads -3.01 dB). Short one-shots are judged by their attack, the part a player hears as
// "how loud", not by the silence of their tails.
//
// STAND-IN: the sound synthesis core's trim-tool meter replaces this one once that work lands;
// every set target is then re-measured on it.

#include <span>

namespace asset_gen {

inline constexpr int kMeterWindow = 2048;

// IEC 61672 A-weighting gain (linear, 1.0 at 1 kHz) of a frequency in Hz.
double a_weighting_gain(double hz);

// Loudness of mono samples in -1..1 at `sample_rate`; -200 for silence.
double a_weighted_loudness_db(std::span<const double> samples, int sample_rate);

}  // namespace asset_gen
