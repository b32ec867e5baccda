#pragma once
// In-place radix-2 FFT for the offline sound tools (loudness meter, spectrogram sheet).

#include <complex>
#include <span>

namespace asset_gen {

// `values.size()` must be a power of two.
void fft_in_place(std::span<std::complex<double>> values);

}  // namespace asset_gen
