/*
 * Converts signed 16-bit mono PCM to a float sample, mapping -32768 to exactly -1 and 32767 to
 * just under 1, with the rate raised to at least 1.
 */
#include "engine/audio/audio_sample.hpp"

#include <algorithm>

namespace engine {

SharedSample make_pcm16_sample(std::span<const std::int16_t> pcm, std::optional<int> voice,
                               int sample_rate) {
  auto sample = std::make_shared<AudioSample>();
  sample->sample_rate = std::max(sample_rate, 1);
  sample->channels = 1;
  sample->voice = voice;
  sample->data.resize(pcm.size());
  std::transform(pcm.begin(), pcm.end(), sample->data.begin(),
                 [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
  return sample;
}

}  // namespace engine
