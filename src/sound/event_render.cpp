/*
 * Renders one event in as many stretches as the caller likes: the constructor fixes notes, gains
 * and buffer size, then render() moves the cursor on and calls sample() for each position. Tones
 * and envelopes sit in caches of the SoundStore, held here by bare pointer, so the store must
 * outlive the renderer and keep those entries in place. The noise state and the generator advance
 * as samples are made, so each position is rendered once and in order; the size of the stretches
 * does not change the result.
 */
#include "sound/event_render.hpp"

#include <algorithm>
#include <cmath>

#include "sound/sound_loudness.hpp"
#include "sound/voice_constants.hpp"
#include "sound/voices/voice_wave.hpp"
#include "sound/voices/wasser_voice.hpp"

namespace sound {
namespace {

// EVENT_FADE_S closes the whole event, NOTE_FADE_S each single note. The ladder's fade is in
// samples because it counts back from the last index of a chunk.
constexpr double EVENT_FADE_S = 0.025;
constexpr double NOTE_FADE_S = 0.020;
constexpr double LADDER_FADE_SAMPLES = 0.007 * MIX_RATE;
constexpr double CLICK_RISE_S = 0.0006;
constexpr double PLUSH_CLICK_RISE_S = 0.006;  // voice 2's softer contact

// Rounds up in whole numbers: a scaled value of 1000 gives 1, 1001 gives 2. The product is 64-bit
// so that a long time does not overflow.
int ceil_samples(int ms) {
  const std::int64_t scaled = static_cast<std::int64_t>(ms) * MIX_RATE;
  return static_cast<int>((scaled + 999) / 1000);
}

}  // namespace

// Voice and event are clamped first because they index the tables below. The flags read voice_ and
// event_, so those two must stay declared before them.
EventRender::EventRender(SoundStore& store, int voice, int event)
    : voice_(clamp_voice(voice)),
      event_(std::clamp(event, 0, EVENT_COUNT - 1)),
      ladder_(event_ == EVENT_LINE_LADDER),
      place_(event_ == EVENT_PLACE),
      water_(voice_ == WaterVoice::ID) {
  const auto v = static_cast<std::size_t>(voice_);
  gain_ = SoundLoudness::EVENT_GAINS[v][static_cast<std::size_t>(event_)];
  int length_ms = LADDER_LENGTH_MS;
  int duration_ms = LADDER_LENGTH_MS * LADDER_NOTE_COUNT;
  double base_decay = LADDER_BASE_DECAY;
  if (ladder_) {
    note_count_ = LADDER_NOTE_COUNT;
    for (int k = 0; k < note_count_; ++k) {
      notes_[static_cast<std::size_t>(k)].onset = k * CHUNK_SAMPLES;
    }
  } else {
    const EventShape& shape = EVENT_SHAPES[static_cast<std::size_t>(event_)];
    // notes_ has LADDER_NOTE_COUNT slots, so no shape may have more notes than the ladder.
    note_count_ = shape.note_count;
    length_ms = shape.length_ms;
    duration_ms = shape.duration_ms;
    base_decay = shape.base_decay;
    // The water voice's placement has a length of its own, which serves as both note length and
    // event length.
    if (place_ && water_) length_ms = duration_ms = WATER_PLACE_MS;
    for (int k = 0; k < note_count_; ++k) {
      notes_[static_cast<std::size_t>(k)].onset =
          onset_sample(shape.onsets_ms[static_cast<std::size_t>(k)]);
    }
  }
  decay_ = base_decay * DECAY_SCALES[v];
  length_s_ = length_ms / 1000.0;
  duration_s_ = duration_ms / 1000.0;
  sounding_samples_ = ceil_samples(length_ms);
  tone_cache_size_ = sounding_samples_ + 1;
  envelope_ = &store.envelope(voice_, event_);
  for (int k = 0; k < note_count_; ++k) {
    Note& note = notes_[static_cast<std::size_t>(k)];
    const int semitones =
        ladder_ ? LADDER_NOTES[static_cast<std::size_t>(k)]
                : EVENT_SHAPES[static_cast<std::size_t>(event_)].semitones[static_cast<std::size_t>(k)];
    // Equal temperament: 12 semitones double the voice's root, -12 halve it.
    note.frequency = ROOTS[v] * std::pow(2.0, semitones / 12.0);
    note.level = note_level(event_);
    note.tone = &store.tone(voice_, place_, semitones);
  }
  pcm_.assign(static_cast<std::size_t>(ladder_ ? CHUNK_SAMPLES * LADDER_NOTE_COUNT
                                               : samples_in_ms(duration_ms)),
              0);
  // The seed depends on voice and event alone, so a repeated event gets the same noise: voice 2,
  // event 3 gives 9901 + 142 + 39 = 10082.
  random_.seed(static_cast<std::uint64_t>(9901 + 71 * voice_ + 13 * event_));
}

// A negative count renders nothing, and one past the end is cut: with 100 samples and the cursor
// at 90, a count of 25 renders and returns 10.
int EventRender::render(int count) {
  const int end = std::min(length(), cursor_ + std::max(count, 0));
  const int from = cursor_;
  for (; cursor_ < end; ++cursor_) pcm_[static_cast<std::size_t>(cursor_)] = sample(cursor_);
  return end - from;
}

// Fills the cache without holes up to j; `ready` is the number of values done. With ready at 10,
// asking for j = 12 computes 10, 11 and 12 and sets ready to 13.
double EventRender::tone_value(Note& note, int j) {
  CachedSamples& cache = *note.tone;
  if (j >= cache.ready) {
    // Grows to the full note length at once, not sample by sample; resizing keeps the values
    // already computed.
    if (static_cast<int>(cache.values.size()) < j + 1) {
      cache.values.resize(static_cast<std::size_t>(std::max(tone_cache_size_, j + 1)), 0.0f);
    }
    for (int at = cache.ready; at <= j; ++at) {
      const double t = static_cast<double>(at) / MIX_RATE;
      cache.values[static_cast<std::size_t>(at)] =
          static_cast<float>(voice_wave(voice_, t, note.frequency, event_));
    }
    cache.ready = j + 1;
  }
  // The first call also returns the stored float, so fresh and cached values are identical.
  return cache.values[static_cast<std::size_t>(j)];
}

// Works like tone_value but never grows the array: the store's envelope must already have room for
// sounding_samples_ values.
double EventRender::envelope_value(int j) {
  CachedSamples& cache = *envelope_;
  if (j >= cache.ready) {
    const double attack = ATTACK_TIMES[static_cast<std::size_t>(voice_)];
    for (int at = cache.ready; at <= j; ++at) {
      const double t = static_cast<double>(at) / MIX_RATE;
      // A ladder note reaches 0 on the last sample of its chunk, other notes at length_s_. With
      // the 20 ms fade, 5 ms before the end the factor is 0.25.
      const double tail = ladder_ ? std::clamp((CHUNK_SAMPLES - 1 - at) / LADDER_FADE_SAMPLES, 0.0, 1.0)
                                  : std::clamp((length_s_ - t) / NOTE_FADE_S, 0.0, 1.0);
      cache.values[static_cast<std::size_t>(at)] =
          static_cast<float>(std::min(t / attack, 1.0) * std::exp(-decay_ * t) * tail);
    }
    cache.ready = j + 1;
  }
  return cache.values[static_cast<std::size_t>(j)];
}

std::int16_t EventRender::sample(int i) {
  const auto v = static_cast<std::size_t>(voice_);
  int first = 0;
  int last = note_count_;
  if (ladder_) {  // ladder notes never overlap: only the note under the cursor sounds
    first = std::min(i / CHUNK_SAMPLES, LADDER_NOTE_COUNT - 1);
    last = first + 1;
  }
  double sum = 0;
  for (int k = first; k < last; ++k) {
    Note& note = notes_[static_cast<std::size_t>(k)];
    const int j = i - note.onset;
    // Skips notes that have not begun or are over, which also keeps j inside the envelope.
    if (j < 0 || j >= sounding_samples_) continue;
    const double local = static_cast<double>(j) / MIX_RATE;
    sum += tone_value(note, j) * envelope_value(j) * note.level;
    if (water_) {
      // One noise state serves all notes, so it moves on once for each note sounding at this
      // sample.
      noise_ = WaterVoice::next_noise(noise_, random_);
      sum += WaterVoice::noise_sample(noise_, local);
    }
    if (place_) {
      // Drawn even where the click level is 0, so every voice's noise stream stays the same.
      const double u = random_.randf_range(-1.0, 1.0);
      const double rise = voice_ == 2 ? PLUSH_CLICK_RISE_S : CLICK_RISE_S;
      sum += u * std::exp(-local * CLICK_DECAYS[v]) * std::min(local / rise, 1.0) *
             CLICK_LEVELS[v];
    }
  }
  double fade = 1.0;
  double gain = gain_;
  if (ladder_) {
    // Each ladder note has its own gain, and its envelope already ends in silence, so the event
    // fade stays at 1.
    gain = SoundLoudness::LADDER_GAINS[v][static_cast<std::size_t>(first)];
  } else {
    const double t = static_cast<double>(i) / MIX_RATE;
    fade = std::clamp((duration_s_ - t) / EVENT_FADE_S, 0.0, 1.0);
  }
  // The note sum is not divided by the notes sounding; the soft limit tames chords instead.
  const double y = 0.86 * sum * fade * gain / (1.0 + 0.30 * std::abs(sum));
  // With gain and fade at 1, a sum of 1 gives y = 0.86 / 1.3 = 0.66 and a sample of 19846. The
  // gains must keep y within about 1.09 either way, or the product leaves the 16-bit range.
  return static_cast<std::int16_t>(std::trunc(30000.0 * y));
}

}  // namespace sound
