#pragma once
// One change the main thread asks of the audio thread. Commands are applied in order at the
// start of a mixed block.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_sample.hpp"
#include "engine/audio/reverb.hpp"

namespace engine {

struct MixerCommand {
  enum class Type : std::uint8_t {
    PlayerCreate,
    PlayerRemove,
    PlayerParams,
    PlayerPlay,
    PlayerStop,
    BusCreate,
    BusParams,
    BusEffect,
    BusReverbSettings,
    TreePaused,
  };

  Type type = Type::PlayerParams;
  int index = 0;  // player slot or bus id
  // Player parameters, also used by PlayerCreate.
  float gain = 1.0f;
  float pitch = 1.0f;
  int polyphony = 1;
  bool runs_while_paused = false;
  int bus = 0;
  // PlayerPlay.
  double from_seconds = 0.0;
  std::uint64_t serial = 0;
  SharedSample sample;
  // Bus parameters; `flag` is the bus mute or the tree pause.
  int send = 0;
  bool flag = false;
  std::shared_ptr<Reverb> effect;
  ReverbSettings reverb;
};

}  // namespace engine
