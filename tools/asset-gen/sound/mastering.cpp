#include "mastering.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>

#include "sound/loudness_meter.hpp"

namespace asset_gen {
namespace {

using dsp::Buffer;

// Raised-cosine fades of `in` and `out` samples; the first and last sample become exactly 0.
void fade_edges(std::span<double> s, std::size_t in, std::size_t out) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < in && i < n; ++i) s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / in);
  for (std::size_t i = 0; i < out && i < n; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / out);
}

// Removes the mean with a sin² bump that is zero at both ends: the edges stay on zero and the
// correction is a single, sub-audible swell.
void remove_dc(std::span<double> s) {
  const std::size_t n = s.size();
  if (n < 3) return;
  double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(n);
  double bump_mean = 0.0;
  std::vector<double> bump(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = std::sin(std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
    bump[i] = v * v;
    bump_mean += bump[i];
  }
  bump_mean /= static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) s[i] -= mean * bump[i] / bump_mean;
}

void high_pass(Buffer& sound) {
  dsp::Biquad filter(dsp::Biquad::Kind::HighPass, 28.0, 0.707);
  for (double& v : sound) v = filter.process(v);
}

std::vector<std::int16_t> to_pcm(const Buffer& sound, double gain) {
  std::vector<std::int16_t> pcm(sound.size());
  for (std::size_t i = 0; i < sound.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(sound[i] * gain, -1.0, 1.0) * 32767.0));
  }
  return pcm;
}

double loudness_of(std::span<const double> sound) {
  const std::vector<float> values(sound.begin(), sound.end());
  return sound::a_weighted_loudness_db(values, dsp::kRate);
}

double gain_to(const Buffer& sound, double target_db, const std::string& name) {
  const double loudness = loudness_of(sound);
  if (loudness < -150.0) throw MasteringError(name + ": renders as silence");
  return std::pow(10.0, (target_db - loudness) / 20.0);
}

}  // namespace

std::vector<std::int16_t> master_one_shot(Buffer sound, double target_db, const std::string& name) {
  const auto edge = static_cast<std::size_t>(dsp::samples_for(kEdgeFadeSeconds));
  if (sound.size() < 4 * edge) throw MasteringError(name + ": too short for its fades");
  high_pass(sound);
  fade_edges(sound, edge, edge);
  remove_dc(sound);
  return to_pcm(sound, gain_to(sound, target_db, name));
}

std::vector<std::int16_t> master_ladder(Buffer sound, int chunk, double target_db, const std::string& name) {
  const auto size = static_cast<std::size_t>(chunk);
  if (sound.empty() || sound.size() % size != 0) throw MasteringError(name + ": not whole chunks");
  const auto in = static_cast<std::size_t>(dsp::samples_for(kEdgeFadeSeconds));
  const auto out = static_cast<std::size_t>(dsp::samples_for(0.007));
  // Level each note to the first one, so the A-weighting's lift of the high notes does not
  // make the top of the ladder shout.
  double reference = 0.0;
  for (std::size_t start = 0; start < sound.size(); start += size) {
    std::span<double> note(sound.data() + start, size);
    fade_edges(note, in, out);
    remove_dc(note);
    const double loudness = loudness_of(note);
    if (start == 0) reference = loudness;
    const double g = std::pow(10.0, (reference - loudness) / 20.0);
    for (double& v : note) v *= g;
  }
  return to_pcm(sound, gain_to(sound, target_db, name));
}

}  // namespace asset_gen
