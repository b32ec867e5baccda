#pragma once
// The two sounds made in code at run time rather than by the bank: the interface tick and the
// glazed ceramic look's tap and chime. Each is synthesised on its first request and kept;
// 16-bit mono PCM at 22 050 Hz. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_sample.hpp"

namespace sound::foley {

// The interface tick: 36 ms of smoothed noise over a faint 760 Hz tone.
struct InteractionSound {
  static constexpr std::uint64_t NOISE_SEED = 8781;
  static constexpr int SAMPLES = 793;  // the whole part of 22 050 x 0.036

  static std::vector<std::int16_t> render();
  static engine::SharedSample stream();
  // Empties the cache (the game node leaving the scene); the next stream() renders anew.
  static void forget();
};

// The glazed ceramic look's placement tap (one note) and clear chime (three rising notes).
struct CeramicVoice {
  static constexpr int CHIME_SAMPLES = 6615;  // 0.30 s
  static constexpr int TAP_SAMPLES = 3087;    // 0.14 s

  static std::vector<std::int16_t> render(bool clearing);
  static engine::SharedSample stream(bool clearing);
};

}  // namespace sound::foley
