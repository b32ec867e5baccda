/*
 * Computes an unscaled forward transform by putting the values in bit-reversed order, then merging
 * blocks of length 2, 4 and so on up to n.
 */
#include "fft.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace asset_gen {

void fft_in_place(std::span<std::complex<double>> values) {
  const std::size_t n = values.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    // Adds one to j with its bits mirrored: for n 8 it runs 4, 2, 6, 1, 5, 3, 7.
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i is below j keeps a pair from being swapped back.
    if (i < j) std::swap(values[i], values[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> a = values[start + k];
        const std::complex<double> b = values[start + k + len / 2] * w;
        values[start + k] = a + b;
        values[start + k + len / 2] = a - b;
        w *= step;
      }
    }
  }
}

}  // namespace asset_gen
