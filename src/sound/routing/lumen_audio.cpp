/*
 * Provides the Lumen voices and a parallel reverb send: the source player keeps sounding dry while
 * a second player repeats its sample on a wet-only bus. The constructor prepares the bus before
 * the player is assigned to it.
 */
#include "sound/routing/lumen_audio.hpp"

#include <algorithm>
#include <cmath>

#include "sound/foley/recorded_sets.hpp"

namespace sound {

const engine::ReverbSettings LumenAudio::REVERB{.dry = 0.0f,
                                                .wet = 1.0f,
                                                .room_size = 0.43f,
                                                .damping = 0.55f,
                                                .predelay_ms = 19.0f,
                                                .predelay_feedback = 0.14f};

engine::SharedSample LumenAudio::voice(std::string_view event, foley::RecordedStore& store) {
  return foley::LumenVoices::voice(event, store);
}

double LumenAudio::intensity(int combo) {
  // The exponent below 1 makes the early levels rise fastest: combo 25 already gives about 0.24 of
  // the final 0.42.
  const double reach = std::clamp((combo - 1) / 49.0, 0.0, 1.0);
  return 0.42 * std::pow(reach, 0.76);
}

LumenAudio::LumenAudio(engine::Mixer& mixer) : player_(mixer.create_player()) {
  if (mixer.find_bus(BUS) == engine::kNoBus) {
    const engine::BusId bus = mixer.add_bus(std::string(BUS), engine::kMasterBus);
    if (bus != engine::kNoBus) mixer.set_bus_reverb(bus, REVERB);
  }
  player_.set_bus(BUS);
  player_.set_polyphony(POLYPHONY);
}

// Call it after the source has its sample, pitch and volume, which are copied here. An amount of
// 0.42 lowers the send by about 7.5 dB; zero must return before the logarithm.
void LumenAudio::send_reverb(const engine::AudioPlayer& source, double amount) {
  if (!source.sample() || !(amount > 0.0)) return;
  // Setting a sample cuts the player's sounding voices, so repeats of one sample may overlap.
  if (player_.sample() != source.sample()) player_.set_sample(source.sample());
  player_.set_pitch_scale(source.pitch_scale());
  player_.set_volume_db(source.volume_db() + static_cast<float>(20.0 * std::log10(amount)));
  player_.play();
}

}  // namespace sound
