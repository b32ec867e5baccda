// The pencil set: paper crackle and eraser rub, band-passed noise shaped by grain and stroke
// envelopes. "Parallel" clears rub in even back-and-forth strokes with short lifts between
// them; "bogen" clears sweep in fewer, longer arcs whose band rises and falls with the motion.

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

using namespace dsp;

// Paper crackle: short noise grains whose rate follows `density` (grains per second).
Buffer crackle(Noise& noise, double seconds, const TimeFunction& density, double band_hz, double q) {
  Buffer envelope = silence(seconds);
  for (std::size_t i = 0; i < envelope.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if ((noise.uniform() + 1.0) * 0.5 >= density(t) / kRate) continue;
    const double length = 0.0012 + 0.0025 * (noise.uniform() + 1.0) * 0.5;
    const double level = 0.35 + 0.65 * (noise.uniform() + 1.0) * 0.5;
    for (std::size_t k = i; k < envelope.size() && k < i + static_cast<std::size_t>(5 * length * kRate); ++k) {
      envelope[k] += level * hit(static_cast<double>(k - i) / kRate, 0.0002, 1.0 / length);
    }
  }
  Buffer grains = white_noise(seconds, noise);
  for (std::size_t i = 0; i < grains.size(); ++i) grains[i] *= envelope[i];
  return filtered(grains, Biquad::Kind::BandPass, [=](double) { return band_hz; }, q);
}

// Eraser friction: noise with a rough, fast-wandering level, shaped by the stroke envelope and
// coloured by a band that follows the motion.
Buffer rub(Noise& noise, double seconds, const TimeFunction& stroke, const TimeFunction& band_hz) {
  Buffer grit = filtered(white_noise(seconds, noise), Biquad::Kind::LowPass, [](double) { return 140.0; }, 0.7);
  Buffer raw = white_noise(seconds, noise);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    raw[i] *= stroke(t) * std::clamp(0.55 + 6.0 * grit[i], 0.1, 1.6);
  }
  Buffer out = filtered(raw, Biquad::Kind::BandPass, band_hz, 1.4);
  // The paper's own body under the grit.
  mix_into(out, filtered(raw, Biquad::Kind::BandPass, [](double) { return 700.0; }, 0.9), 0.0, 0.25);
  return out;
}

// A pencil tip on paper over a desk: a dry tick and a short woody thud.
Buffer tap(Noise& noise, double weight) {
  Buffer out = silence(0.07);
  Buffer burst = white_noise(0.02, noise);
  scale(burst, [](double t) { return hit(t, 0.0003, 230.0); });
  mix_into(out, filtered(burst, Biquad::Kind::BandPass, [](double) { return 2600.0; }, 1.1), 0.0, 0.7);
  mix_into(out, struck(300.0, {{1.0, 0.5, 62.0}, {2.45, 0.35, 100.0}, {4.1, 0.2, 150.0}}, 0.07, 0.0006), 0.0,
           0.9 * weight);
  return out;
}

// Raised-cosine stroke between `start` and `end`, zero outside.
double stroke_shape(double t, double start, double end) {
  if (t <= start || t >= end) return 0.0;
  const double u = (t - start) / (end - start);
  return std::pow(std::sin(3.141592653589793 * u), 0.7);
}

// Even strokes with lifts between them; every other stroke runs back, a little lower in band.
Buffer parallel_rub(int seed, int strokes, double stroke_seconds, double lift_seconds, double tail) {
  Noise noise(static_cast<std::uint64_t>(seed));
  const double period = stroke_seconds + lift_seconds;
  const double seconds = strokes * period + tail;
  auto stroke = [=](double t) {
    const int k = static_cast<int>(t / period);
    if (k >= strokes) return 0.0;
    return stroke_shape(t - k * period, 0.0, stroke_seconds);
  };
  auto band = [=](double t) {
    const int k = std::min(static_cast<int>(t / period), strokes - 1);
    return k % 2 == 0 ? 2700.0 : 2200.0;
  };
  Buffer out = rub(noise, seconds, stroke, band);
  mix_into(out, crackle(noise, seconds, [=](double t) { return 900.0 * stroke(t); }, 4200.0, 1.2), 0.0, 0.5);
  return out;
}

// Long arcs: the stroke swells and fades, the band rises then falls along each arc.
Buffer arc_rub(int seed, int arcs, double arc_seconds, double tail) {
  Noise noise(static_cast<std::uint64_t>(seed));
  const double seconds = arcs * arc_seconds + tail;
  auto local = [=](double t) { return std::fmod(t, arc_seconds) / arc_seconds; };
  auto stroke = [=](double t) {
    if (t >= arcs * arc_seconds) return 0.0;
    return std::pow(std::sin(3.141592653589793 * local(t)), 1.6);
  };
  auto band = [=](double t) { return 1500.0 + 2200.0 * std::sin(3.141592653589793 * local(t)); };
  Buffer out = rub(noise, seconds, stroke, band);
  mix_into(out, crackle(noise, seconds, [=](double t) { return 500.0 * stroke(t); }, 3800.0, 1.0), 0.0, 0.45);
  return out;
}

// Crumbs brushed off the sheet: one quick, bright whisk.
Buffer whisk(Noise& noise) {
  return rub(noise, 0.16, [](double t) { return stroke_shape(t, 0.0, 0.14); },
             [](double t) { return 2500.0 + 14000.0 * t; });
}

Buffer menue_anklicken() {
  Noise noise(301);
  Buffer out = silence(0.09);
  mix_into(out, tap(noise, 0.8), 0.0);
  mix_into(out, rub(noise, 0.05, [](double t) { return stroke_shape(t, 0.0, 0.045); }, [](double) { return 3800.0; }),
           0.015, 0.8);
  return out;
}

Buffer startknopf_antippen() {
  Noise noise(302);
  Buffer out = silence(0.115);
  mix_into(out, tap(noise, 1.0), 0.0);
  // A little scribble after the tap.
  mix_into(out, rub(noise, 0.06, [](double t) { return stroke_shape(t, 0.0, 0.055); }, [](double) { return 3400.0; }),
           0.03, 0.6);
  return out;
}

Buffer block_aufnehmen() {
  Noise noise(303);
  Buffer out = silence(0.19);
  mix_into(out, crackle(noise, 0.16, [](double t) { return 700.0 * stroke_shape(t, 0.0, 0.14); }, 3200.0, 0.9), 0.0);
  // The sheet lifting: a soft whoosh of air.
  Buffer air = filtered(white_noise(0.17, noise), Biquad::Kind::BandPass, [](double t) { return 1100.0 + 6000.0 * t; }, 0.8);
  scale(air, [](double t) { return 0.3 * stroke_shape(t, 0.0, 0.16); });
  mix_into(out, air, 0.0);
  return out;
}

Buffer block_platzieren() {
  Noise noise(304);
  Buffer out = silence(0.16);
  Buffer pat = white_noise(0.1, noise);
  scale(pat, [](double t) { return hit(t, 0.0008, 55.0); });
  mix_into(out, filtered(pat, Biquad::Kind::LowPass, [](double) { return 1100.0; }, 0.8), 0.0, 1.4);
  mix_into(out, tap(noise, 0.6), 0.0, 0.5);
  mix_into(out, crackle(noise, 0.1, [](double t) { return 400.0 * std::exp(-t * 30.0); }, 3600.0, 1.0), 0.005, 0.6);
  return out;
}

Buffer rundenstart() {
  // A page turned over: a swoosh that rises and a flap of crackle as it lands.
  Noise noise(305);
  const double seconds = 0.78;
  Buffer swoosh = filtered(white_noise(seconds, noise), Biquad::Kind::BandPass,
                           [](double t) { return 700.0 + 4200.0 * smoothstep(0.0, 0.5, t); }, 0.9);
  scale(swoosh, [](double t) { return stroke_shape(t, 0.0, 0.55); });
  Buffer out = silence(seconds);
  mix_into(out, swoosh, 0.0);
  mix_into(out, crackle(noise, seconds, [](double t) { return 1400.0 * stroke_shape(t, 0.35, 0.62); }, 3600.0, 1.0),
           0.0, 0.8);
  return out;
}

Buffer spielende() {
  // The sheet crumpled up: dense crackle that slowly settles.
  Noise noise(306);
  const double seconds = 1.35;
  Buffer out = crackle(noise, seconds, [](double t) { return 2400.0 * std::exp(-t * 2.4) * smoothstep(0.0, 0.05, t); },
                       3000.0, 0.7);
  Buffer rustle = rub(noise, seconds, [](double t) { return 0.5 * hit(t, 0.05, 2.8); }, [](double) { return 1400.0; });
  mix_into(out, rustle, 0.0, 0.6);
  fade_tail(out, 0.3);
  return out;
}

}  // namespace

std::vector<SoundRecipe> pencil_recipes() {
  return {
      {"block_aufnehmen", SoundRole::Handling, block_aufnehmen},
      {"block_platzieren", SoundRole::Handling, block_platzieren},
      {"linie_radieren_02_parallel", SoundRole::Clear, [] { return parallel_rub(310, 4, 0.115, 0.035, 0.05); }},
      {"linie_radieren_03_bogen", SoundRole::Clear, [] { return arc_rub(311, 2, 0.31, 0.05); }},
      {"brett_radieren_02_parallel", SoundRole::Round,
       [] {
         Buffer out = parallel_rub(312, 8, 0.115, 0.03, 0.3);
         Noise noise(313);
         mix_into(out, whisk(noise), 8 * 0.145 + 0.02, 0.9);
         return out;
       }},
      {"brett_radieren_03_bogen", SoundRole::Round,
       [] {
         Buffer out = arc_rub(314, 3, 0.36, 0.3);
         Noise noise(315);
         mix_into(out, whisk(noise), 3 * 0.36 + 0.04, 0.9);
         return out;
       }},
      {"rundenstart", SoundRole::Round, rundenstart},
      {"spielende", SoundRole::Round, spielende},
      {"menue_anklicken", SoundRole::Interface, menue_anklicken},
      {"startknopf_antippen", SoundRole::Interface, startknopf_antippen},
  };
}

}  // namespace asset_gen
