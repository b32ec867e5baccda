#pragma once
// Picks the voice by number and hands it the arguments it declares.

namespace sound {

// The waveform value of voice `voice` for a note at `frequency` Hz, `local` seconds after its
// onset, in event `event_index`. A number without a voice of its own gets the apricot voice.
double voice_wave(int voice, double local, double frequency, int event_index);

}  // namespace sound
