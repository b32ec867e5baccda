#pragma once
// Measures how much louder a ladder phrase sounds at a raised playback pitch than at its own:
// the phrase is played through the game's mixer offline, once at the pitch and once at 1.0,
// and both are read on the A-weighted meter. The trim is the difference that evens them out.

#include <vector>

#include "engine/audio/audio_sample.hpp"
#include "engine/audio/mixer.hpp"

namespace sound_trims {

inline constexpr int MEASURE_RATE = 48000;

class TrimMeter {
 public:
  TrimMeter();

  // The mixer's output (left channel) of `sample` played at `pitch`, to its end.
  std::vector<float> render(const engine::SharedSample& sample, double pitch);
  // The meter reading of `sample` played at `pitch`.
  double loudness_db(const engine::SharedSample& sample, double pitch);
  // Trim in dB for the first `notes` notes of `ladder`, played back to back at `pitch`.
  double trim_db(const engine::SharedSample& ladder, double pitch, int notes);

 private:
  engine::Mixer mixer_;
  engine::AudioPlayer player_;
};

}  // namespace sound_trims
