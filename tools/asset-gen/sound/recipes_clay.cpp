// The clay set: rubber snaps and squelches, low resonant plucks whose pitch drops as the
// rubber relaxes, through a resonant low-pass that closes with the decay. F major pentatonic.

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

using namespace dsp;

// One rubber pluck: starts `drop` semitones sharp and falls to `midi` at `rate` per second.
Buffer pluck(double midi, double drop, double rate, double decay, double seconds, double brightness = 1.0) {
  const double hz = note_hz(midi);
  Buffer tone = glide(hz * std::pow(2.0, drop / 12.0), hz, rate, seconds,
                      [=](double t) { return hit(t, 0.0015, decay); }, 0.45, 0.2);
  // The body's resonance closes as the pluck dies, which is what makes it sound like rubber.
  return filtered(
      tone, Biquad::Kind::LowPass, [=](double t) { return hz * 2.0 + 2200.0 * brightness * std::exp(-t * 18.0); }, 2.2);
}

// The wet part: low-passed noise whose band wobbles, as air squeezed out of a seam.
Buffer squelch(Noise& noise, double seconds, double decay, double centre_hz) {
  Buffer raw = white_noise(seconds, noise);
  scale(raw, [=](double t) { return hit(t, 0.003, decay); });
  return filtered(raw, Biquad::Kind::BandPass,
                  [=](double t) { return centre_hz * (1.0 + 0.45 * std::sin(kTwoPi * 23.0 * t) * std::exp(-t * 8.0)); },
                  2.5);
}

// A snap: the release of a stretched band, a short bright burst.
Buffer snap(Noise& noise, double band_hz) {
  Buffer burst = white_noise(0.03, noise);
  scale(burst, [](double t) { return hit(t, 0.0003, 260.0); });
  return filtered(burst, Biquad::Kind::BandPass, [=](double) { return band_hz; }, 1.5);
}

Buffer menue_anklicken() {
  Noise noise(401);
  Buffer out = silence(0.085);
  mix_into(out, pluck(67, 5.0, 80.0, 48.0, 0.085, 0.7), 0.0, 1.0);  // G4
  mix_into(out, snap(noise, 2400.0), 0.0, 0.35);
  fade_tail(out, 0.03);
  return out;
}

Buffer startknopf_antippen() {
  Noise noise(402);
  Buffer out = silence(0.115);
  mix_into(out, pluck(60, 7.0, 60.0, 34.0, 0.115), 0.0, 1.0);  // C4
  mix_into(out, snap(noise, 1900.0), 0.0, 0.6);
  fade_tail(out, 0.035);
  return out;
}

Buffer block_aufnehmen() {
  Noise noise(403);
  Buffer out = silence(0.19);
  mix_into(out, pluck(62, 4.0, 45.0, 22.0, 0.19), 0.0, 1.0);  // D4
  mix_into(out, squelch(noise, 0.12, 40.0, 1500.0), 0.0, 0.25);
  return out;
}

Buffer block_platzieren() {
  Noise noise(404);
  Buffer out = silence(0.23);
  mix_into(out, pluck(53, 6.0, 38.0, 19.0, 0.23), 0.0, 1.0);  // F3: the thop of a soft block
  mix_into(out, squelch(noise, 0.2, 26.0, 900.0), 0.008, 0.5);
  return out;
}

// Even rubber snaps up the scale: the clay look's "parallel" rhythm.
Buffer snaps(int seed, const std::vector<double>& notes, double step, double seconds) {
  Noise noise(static_cast<std::uint64_t>(seed));
  Buffer out = silence(seconds);
  double at = 0.0;
  for (double midi : notes) {
    mix_into(out, pluck(midi, 5.0, 45.0, 16.0, seconds - at), at, 0.8);
    mix_into(out, snap(noise, 2000.0), at, 0.3);
    at += step;
  }
  return out;
}

// A band stretched and let go along an arc: one long tone that bends down, up and down again
// under a swelling squelch.
Buffer stretch(int seed, int arcs, double arc_seconds, double low_midi, double tail) {
  Noise noise(static_cast<std::uint64_t>(seed));
  const double seconds = arcs * arc_seconds + tail;
  const double hz = note_hz(low_midi);
  auto arc_level = [=](double t) {
    if (t >= arcs * arc_seconds) return 0.0;
    return std::pow(std::sin(3.141592653589793 * std::fmod(t, arc_seconds) / arc_seconds), 1.3);
  };
  double phase = 0.0;
  Buffer tone = render(seconds, [&](double t) {
    const double u = std::fmod(t, arc_seconds) / arc_seconds;
    const double f = hz * std::pow(2.0, (4.0 * std::sin(3.141592653589793 * u)) / 12.0);  // up a third and back
    phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
    return arc_level(t) * (std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase));
  });
  Buffer out = filtered(tone, Biquad::Kind::LowPass, [=](double t) { return hz * 2.0 + 1600.0 * arc_level(t); }, 2.2);
  Buffer wet = white_noise(seconds, noise);
  scale(wet, arc_level);
  mix_into(out,
           filtered(wet, Biquad::Kind::BandPass, [=](double t) { return 700.0 + 500.0 * std::sin(kTwoPi * 17.0 * t); }, 3.0),
           0.0, 0.45);
  // The let-go at the end of the last arc.
  mix_into(out, pluck(low_midi + 12.0, 5.0, 50.0, 14.0, tail + 0.05), arcs * arc_seconds - 0.05, 0.7);
  fade_tail(out, tail);
  return out;
}

Buffer rundenstart() {
  // Three bouncing boings up the scale.
  Noise noise(405);
  Buffer out = silence(0.8);
  const double notes[] = {60, 65, 69};  // C4 F4 A4
  for (int i = 0; i < 3; ++i) {
    mix_into(out, pluck(notes[i], 9.0, 28.0, i == 2 ? 7.5 : 14.0, 0.8 - 0.13 * i), 0.13 * i, 0.85);
    mix_into(out, snap(noise, 1800.0), 0.13 * i, 0.25);
  }
  fade_tail(out, 0.15);
  return out;
}

Buffer spielende() {
  // Air let out: falling plucks, then a long, sagging squelch.
  Noise noise(406);
  Buffer out = silence(1.4);
  const double notes[] = {57, 53, 50};  // A3 F3 D3
  for (int i = 0; i < 3; ++i) mix_into(out, pluck(notes[i], 4.0, 30.0, 12.0, 0.5), 0.16 * i, 0.8);
  Buffer sag = glide(note_hz(53), note_hz(41), 3.2, 0.9, [](double t) { return hit(t, 0.03, 3.8); }, 0.45, 0.2);
  mix_into(out, filtered(sag, Biquad::Kind::LowPass, [](double t) { return 900.0 - 500.0 * t; }, 2.0), 0.48, 0.9);
  mix_into(out, squelch(noise, 0.9, 4.5, 600.0), 0.48, 0.35);
  fade_tail(out, 0.3);
  return out;
}

}  // namespace

std::vector<SoundRecipe> clay_recipes() {
  return {
      {"block_aufnehmen", SoundRole::Handling, block_aufnehmen},
      {"block_platzieren", SoundRole::Handling, block_platzieren},
      {"linie_radieren_02_parallel", SoundRole::Clear, [] { return snaps(410, {53, 57, 60, 65}, 0.12, 0.66); }},
      {"linie_radieren_03_bogen", SoundRole::Clear, [] { return stretch(411, 2, 0.3, 53, 0.12); }},
      {"brett_radieren_02_parallel", SoundRole::Round,
       [] { return snaps(412, {53, 55, 57, 60, 62, 65, 67, 69}, 0.12, 1.35); }},
      {"brett_radieren_03_bogen", SoundRole::Round, [] { return stretch(413, 3, 0.36, 50, 0.25); }},
      {"rundenstart", SoundRole::Round, rundenstart},
      {"spielende", SoundRole::Round, spielende},
      {"menue_anklicken", SoundRole::Interface, menue_anklicken},
      {"startknopf_antippen", SoundRole::Interface, startknopf_antippen},
  };
}

}  // namespace asset_gen
