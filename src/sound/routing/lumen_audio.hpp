#pragma once
// The Lumen look's sound: its seven recorded voices, and the reverb send, a player on a bus of
// its own whose reverb adds a wet copy of what another player has just started. The bus is made
// once on the mixer and kept; a second player finds it. Main thread only.

#include <string_view>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/mixer.hpp"
#include "sound/foley/recorded_store.hpp"

namespace sound {

class LumenAudio {
 public:
  static constexpr std::string_view BUS = "LumenReverb";
  // The phrase cache number of the recorded ladder: one above the highest voice.
  static constexpr int PHRASE_CACHE_ID = 12;
  static constexpr int POLYPHONY = 3;
  static const engine::ReverbSettings REVERB;

  // The recorded sample of a bank event, none for other names.
  static engine::SharedSample voice(
      std::string_view event, foley::RecordedStore& store = foley::RecordedStore::process_store());
  // The send amount of a combo level: 0 up to level 1, rising to 0.42 at level 50.
  static double intensity(int combo);

  explicit LumenAudio(engine::Mixer& mixer);

  // Plays the source's sample at its pitch and its volume plus 20 log10(amount) dB, wet only.
  void send_reverb(const engine::AudioPlayer& source, double amount);
  void stop() { player_.stop(); }
  const engine::AudioPlayer& player() const { return player_; }

 private:
  engine::AudioPlayer player_;
};

}  // namespace sound
