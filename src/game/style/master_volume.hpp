#pragma once
// Master volume and mute of the audio mixer.

namespace engine {
class Mixer;
}

namespace game {

inline constexpr float MASTER_VOLUME_LINEAR = 0.8f;  // -1.938 dB

// Mutes or unmutes the master bus and sets it to MASTER_VOLUME_LINEAR.
void apply_volume(engine::Mixer& mixer, bool muted);
// Decibels of a linear gain (-infinity for 0).
float linear_to_db(float linear);

}  // namespace game
