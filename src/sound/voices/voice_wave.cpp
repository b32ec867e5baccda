/*
 * Turns a voice number, a time and a frequency into one waveform value. The plain phase and the
 * fade factors of partials 2 to 5 are worked out once, then each voice is handed just the ones it
 * takes. voice_wave itself keeps nothing between calls.
 */
#include "sound/voices/voice_wave.hpp"

#include "sound/voices/apricot_voice.hpp"
#include "sound/voices/chrom_voice.hpp"
#include "sound/voices/glitch_voice.hpp"
#include "sound/voices/graphit_voice.hpp"
#include "sound/voices/holo_voice.hpp"
#include "sound/voices/neon_voice.hpp"
#include "sound/voices/opal_voice.hpp"
#include "sound/voices/partial_limit.hpp"
#include "sound/voices/pluesch_voice.hpp"
#include "sound/voices/porzellan_voice.hpp"
#include "sound/voices/relief_voice.hpp"
#include "sound/voices/wasser_voice.hpp"
#include "sound/voices/zudev_voice.hpp"

namespace sound {

double voice_wave(int voice, double local, double frequency, int event_index) {
  const double phase = TWO_PI * frequency * local;
  // At 1000 Hz h2 clamps to 1, h3 is (3400 - 3000) / 500 = 0.8, and h4 and h5 clamp to 0.
  const double h2 = partial_limit(2, frequency);
  const double h3 = partial_limit(3, frequency);
  const double h4 = partial_limit(4, frequency);
  const double h5 = partial_limit(5, frequency);
  switch (voice) {
    case 0: return GraphiteVoice::wave(phase, h3, h5);
    case 1: return PorcelainVoice::wave(local, phase, h2, h3, h4);
    case 2: return PlushVoice::wave(local, phase, h2, event_index);
    case 3: return NeonVoice::wave(local, phase, h2, h3, h4);
    case 5: return OpalVoice::wave(local, frequency, phase, h2, h3, event_index);
    case 6: return ChromeVoice::wave(local, phase, h2, h3);
    case 7: return HoloVoice::wave(local, phase, h2, h4);
    case 8: return GlitchVoice::wave(local, frequency, h3, h5);
    // Water takes the frequency instead of the phase, because its gliding pitch needs a phase of
    // its own.
    case WaterVoice::ID: return WaterVoice::wave(local, frequency, h2);
    case 10: return ReliefVoice::wave(local, phase, h2, h3);
    case 11: return ClayVoice::wave(local, phase, h2, h3);
    // Number 4 has no case above and ends here too.
    default: return ApricotVoice::wave(local, phase, h3, h4);
  }
}

}  // namespace sound
