// The toybox set: hollow plastic clicks and snaps, a wooden knock for placing, glockenspiel
// chimes that grow with the clear, and a toy-trumpet fanfare for the whole board. C major.

#include <cmath>

#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

using namespace dsp;

// A plastic tick: a very short noise burst through a bright band.
Buffer tick(Noise& noise, double seconds, double band_hz, double decay) {
  Buffer burst = white_noise(seconds, noise);
  scale(burst, [=](double t) { return hit(t, 0.0002, decay); });
  return filtered(burst, Biquad::Kind::BandPass, [=](double) { return band_hz; }, 1.6);
}

// A hollow plastic shell: inharmonic modes that die within a few tens of milliseconds.
Buffer shell(double hz, double seconds, double decay) {
  return struck(hz, {{1.0, 0.55, decay}, {1.71, 0.35, decay * 1.4}, {2.93, 0.22, decay * 1.9}},
                seconds, 0.0008);
}

// A glockenspiel bar: the free-bar partials 1, 2.76 and 5.40.
Buffer glock(double midi, double seconds, double decay = 7.0) {
  return struck(note_hz(midi), {{1.0, 1.0, decay}, {2.76, 0.28, decay * 2.4}, {5.40, 0.08, decay * 4.5}},
                seconds, 0.0012);
}

// A toy xylophone bar: the tuned-bar partials 1, 3.93 and 9.2, damped faster.
Buffer xylo(double midi, double seconds, double decay = 9.0) {
  return struck(note_hz(midi), {{1.0, 1.0, decay}, {3.93, 0.22, decay * 3.0}, {9.2, 0.05, decay * 6.0}},
                seconds, 0.0015);
}

// A toy trumpet note: a thin pulse through a low-pass, with a little vibrato once it speaks.
Buffer trumpet(double midi, double seconds, double hold) {
  const double hz = note_hz(midi);
  Buffer tone = pulse(
      seconds, [=](double t) { return hz * (1.0 + 0.006 * smoothstep(0.05, 0.2, t) * std::sin(kTwoPi * 5.5 * t)); },
      [](double) { return 0.32; },
      [=](double t) {
        const double release = t < hold ? 1.0 : std::exp(-(t - hold) * 22.0);
        return std::min(t / 0.012, 1.0) * (0.8 + 0.2 * std::exp(-t * 9.0)) * release;
      });
  return filtered(tone, Biquad::Kind::LowPass, [](double) { return 2600.0; }, 0.9);
}

Buffer knopf() {
  Noise noise(101);
  Buffer out = silence(0.075);
  mix_into(out, tick(noise, 0.03, 3200.0, 900.0), 0.0, 0.9);
  mix_into(out, shell(1180.0, 0.075, 95.0), 0.0, 0.6);
  return out;
}

Buffer startknopf() {
  Noise noise(102);
  Buffer out = silence(0.115);
  mix_into(out, tick(noise, 0.03, 2800.0, 700.0), 0.0, 1.0);
  mix_into(out, shell(900.0, 0.1, 70.0), 0.0, 0.5);
  // A rising pip that lands on E6.
  mix_into(out, glide(620.0, note_hz(88), 38.0, 0.105, [](double t) { return hit(t, 0.002, 34.0); }, 0.15),
           0.004, 0.55);
  return out;
}

Buffer aufnehmen() {
  Noise noise(103);
  Buffer out = silence(0.17);
  mix_into(out, tick(noise, 0.025, 3600.0, 1100.0), 0.0, 0.5);
  mix_into(out, glide(430.0, note_hz(79), 45.0, 0.165, [](double t) { return hit(t, 0.004, 26.0); }, 0.22),
           0.002, 0.8);
  return out;
}

Buffer einrasten() {
  Noise noise(104);
  Buffer out = silence(0.2);
  // The snap of the catch, then the wooden knock of the block settling (C5).
  mix_into(out, tick(noise, 0.03, 3400.0, 850.0), 0.0, 0.7);
  mix_into(out,
           struck(note_hz(72), {{1.0, 1.0, 42.0}, {2.32, 0.42, 70.0}, {4.25, 0.22, 115.0}, {6.63, 0.1, 160.0}},
                  0.195, 0.0008),
           0.003, 0.75);
  mix_into(out, glide(210.0, 160.0, 60.0, 0.12, [](double t) { return hit(t, 0.001, 45.0); }), 0.003, 0.35);
  return out;
}

Buffer zurueck() {
  Noise noise(105);
  Buffer out = silence(0.23);
  mix_into(out, glide(1000.0, 500.0, 16.0, 0.2, [](double t) { return hit(t, 0.004, 16.0); }, 0.2), 0.0, 0.8);
  mix_into(out, tick(noise, 0.03, 2600.0, 700.0), 0.165, 0.35);
  return out;
}

Buffer punkte() {
  Noise noise(106);
  Buffer out = silence(0.24);
  mix_into(out, tick(noise, 0.02, 5000.0, 1200.0), 0.0, 0.25);
  mix_into(out, glock(91, 0.24, 20.0), 0.0, 0.8);  // G6
  mix_into(out, glock(96, 0.2, 24.0), 0.035, 0.45);  // C7
  return out;
}

Buffer runde() {
  Buffer out = silence(1.25);
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  const double onsets[] = {0.0, 0.09, 0.18, 0.30};
  for (int i = 0; i < 4; ++i) mix_into(out, glock(notes[i], 1.25 - onsets[i], i == 3 ? 5.5 : 8.0), onsets[i], 0.7);
  mix_into(out, xylo(60, 0.6, 9.0), 0.30, 0.35);  // a low C under the last note
  return out;
}

Buffer spielende() {
  Buffer out = silence(1.7);
  const double notes[] = {79, 76, 74, 72};  // G5 E5 D5 C5: a soft, settling cadence
  const double onsets[] = {0.0, 0.17, 0.34, 0.56};
  for (int i = 0; i < 4; ++i) mix_into(out, xylo(notes[i], 1.7 - onsets[i], i == 3 ? 4.2 : 7.0), onsets[i], 0.7);
  mix_into(out, xylo(60, 1.1, 4.5), 0.56, 0.4);
  return out;
}

Buffer ganzes_brett() {
  Buffer out = silence(1.75);
  // Ta-ta-taaa: two pick-up notes and a held major chord, glockenspiel sparkle on top.
  mix_into(out, trumpet(79, 0.12, 0.07), 0.0, 0.5);
  mix_into(out, trumpet(79, 0.12, 0.07), 0.12, 0.5);
  mix_into(out, trumpet(84, 0.16, 0.1), 0.24, 0.55);
  for (double midi : {79.0, 84.0, 88.0}) mix_into(out, trumpet(midi, 1.36, 0.55), 0.39, 0.3);
  const double sparkle[] = {96, 100, 103, 108};
  for (int i = 0; i < 4; ++i) mix_into(out, glock(sparkle[i], 1.3, 6.5), 0.39 + 0.06 * i, 0.22);
  return out;
}

// Rising chimes whose size grows with the lines: more notes, a longer ring.
Buffer chime(std::initializer_list<double> notes, double step, double seconds, double decay) {
  Buffer out = silence(seconds);
  double at = 0.0;
  for (double midi : notes) {
    mix_into(out, glock(midi, seconds - at, decay), at, 0.6);
    at += step;
  }
  return out;
}

}  // namespace

std::vector<SoundRecipe> toybox_recipes() {
  return {
      {"knopf", SoundRole::Interface, knopf},
      {"startknopf", SoundRole::Interface, startknopf},
      {"aufnehmen", SoundRole::Handling, aufnehmen},
      {"einrasten", SoundRole::Handling, einrasten},
      {"zurueck", SoundRole::Handling, zurueck},
      {"runde", SoundRole::Round, runde},
      {"spielende", SoundRole::Round, spielende},
      {"punkte", SoundRole::Handling, punkte},
      {"ganzes_brett", SoundRole::Round, ganzes_brett},
      {"clear_1", SoundRole::Clear, [] { return chime({91, 96}, 0.07, 0.45, 11.0); }},
      {"clear_2", SoundRole::Clear, [] { return chime({88, 91, 96}, 0.065, 0.6, 9.0); }},
      {"clear_3", SoundRole::Clear, [] { return chime({84, 88, 91, 96, 100}, 0.06, 0.85, 7.5); }},
  };
}

}  // namespace asset_gen
