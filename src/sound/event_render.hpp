#pragma once
// Renders one event of one voice sample by sample into 16-bit PCM: the notes' cached tones
// times their cached envelopes, the placement click, the water hiss, the event fade, the gain
// and a soft limit on chords. Every value is exact and repeatable: integer sample positions,
// a generator reseeded per event, PCM truncated toward zero.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/os/rng.hpp"
#include "sound/sound_bank.hpp"
#include "sound/sound_store.hpp"

namespace sound {

class EventRender {
 public:
  EventRender(SoundStore& store, int voice, int event);

  int voice() const { return voice_; }
  int event() const { return event_; }
  int length() const { return static_cast<int>(pcm_.size()); }
  int cursor() const { return cursor_; }
  bool done() const { return cursor_ >= length(); }

  // Renders up to `count` further samples; returns how many it rendered.
  int render(int count);
  std::span<const std::int16_t> rendered() const {
    return std::span<const std::int16_t>(pcm_).first(static_cast<std::size_t>(cursor_));
  }

 private:
  struct Note {
    double frequency = 0;
    int onset = 0;           // in samples
    double level = 0;
    CachedSamples* tone = nullptr;
  };

  std::int16_t sample(int i);
  double tone_value(Note& note, int j);
  double envelope_value(int j);

  int voice_;
  int event_;
  bool ladder_;
  bool place_;
  bool water_;
  int note_count_ = 0;
  std::array<Note, LADDER_NOTE_COUNT> notes_{};
  int sounding_samples_ = 0;  // j at which a note falls silent: ceil(L * rate)
  int tone_cache_size_ = 0;   // a tone array grows to ceil(L * rate) + 1 values
  double length_s_ = 0;       // L
  double duration_s_ = 0;     // D
  double decay_ = 0;          // base decay times the voice's decay scale
  double gain_ = 1;
  CachedSamples* envelope_ = nullptr;
  engine::Rng random_;
  double noise_ = 0;
  int cursor_ = 0;
  std::vector<std::int16_t> pcm_;
};

}  // namespace sound
