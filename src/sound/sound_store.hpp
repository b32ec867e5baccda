#pragma once
// What the synthesiser keeps for the whole process, shared by every builder: finished banks,
// the tone and envelope caches, and the phrase cache. Nothing here is evicted except phrases.
// A test may make a store of its own to start from nothing.

#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "sound/phrase_cache.hpp"
#include "sound/sound_bank.hpp"
#include "sound/sound_events.hpp"

namespace sound {

// Envelope values per voice and event: enough for the longest note, 0.25 s.
inline constexpr int ENVELOPE_CACHE_SAMPLES = 5600;

class SoundStore {
 public:
  static SoundStore& process_store();

  const SoundBank* bank(int voice) const;
  void file_bank(int voice, SoundBank bank);

  // One tone per voice, placement flag and semitone, shared by every event that plays it.
  CachedSamples& tone(int voice, bool place, int semitone);
  // ENVELOPE_CACHE_SAMPLES values per voice and event index.
  CachedSamples& envelope(int voice, int event);

  PhraseCache& phrases() { return phrases_; }

 private:
  std::array<std::optional<SoundBank>, VOICE_COUNT> banks_{};
  std::map<std::tuple<int, bool, int>, CachedSamples> tones_;
  std::map<std::tuple<int, int>, CachedSamples> envelopes_;
  PhraseCache phrases_;
};

}  // namespace sound
