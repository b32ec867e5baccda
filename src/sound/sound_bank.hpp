#pragma once
// The seven events of one voice, by event index. A finished bank holds all seven; the bank in
// progress holds those finished so far and, while the ladder renders, its newest prefix.

#include <array>
#include <string_view>

#include "engine/audio/audio_sample.hpp"
#include "sound/sound_events.hpp"

namespace sound {

struct SoundBank {
  std::array<engine::SharedSample, EVENT_COUNT> events{};

  // The sample of an event name; empty for a name that is not an event or not built yet.
  engine::SharedSample get(std::string_view event) const {
    const int index = event_index(event);
    return index < 0 ? nullptr : events[static_cast<std::size_t>(index)];
  }
  bool has(std::string_view event) const { return get(event) != nullptr; }
};

// Computed values filled lazily from the front: `ready` leading values are valid.
struct CachedSamples {
  std::vector<float> values;
  int ready = 0;
};

}  // namespace sound
