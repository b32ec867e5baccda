#include "loudness_meter.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "fft.hpp"

namespace asset_gen {

double a_weighting_gain(double hz) {
  const double f2 = hz * hz;
  const double num = 12194.0 * 12194.0 * f2 * f2;
  const double den = (f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                     (f2 + 12194.0 * 12194.0);
  // +2.00 dB puts 1 kHz at unity.
  return den > 0.0 ? num / den * std::pow(10.0, 2.0 / 20.0) : 0.0;
}

double a_weighted_loudness_db(std::span<const double> samples, int sample_rate) {
  constexpr int n = kMeterWindow;
  constexpr int hop = 128;
  std::vector<double> window(n);
  double window_power = 0.0;
  for (int i = 0; i < n; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / n);
    window_power += window[i] * window[i];
  }
  std::vector<double> weight(n);
  for (int k = 0; k < n; ++k) {
    const int bin = std::min(k, n - k);
    const double g = a_weighting_gain(static_cast<double>(bin) * sample_rate / n);
    weight[k] = g * g;
  }
  // Windows start half a window before the first sample and end half a window after the last,
  // so a click at either end is measured whole.
  const long count = static_cast<long>(samples.size());
  double loudest = 0.0;
  std::vector<std::complex<double>> frame(n);
  for (long start = -n / 2; start < count - n / 2 + hop; start += hop) {
    for (int i = 0; i < n; ++i) {
      const long at = start + i;
      const double v = at >= 0 && at < count ? samples[static_cast<std::size_t>(at)] : 0.0;
      frame[i] = {v * window[i], 0.0};
    }
    fft_in_place(frame);
    double power = 0.0;
    for (int k = 0; k < n; ++k) power += std::norm(frame[k]) * weight[k];
    // Parseval: the mean square of the windowed, weighted signal, per unit of window power.
    loudest = std::max(loudest, power / (static_cast<double>(n) * window_power));
  }
  return loudest > 0.0 ? 10.0 * std::log10(loudest) : -200.0;
}

}  // namespace asset_gen
