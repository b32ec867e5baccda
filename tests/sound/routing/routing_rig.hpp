#pragma once
// A sound routing on a mixer that the test renders itself (no device, no game node): the facts
// of play are set by hand, the voice builder runs on a clock that never ends a slice early, and
// the banks come from a store shared by the tests of one process so each voice is built once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/decibels.hpp"
#include "engine/audio/mixer.hpp"
#include "sound/foley/recorded_store.hpp"
#include "sound/routing/sound_routing.hpp"
#include "sound_testing.hpp"

namespace sound_testing {

struct HandFacts final : sound::SoundFacts {
  std::int64_t now = 0;
  bool mute = false;
  int look = 0;
  bool toybox = false;
  int combo = 0;
  bool in_play = true;
  bool over = false;
  int moves = 0;
  bool held = false;
  int pencil_stroke = 1;  // what the pencil view's last clear used

  std::int64_t now_ms() const override { return now; }
  bool muted() const override { return mute; }
  int look_id() const override { return look; }
  bool toybox_look() const override { return toybox; }
  int combo_level() const override { return combo; }
  bool round_in_play() const override { return in_play; }
  bool round_over() const override { return over; }
  int placements() const override { return moves; }
  bool piece_held() const override { return held; }
  int pencil_clear_style() const override { return pencil_stroke; }
};

// Banks built once per test process; a test that needs a voice still being built makes its own.
inline sound::SoundStore& built_store() {
  static sound::SoundStore store;
  return store;
}

inline void build_voices(sound::SoundStore& store, std::initializer_list<int> voices) {
  for (int voice : voices) {
    if (store.bank(voice) == nullptr) build_bank(store, voice);
  }
}

struct Rig {
  // The mixer runs at the sound's own rate, so a sample at pitch 1 renders frame for frame.
  explicit Rig(int look = 0, sound::SoundStore& store = built_store(),
               sound::foley::RecordedStore* recorded = nullptr)
      : facts(with_look(look)),
        mixer(engine::kPcmSampleRate),
        builder(clock, store),
        recorded_store(recorded ? *recorded : sound::foley::RecordedStore::process_store()),
        routing(std::make_unique<sound::SoundRouting>(
            mixer, facts, builder, sound::SoundRouting::Stores{store, recorded_store}, 5)) {
    routing->create_feedback_players();
    routing->drop_queued_round_sound();
  }

  static HandFacts with_look(int look) {
    HandFacts f;
    f.look = look;
    return f;
  }

  // Renders `ms` milliseconds; returns the left channel.
  std::vector<float> render(int ms) {
    const int frames = engine::kPcmSampleRate * ms / 1000;
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    mixer.mix(stereo.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[2u * i];
    facts.now += ms;
    return left;
  }

  void build_now() { run_to_idle(builder); }

  HandFacts facts;
  engine::Mixer mixer;
  StepClock clock;
  sound::SoundBankBuilder builder;
  sound::foley::RecordedStore& recorded_store;
  std::unique_ptr<sound::SoundRouting> routing;
};

inline float peak(const std::vector<float>& data, std::size_t from = 0,
                  std::size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (std::size_t i = from; i < std::min(to, data.size()); ++i) p = std::max(p, std::fabs(data[i]));
  return p;
}

inline float peak(const engine::SharedSample& sample) { return sample ? peak(sample->data) : 0.0f; }

// The index one past the last sample above the threshold: how long a sound lasted.
inline std::size_t sounding_length(const std::vector<float>& data, float threshold = 1e-4f) {
  for (std::size_t i = data.size(); i > 0; --i) {
    if (std::fabs(data[i - 1]) > threshold) return i;
  }
  return 0;
}

inline double db(double linear) { return 20.0 * std::log10(linear); }

}  // namespace sound_testing
