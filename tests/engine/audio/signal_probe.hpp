/*
 * Builds 16-bit test samples from a function of the frame index, renders a mixer into a
 * left-channel vector and measures stretches of it. The measuring functions take half-open frame
 * ranges and trim them to the vector, so an oversized range is allowed and an empty one yields 0.
 */
#pragma once
// Offline rendering and simple measurements for the mixer tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/audio_sample.hpp"
#include "engine/audio/mixer.hpp"

namespace engine::test {

// Output rate that the conversions between seconds and frames assume; samples are built at
// kPcmSampleRate instead.
constexpr int kRate = 48000;

inline int frames_of(double seconds) {
  // Rounds, because a product that lands just under a whole number would lose a frame if
  // truncated.
  return static_cast<int>(std::lround(seconds * kRate));
}

// Left channel of `frames` rendered frames.
inline std::vector<float> render_left(Mixer& mixer, int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  mixer.mix(stereo.data(), frames);
  std::vector<float> left(frames);
  for (int f = 0; f < frames; ++f) left[f] = stereo[2 * f];
  return left;
}

inline float peak(const std::vector<float>& s, int from, int to) {
  float p = 0.0f;
  for (int i = std::max(from, 0); i < std::min<int>(to, s.size()); ++i)
    p = std::max(p, std::abs(s[i]));
  return p;
}

inline double rms(const std::vector<float>& s, int from, int to) {
  double sum = 0.0;
  int n = 0;
  for (int i = std::max(from, 0); i < std::min<int>(to, s.size()); ++i, ++n) sum += s[i] * s[i];
  return n > 0 ? std::sqrt(sum / n) : 0.0;
}

inline int zero_crossings(const std::vector<float>& s, int from, int to) {
  int count = 0;
  // Starts at 1 at the earliest, since each value is compared with the one before it. Zero counts
  // as positive, so 0.1, 0, -0.1 is one crossing.
  for (int i = std::max(from, 1); i < std::min<int>(to, s.size()); ++i) {
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++count;
  }
  return count;
}

// Index one past the last frame louder than `threshold`, 0 when all is quiet.
inline int audible_end(const std::vector<float>& s, float threshold = 1e-3f) {
  for (int i = static_cast<int>(s.size()); i > 0; --i) {
    if (std::abs(s[i - 1]) > threshold) return i;
  }
  return 0;
}

// Calls value_at once per frame in rising order, so it may draw from a generator. It must return
// double to match the clamp bounds; 0.5 is stored as 16384, and values beyond 1 are held at full
// scale.
inline SharedSample pcm_sample(int frames, auto value_at) {
  std::vector<std::int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(value_at(i), -1.0, 1.0) * 32767.0));
  }
  return make_pcm16_sample(pcm);
}

inline SharedSample sine_sample(double hz, double seconds, double amplitude) {
  return pcm_sample(static_cast<int>(seconds * kPcmSampleRate), [=](int i) {
    return amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kPcmSampleRate);
  });
}

inline SharedSample constant_sample(double level, double seconds) {
  return pcm_sample(static_cast<int>(seconds * kPcmSampleRate), [=](int) { return level; });
}

}  // namespace engine::test
