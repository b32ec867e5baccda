/*
 * Holds one optional bank per voice and creates tone and envelope entries on first access; the
 * references returned stay valid while the maps grow.
 */
#include "sound/sound_store.hpp"

#include "sound/voice_constants.hpp"

namespace sound {

SoundStore& SoundStore::process_store() {
  static SoundStore store;
  return store;
}

const SoundBank* SoundStore::bank(int voice) const {
  const auto& slot = banks_[static_cast<std::size_t>(clamp_voice(voice))];
  return slot ? &*slot : nullptr;
}

void SoundStore::file_bank(int voice, SoundBank bank) {
  banks_[static_cast<std::size_t>(clamp_voice(voice))] = std::move(bank);
}

CachedSamples& SoundStore::tone(int voice, bool place, int semitone) {
  return tones_[{voice, place, semitone}];
}

CachedSamples& SoundStore::envelope(int voice, int event) {
  CachedSamples& cache = envelopes_[{voice, event}];
  // Sized only while empty, so later calls keep computed values; `ready` still says how many
  // count.
  if (cache.values.empty()) cache.values.assign(ENVELOPE_CACHE_SAMPLES, 0.0f);
  return cache;
}

}  // namespace sound
