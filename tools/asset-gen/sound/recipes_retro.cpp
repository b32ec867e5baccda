// The Retro set: square and pulse waves with short pitch sweeps, 8-bit style. Pitches move in
// steps of a 60 Hz frame, as on the handhelds the look recalls; levels move smoothly so
// nothing clicks.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

using namespace dsp;

constexpr double kFrame = 1.0 / 60.0;

double frame_of(double t) {
  return std::floor(t / kFrame) * kFrame;
}

struct Step {
  double midi;
  double seconds;
};

// A melody of steps on one pulse channel, its pitch held per step.
Buffer melody(const std::vector<Step>& steps, double duty, double seconds, double decay) {
  std::vector<double> starts;
  double at = 0.0;
  for (const Step& s : steps) starts.push_back(at), at += s.seconds;
  auto index_at = [=](double t) {
    std::size_t i = 0;
    while (i + 1 < starts.size() && t >= starts[i + 1]) ++i;
    return i;
  };
  return pulse(
      seconds, [=](double t) { return note_hz(steps[index_at(t)].midi); }, [=](double) { return duty; },
      [=](double t) {
        // A new step starts from where the last one had decayed to, so steps never click.
        const std::size_t i = index_at(t);
        const double local = t - starts[i];
        const double from = i == 0 ? 0.0 : std::exp(-decay * steps[i - 1].seconds);
        const double attack = std::min(local / 0.003, 1.0);
        return (from + (1.0 - from) * attack) * std::exp(-decay * local);
      });
}

// A triangle bass voice (the handheld's wave channel), soft under the pulses.
Buffer triangle(double midi, double seconds, double decay) {
  const double hz = note_hz(midi);
  return render(seconds, [=](double t) {
    const double phase = std::fmod(t * hz, 1.0);
    return (4.0 * std::abs(phase - 0.5) - 1.0) * hit(t, 0.004, decay);
  });
}

Buffer menu() {
  Buffer out = melody({{91, 0.028}, {96, 0.05}}, 0.5, 0.075, 38.0);
  fade_tail(out, 0.04);
  return out;
}

Buffer pickup() {
  // Up an octave and a fifth in frame steps.
  Buffer out = pulse(
      0.13, [](double t) { return 330.0 * std::pow(2.0, frame_of(t) / 0.11 * 1.58); }, [](double) { return 0.25; },
      [](double t) { return hit(t, 0.002, 16.0); });
  fade_tail(out, 0.04);
  return out;
}

Buffer place() {
  Noise noise(201);
  Buffer out = pulse(
      0.14, [](double t) { return 200.0 + 560.0 * std::exp(-frame_of(t) * 40.0); }, [](double) { return 0.125; },
      [](double t) { return hit(t, 0.001, 30.0); });
  // The thump of the noise channel: sample-and-hold noise at 3 kHz, low-passed.
  double held = 0.0;
  Buffer thud = render(0.14, [&](double t) {
    if (std::fmod(t * 3000.0, 1.0) < 3000.0 / kRate) held = noise.uniform();
    return held * hit(t, 0.001, 55.0);
  });
  mix_into(out, filtered(thud, Biquad::Kind::LowPass, [](double) { return 1800.0; }, 0.8), 0.0, 0.8);
  return out;
}

Buffer put_back() {
  Buffer out = pulse(
      0.2, [](double t) { return 880.0 * std::pow(2.0, -frame_of(t) / 0.18 * 2.0); }, [](double) { return 0.5; },
      [](double t) { return hit(t, 0.002, 12.0); });
  fade_tail(out, 0.05);
  return out;
}

Buffer start() {
  Buffer out = melody({{72, 0.085}, {76, 0.085}, {79, 0.085}, {84, 0.5}}, 0.25, 0.8, 6.0);
  fade_tail(out, 0.2);
  mix_into(out, triangle(48, 0.28, 6.0), 0.0, 0.5);
  mix_into(out, triangle(55, 0.53, 6.0), 0.255, 0.5);
  return out;
}

// A fast upward arpeggio from `base`, one note per frame pair, `rounds` octaves long, landing
// on the octave above.
Buffer arpeggio(double base, int rounds, double seconds) {
  std::vector<Step> steps;
  for (int r = 0; r < rounds; ++r)
    for (double n : {0.0, 4.0, 7.0}) steps.push_back({base + 12.0 * r + n, 2 * kFrame});
  steps.push_back({base + 12.0 * rounds, seconds});
  return melody(steps, 0.25, seconds, 14.0);
}

Buffer clear() {
  return arpeggio(84, 1, 0.4);  // C6 up to C7
}

Buffer clear_multi() {
  // Two octaves from C5 to the same C7, and an echo, as the handhelds faked one.
  Buffer out = arpeggio(72, 2, 0.62);
  mix_into(out, arpeggio(72, 2, 0.48), 0.12, 0.35);
  return out;
}

Buffer all_clear() {
  Buffer out = silence(1.6);
  mix_into(out, melody({{72, 0.07}, {76, 0.07}, {79, 0.07}, {84, 0.07}, {88, 0.07}, {91, 0.07}}, 0.5, 0.44, 9.0),
           0.0);
  // The held chord: C E G played as a frame-rate arpeggio on one channel, the chip way.
  Buffer chord = pulse(
      1.18, [](double t) { return note_hz(96.0 + std::array<double, 3>{0, 4, 7}[static_cast<int>(t / kFrame) % 3]); },
      [](double) { return 0.25; }, [](double t) { return std::min(t / 0.004, 1.0) * std::exp(-t * 3.6); });
  mix_into(out, chord, 0.42, 0.7);
  mix_into(out, triangle(60, 0.5, 4.0), 0.42, 0.55);
  mix_into(out, triangle(48, 0.98, 4.0), 0.62, 0.55);
  fade_tail(out, 0.25);
  return out;
}

Buffer game_over() {
  // Down by half steps, then a long fall with a slow vibrato.
  Buffer out = silence(1.5);
  mix_into(out, melody({{79, 0.15}, {78, 0.15}, {77, 0.15}}, 0.5, 0.47, 7.0), 0.0);
  mix_into(out,
           pulse(
               1.05,
               [](double t) {
                 return note_hz(76.0 - 12.0 * smoothstep(0.25, 0.95, t)) * (1.0 + 0.02 * std::sin(kTwoPi * 6.0 * t));
               },
               [](double) { return 0.5; }, [](double t) { return hit(t, 0.003, 3.4); }),
           0.45, 1.0);
  mix_into(out, triangle(40, 0.9, 3.5), 0.45, 0.5);
  fade_tail(out, 0.3);
  return out;
}

}  // namespace

std::vector<SoundRecipe> retro_recipes() {
  return {
      {"menu", SoundRole::Interface, menu},
      {"pickup", SoundRole::Handling, pickup},
      {"place", SoundRole::Handling, place},
      {"return", SoundRole::Handling, put_back},
      {"start", SoundRole::Round, start},
      {"clear", SoundRole::Clear, clear},
      {"clear-multi", SoundRole::Clear, clear_multi},
      {"all-clear", SoundRole::Round, all_clear},
      {"game-over", SoundRole::Round, game_over},
  };
}

}  // namespace asset_gen
