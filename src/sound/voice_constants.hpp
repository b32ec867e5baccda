#pragma once
// Per-voice constants of the synthesiser: the root of every event, how fast notes decay, how
// soft their attack is, and the noise click that gives a placement its contact.

#include <algorithm>
#include <array>

#include "sound/sound_events.hpp"

namespace sound {

inline constexpr std::array<double, VOICE_COUNT> ROOTS{
    261.626, 523.251, 391.995, 261.626, 195.998, 293.665,
    195.998, 349.228, 220.0,   293.665, 261.626, 220.0};
inline constexpr std::array<double, VOICE_COUNT> DECAY_SCALES{
    1.12, 0.64, 0.72, 0.90, 1.50, 0.78, 0.95, 0.88, 0.88, 0.96, 1.25, 1.38};
inline constexpr std::array<double, VOICE_COUNT> ATTACK_TIMES{
    0.0008, 0.0012, 0.005, 0.0018, 0.0008, 0.0007, 0.0015, 0.0025, 0.0015, 0.0025, 0.002, 0.0028};
inline constexpr std::array<double, VOICE_COUNT> CLICK_DECAYS{
    380, 800, 90, 180, 480, 950, 650, 500, 900, 180, 300, 220};
inline constexpr std::array<double, VOICE_COUNT> CLICK_LEVELS{
    0.055, 0.008, 0.025, 0.040, 0.12, 0.045, 0.008, 0.004, 0, 0, 0.005, 0.018};

constexpr int clamp_voice(int index) { return std::clamp(index, 0, VOICE_COUNT - 1); }

}  // namespace sound
