// The Lumen set: soft bubble pops, sines that glide quickly down onto their note, with airy
// tails of breath and room. C major pentatonic around C5; the ladder climbs the clear sound's
// scale, one pop per note.

#include <cmath>
#include <vector>

#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

using namespace dsp;

// One pop: starts a fifth sharp and drops onto the note within a few milliseconds.
Buffer pop(double midi, double seconds, double decay = 34.0) {
  return glide(note_hz(midi) * 1.5, note_hz(midi), 160.0, seconds, [=](double t) { return hit(t, 0.0015, decay); },
               0.06);
}

// Breath: a faint high hiss that swells with the pops and lingers after them.
Buffer breath(Noise& noise, double seconds, double decay) {
  Buffer air = filtered(white_noise(seconds, noise), Biquad::Kind::BandPass, [](double) { return 5200.0; }, 0.6);
  scale(air, [=](double t) { return hit(t, 0.02, decay); });
  return air;
}

// Pops at the given notes and onsets, with breath, through a soft room.
Buffer bubbles(int seed, const std::vector<double>& notes, const std::vector<double>& onsets, double dry_seconds,
               double room, double tail, double decay = 34.0) {
  Noise noise(static_cast<std::uint64_t>(seed));
  Buffer dry = silence(dry_seconds);
  for (std::size_t i = 0; i < notes.size(); ++i) mix_into(dry, pop(notes[i], dry_seconds - onsets[i], decay), onsets[i], 0.8);
  mix_into(dry, breath(noise, dry_seconds, 6.0), 0.0, 0.05);
  Buffer out = with_reverb(dry, room, 0.45, 0.32, tail);
  fade_tail(out, tail * 0.8);
  return out;
}

Buffer ladder() {
  // One pop per chunk; each chunk is rendered alone so every note stands on its own.
  Buffer out;
  for (int k = 0; k < kLadderNoteCount; ++k) {
    Buffer note = pop(72.0 + kLadderSemitones[k], static_cast<double>(kLadderChunkSamples) / kRate, 32.0);
    out.insert(out.end(), note.begin(), note.end());
  }
  return out;
}

}  // namespace

std::vector<SoundRecipe> lumen_recipes() {
  return {
      {"pop_start", SoundRole::Round, [] { return bubbles(501, {72, 76, 79, 84}, {0.0, 0.1, 0.2, 0.32}, 0.6, 0.55, 0.5); }},
      {"pop_place", SoundRole::Handling, [] { return bubbles(502, {76}, {0.0}, 0.14, 0.1, 0.09, 40.0); }},
      {"pop_clear", SoundRole::Clear, [] { return bubbles(503, {76, 79, 84}, {0.0, 0.07, 0.14}, 0.4, 0.45, 0.4); }},
      {"pop_combo", SoundRole::Clear,
       [] { return bubbles(504, {72, 76, 79, 84, 88}, {0.0, 0.055, 0.11, 0.165, 0.22}, 0.45, 0.5, 0.4); }},
      {"pop_all_clear", SoundRole::Round,
       [] {
         // A cascade two octaves up the pentatonic scale, then a soft chord of three pops.
         std::vector<double> notes = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 84, 88, 91};
         std::vector<double> onsets;
         for (int i = 0; i < 10; ++i) onsets.push_back(0.05 * i);
         for (int i = 0; i < 3; ++i) onsets.push_back(0.58);
         return bubbles(505, notes, onsets, 0.95, 0.8, 0.75, 18.0);
       }},
      {"pop_game_over", SoundRole::Round,
       [] { return bubbles(506, {79, 76, 74, 72, 60}, {0.0, 0.18, 0.36, 0.54, 0.76}, 0.95, 0.6, 0.5, 16.0); }},
      {"pop_line_ladder", SoundRole::Ladder, ladder},
  };
}

}  // namespace asset_gen
