#pragma once
// An immutable block of PCM audio. Samples reach the audio thread only as
// std::shared_ptr<const AudioSample>, so the main thread may drop or replace its copy at any
// time while a voice still plays the old one.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct AudioSample {
  int sample_rate = 22050;
  int channels = 1;          // 1 (mono) or 2 (interleaved stereo)
  std::vector<float> data;   // interleaved, nominally within -1..1
  std::optional<int> voice;  // the synthesised voice number the sample belongs to, if any

  std::size_t frame_count() const { return channels > 0 ? data.size() / channels : 0; }
  double duration_seconds() const {
    return sample_rate > 0 ? static_cast<double>(frame_count()) / sample_rate : 0.0;
  }
};

using SharedSample = std::shared_ptr<const AudioSample>;

// Signed 16-bit mono PCM made in code; the game's own sounds are rendered at 22 050 Hz.
constexpr int kPcmSampleRate = 22050;
SharedSample make_pcm16_sample(std::span<const std::int16_t> pcm,
                               std::optional<int> voice = std::nullopt,
                               int sample_rate = kPcmSampleRate);

}  // namespace engine
