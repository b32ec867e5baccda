#pragma once
// The seven sound events of a voice and the fixed shape of each: notes, onsets, note length,
// decay and duration. Times are kept in whole milliseconds so every sample count and onset is
// exact integer arithmetic, whatever the float rounding of the decimal seconds would be.

#include <array>
#include <cstdint>
#include <string_view>

namespace sound {

inline constexpr int MIX_RATE = 22050;
inline constexpr int VOICE_COUNT = 12;
inline constexpr int EVENT_COUNT = 7;

inline constexpr int EVENT_START = 0;
inline constexpr int EVENT_PLACE = 1;
inline constexpr int EVENT_CLEAR = 2;
inline constexpr int EVENT_COMBO = 3;
inline constexpr int EVENT_ALL_CLEAR = 4;
inline constexpr int EVENT_GAME_OVER = 5;
inline constexpr int EVENT_LINE_LADDER = 6;

inline constexpr std::array<std::string_view, EVENT_COUNT> EVENTS{
    "start", "place", "clear", "combo", "all_clear", "game_over", "line_ladder"};

// The order events are rendered in: the placement first, since it is heard first.
inline constexpr std::array<int, EVENT_COUNT> BUILD_ORDER{1, 0, 6, 2, 3, 4, 5};

// One ladder note: 80 ms; ladder notes follow each other without overlap.
inline constexpr int CHUNK_SAMPLES = 1764;
inline constexpr int LADDER_NOTE_COUNT = 18;
inline constexpr std::array<int, LADDER_NOTE_COUNT> LADDER_NOTES{0,  4,  7,  9,  11, 12, 14, 16, 17,
                                                                 19, 21, 23, 24, 26, 28, 29, 31, 33};

// The event index of a name, or -1.
constexpr int event_index(std::string_view name) {
  for (int e = 0; e < EVENT_COUNT; ++e) {
    if (EVENTS[static_cast<std::size_t>(e)] == name) return e;
  }
  return -1;
}

// A chord or arpeggio event (every event but the ladder).
struct EventShape {
  std::array<int, 7> semitones{};
  std::array<int, 7> onsets_ms{};
  int note_count = 0;
  int length_ms = 0;    // L: how long each note sounds
  double base_decay = 0;  // 1/s, times the voice's decay scale
  int duration_ms = 0;  // D: the whole event
};

inline constexpr std::array<EventShape, 6> EVENT_SHAPES{{
    {{0, 7, 12, 16}, {0, 65, 130, 210}, 4, 190, 19, 460},
    {{0}, {0}, 1, 95, 29, 95},
    {{0, 4, 7}, {0, 82, 164}, 3, 160, 21, 380},
    {{0, 4, 7, 12}, {0, 74, 148, 230}, 4, 180, 18, 460},
    {{0, 4, 7, 12, 16, 19, 24}, {0, 38, 76, 114, 152, 190, 228}, 7, 130, 24, 390},
    {{12, 7, 4, 0}, {0, 110, 230, 350}, 4, 250, 13, 640},
}};

inline constexpr int LADDER_LENGTH_MS = 80;
inline constexpr double LADDER_BASE_DECAY = 15;
// The water voice's placement is a longer bubble.
inline constexpr int WATER_PLACE_MS = 150;

inline constexpr double note_level(int event) { return event == EVENT_ALL_CLEAR ? 0.84 : 0.94; }

// Whole samples in `ms` milliseconds, rounded down.
constexpr int samples_in_ms(int ms) {
  return static_cast<int>(static_cast<std::int64_t>(ms) * MIX_RATE / 1000);
}
// The sample nearest to `ms` milliseconds, halves away from zero.
constexpr int onset_sample(int ms) {
  const std::int64_t scaled = static_cast<std::int64_t>(ms) * MIX_RATE;
  const std::int64_t whole = scaled / 1000;
  const std::int64_t rest = scaled % 1000;
  if (rest >= 500) return static_cast<int>(whole + 1);
  if (rest <= -500) return static_cast<int>(whole - 1);
  return static_cast<int>(whole);
}

}  // namespace sound
