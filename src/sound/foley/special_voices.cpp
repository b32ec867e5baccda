/*
 * Computes a short interaction tick and a ceramic tap or chime from formulas, without sound files.
 * Each render() gives the same samples every time; each stream() renders on first use and then
 * hands out the kept sample. forget() drops only the tick, which the next stream() renders anew.
 */
#include "sound/foley/special_voices.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/os/rng.hpp"

namespace sound::foley {
namespace {

constexpr double RATE = engine::kPcmSampleRate;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Clamps before narrowing, so 40000 becomes 32767 and does not wrap round.
std::int16_t to_pcm(double value) {
  return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

engine::SharedSample& tick_slot() {
  static engine::SharedSample slot;
  return slot;
}

}  // namespace

std::vector<std::int16_t> InteractionSound::render() {
  engine::Rng random;
  random.seed(NOISE_SEED);
  std::vector<std::int16_t> pcm(SAMPLES);
  double noise = 0.0;
  for (int i = 0; i < SAMPLES; ++i) {
    const double t = i / RATE;
    // A low-pass: the noise moves 36 % of the way to each random value. From 0 towards a steady 1
    // it would go 0.36, then 0.59.
    noise += 0.36 * (random.randf_range(-1.0, 1.0) - noise);
    const double body = 0.20 * std::sin(TWO_PI * 760.0 * t) + 0.65 * noise;
    // Rises over 1.5 ms, decays, and closes between 28 and 36 ms; at 32 ms the last factor is 0.5.
    const double envelope = std::min(t / 0.0015, 1.0) * std::exp(-125.0 * t) *
                            std::clamp((0.036 - t) / 0.008, 0.0, 1.0);
    pcm[static_cast<std::size_t>(i)] = to_pcm(body * envelope * 26000.0);
  }
  return pcm;
}

engine::SharedSample InteractionSound::stream() {
  engine::SharedSample& slot = tick_slot();
  if (!slot) slot = engine::make_pcm16_sample(render());
  return slot;
}

void InteractionSound::forget() { tick_slot().reset(); }

std::vector<std::int16_t> CeramicVoice::render(bool clearing) {
  const int length = clearing ? CHIME_SAMPLES : TAP_SAMPLES;
  const int notes = clearing ? 3 : 1;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    const double t = i / RATE;
    double sum = 0.0;
    double f = clearing ? 890.0 : 680.0;
    // Chime notes start 24 ms apart, each 1.24 times higher: 890, about 1104 and 1368 Hz.
    for (int k = 0; k < notes; ++k, f *= 1.24) {
      const double a = t - k * 0.024;
      // Later notes start later still, so none of them can sound yet.
      if (a < 0.0) break;
      const double body = std::sin(TWO_PI * f * a) * std::exp(-27.0 * a);
      const double rim = std::sin(TWO_PI * 2.38 * f * a) * std::exp(-68.0 * a);
      const double tick = std::sin(TWO_PI * 3370.0 * a) * std::exp(-235.0 * a);
      sum += std::min(1.0, 1400.0 * a) * (0.47 * body + 0.25 * rim + 0.13 * tick);
    }
    // The last 250 samples fade out in a straight line, so the cut at the end does not click.
    sum *= std::min(1.0, static_cast<double>(length - i) / 250.0);
    pcm[static_cast<std::size_t>(i)] = to_pcm(std::clamp(sum, -0.95, 0.95) * 32767.0);
  }
  return pcm;
}

engine::SharedSample CeramicVoice::stream(bool clearing) {
  static engine::SharedSample chime;
  static engine::SharedSample tap;
  engine::SharedSample& slot = clearing ? chime : tap;
  if (!slot) slot = engine::make_pcm16_sample(render(clearing));
  return slot;
}

}  // namespace sound::foley
