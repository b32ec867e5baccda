/*
 * Plays samples offline through one mixer and player that are reused between calls, and compares
 * loudness readings of the captured output to get a trim.
 */
#include "trim_measure.hpp"

#include "sound/loudness_meter.hpp"
#include "sound/phrase_cache.hpp"

namespace sound_trims {

TrimMeter::TrimMeter() : mixer_(MEASURE_RATE), player_(mixer_.create_player()) {}

std::vector<float> TrimMeter::render(const engine::SharedSample& sample, double pitch) {
  constexpr int block = engine::Mixer::kBlockFrames;
  std::vector<float> stereo(2 * block);
  std::vector<float> out;
  player_.set_sample(sample);
  player_.set_pitch_scale(static_cast<float>(pitch));
  player_.play();
  // One block past the end keeps the resampler's last values.
  bool tail = true;
  while (player_.is_playing() || tail) {
    // The pass that first finds the player stopped still mixes, so a sample that ends in block 3
    // yields 4 blocks.
    if (!player_.is_playing()) tail = false;
    mixer_.mix(stereo.data(), block);
    for (int i = 0; i < block; ++i) out.push_back(stereo[2 * static_cast<std::size_t>(i)]);
  }
  player_.stop();
  mixer_.mix(stereo.data(), 0);
  return out;
}

double TrimMeter::loudness_db(const engine::SharedSample& sample, double pitch) {
  return sound::a_weighted_loudness_db(render(sample, pitch), MEASURE_RATE);
}

// Readings of -20 dB at 1.0 and -18 dB at `pitch` give -2: negative means turn down.
double TrimMeter::trim_db(const engine::SharedSample& ladder, double pitch, int notes) {
  const engine::SharedSample phrase = sound::cut_phrase(*ladder, notes);
  return loudness_db(phrase, 1.0) - loudness_db(phrase, pitch);
}

}  // namespace sound_trims
