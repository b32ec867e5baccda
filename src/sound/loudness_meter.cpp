/*
 * Measures loudness in two stages: a_weighted filters the signal through six first-order sections
 * and scales it to unit gain at 1 kHz, then loudest_window_db slides a window over the squares and
 * turns the highest mean into dB. The 16-bit overload only rescales to float and joins the same
 * path. Filter state lives inside one call, so calls share nothing.
 */
#include "sound/loudness_meter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace sound {
namespace {

// One first-order section of the bilinear-transformed analog curve.
struct Section {
  // x1 and y1 carry the previous input and output, so a section serves one signal, in sample
  // order, from zeros. response() reads the coefficients alone and leaves that state untouched.
  double b0 = 0, b1 = 0, a1 = 0;
  double x1 = 0, y1 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 - a1 * y1;
    x1 = x;
    y1 = y;
    return y;
  }
  std::complex<double> response(std::complex<double> z_inv) const {
    return (b0 + b1 * z_inv) / (1.0 + a1 * z_inv);
  }
};

// The A-weighting poles: s^4 / ((s + w1)^2 (s + w2)(s + w3)(s + w4)^2).
std::array<Section, 6> a_weighting_sections(int rate) {
  constexpr double tau = 2 * std::numbers::pi;
  const double w1 = tau * 20.598997, w2 = tau * 107.65265, w3 = tau * 737.86223,
               w4 = tau * 12194.217;
  // Bilinear substitution s = k(1 - z^-1) / (1 + z^-1). The four high-pass sections supply s^4;
  // constant gain factors may be dropped because a_weighted normalises afterwards.
  const double k = 2.0 * rate;
  auto high_pass = [k](double w) { return Section{k / (k + w), -k / (k + w), (w - k) / (k + w)}; };
  auto low_pass = [k](double w) { return Section{w / (k + w), w / (k + w), (w - k) / (k + w)}; };
  return {high_pass(w1), high_pass(w1), high_pass(w2), high_pass(w3), low_pass(w4), low_pass(w4)};
}

double loudest_window_db(const std::vector<double>& weighted, int rate) {
  if (weighted.empty() || rate <= 0) return -std::numeric_limits<double>::infinity();
  // Truncated: 22 050 Hz gives 1102 samples.
  const auto window = static_cast<std::size_t>(LOUDNESS_WINDOW_S * rate);
  double energy = 0;  // running sum over the window ending at i
  double loudest = 0;
  for (std::size_t i = 0; i < weighted.size(); ++i) {
    energy += weighted[i] * weighted[i];
    if (i >= window) energy -= weighted[i - window] * weighted[i - window];
    loudest = std::max(loudest, energy);
  }
  // The divisor is the full window even for shorter clips: a constant 25 ms signal reads about 3
  // dB below a 50 ms one.
  loudest /= static_cast<double>(std::max<std::size_t>(window, 1));
  return loudest > 0 ? 10.0 * std::log10(loudest) : -std::numeric_limits<double>::infinity();
}

}  // namespace

std::vector<double> a_weighted(std::span<const float> samples, int rate) {
  std::vector<double> out(samples.size());
  if (rate <= 0) return out;
  auto sections = a_weighting_sections(rate);
  const std::complex<double> z_inv =
      std::exp(std::complex<double>(0, -2 * std::numbers::pi * 1000.0 / rate));
  std::complex<double> at_1k = 1.0;
  for (const Section& section : sections) at_1k *= section.response(z_inv);
  // Taken from the digital response at this rate, so 1 kHz reads 0 dB despite the transform's
  // frequency warping.
  const double norm = 1.0 / std::abs(at_1k);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double value = samples[i];
    for (Section& section : sections) value = section.run(value);
    out[i] = value * norm;
  }
  return out;
}

double a_weighted_loudness_db(std::span<const float> samples, int rate) {
  return loudest_window_db(a_weighted(samples, rate), rate);
}

double a_weighted_loudness_db(std::span<const std::int16_t> pcm, int rate) {
  std::vector<float> samples(pcm.size());
  std::transform(pcm.begin(), pcm.end(), samples.begin(),
                 [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
  return a_weighted_loudness_db(samples, rate);
}

}  // namespace sound
