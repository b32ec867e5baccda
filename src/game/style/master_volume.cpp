/*
 * Sets the level and mute of the master bus and converts linear gains to decibels.
 */
#include "game/style/master_volume.hpp"

#include <cmath>
#include <limits>

#include "engine/audio/mixer.hpp"

namespace game {

void apply_volume(engine::Mixer& mixer, bool muted) {
  mixer.set_bus_mute(engine::kMasterBus, muted);
  mixer.set_bus_volume(engine::kMasterBus, MASTER_VOLUME_LINEAR);
}

float linear_to_db(float linear) {
  // Negative gains end here too, as the logarithm has no real value for them.
  if (linear <= 0.0f) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(linear);
}

}  // namespace game
