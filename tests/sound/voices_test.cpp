// The twelve voices' waveforms: partial limits, their value at the onset, the glitch voice's
// quantisation, which voices hear the event, the fallback voice and the water noise.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "engine/os/rng.hpp"
#include "sound/voice_constants.hpp"
#include "sound/voices/apricot_voice.hpp"
#include "sound/voices/glitch_voice.hpp"
#include "sound/voices/partial_limit.hpp"
#include "sound/voices/voice_wave.hpp"
#include "sound/voices/wasser_voice.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/wasser/theme.hpp"

namespace {

using sound::partial_limit;

// The highest ladder note lies 33 semitones above the voice's root, a factor of 2^2.75 or about
// 6.727: a root near 196 Hz gives voice 6 its 1,318.5 Hz.
double top_ladder_note(int voice) {
  return sound::ROOTS[static_cast<std::size_t>(voice)] * std::pow(2.0, 33 / 12.0);
}

TEST(Voices, PartialLimitsOpenBelow2900AndCloseAt3400) {
  const std::array<std::pair<double, double>, 6> at{{
      {2000, 1.0}, {2900, 1.0}, {3150, 0.5}, {3400, 0.0}, {5000, 0.0}, {3000, 0.8}}};
  // Each pair holds the partial's own frequency and the wanted limit. Dividing by n gives the
  // fundamental that puts partial n there, so the result must depend on the product alone: 3000 Hz
  // gives (3400 - 3000) / 500 = 0.8 for every n.
  for (auto [nf, limit] : at) {
    for (int n : {2, 3, 4, 5}) EXPECT_NEAR(partial_limit(n, nf / n), limit, 1e-12) << n << " " << nf;
  }
  // At the top ladder note every limit a voice uses is closed, except the octave of voice 6
  // (1,318.5 Hz) and voice 11 (1,480 Hz). Voices 4 and 8 share those roots but use no octave.
  const std::array<std::array<bool, 6>, sound::VOICE_COUNT> uses{{
      // h0, h1 unused; h2..h5
      {false, false, false, true, false, true},  {false, false, true, true, true, false},
      {false, false, true, false, false, false}, {false, false, true, true, true, false},
      {false, false, false, true, true, false},  {false, false, true, true, false, false},
      {false, false, true, true, false, false},  {false, false, true, false, true, false},
      {false, false, false, true, false, true},  {false, false, true, false, false, false},
      {false, false, true, true, false, false},  {false, false, true, true, false, false},
  }};
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    const double f = top_ladder_note(voice);
    for (int n = 2; n <= 5; ++n) {
      // Partials a voice does not use are skipped, since they may well be open: the octave of
      // voices 4 and 8 would be, at the same roots as 6 and 11.
      if (!uses[static_cast<std::size_t>(voice)][static_cast<std::size_t>(n)]) continue;
      double want = 0.0;
      if (n == 2 && voice == 6) want = 1.0;
      // Twice 1,480 Hz is 2,960 Hz, inside the closing range: (3400 - 2960) / 500 = 0.88. Voice
      // 6's octave, at 2,637 Hz, is still below 2,900 and fully open.
      if (n == 2 && voice == 11) want = 0.88;
      EXPECT_NEAR(partial_limit(n, f), want, 0.001) << "voice " << voice << " h" << n;
    }
  }
  EXPECT_NEAR(top_ladder_note(6), 1318.5, 0.1);
  EXPECT_NEAR(top_ladder_note(11), 1480.0, 0.1);
}

TEST(Voices, EveryVoiceButOpalStartsFromSilence) {
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    // Both events are tried because the placement takes a different course in voices 2 and 5.
    for (int event : {sound::EVENT_START, sound::EVENT_PLACE}) {
      const double f = sound::ROOTS[static_cast<std::size_t>(voice)];
      const double w = sound::voice_wave(voice, 0.0, f, event);
      if (voice == 5) {
        // Voice 5 has a partial with a fixed phase of 0.55, so it starts at up to 0.46 *
        // sin(0.55), about 0.24. Its strength falls from 1 at a root of about 879 Hz to 0 at about
        // 1,099 Hz.
        const double a = std::clamp((3000 - 2.73 * f) / 600, 0.0, 1.0);
        EXPECT_NEAR(w, 0.46 * a * std::sin(0.55), 1e-12);
      } else {
        EXPECT_NEAR(w, 0.0, 1e-12) << voice;
      }
    }
  }
}

TEST(Voices, OnlyPlushAndOpalHearThePlacement) {
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    const double f = sound::ROOTS[static_cast<std::size_t>(voice)] * 1.5;
    bool differs = false;
    // Starts just after the onset, where silence would hide a difference, and takes 33 points up
    // to 0.0997 s.
    for (double local = 0.0005; local < 0.1; local += 0.0031) {
      const double place = sound::voice_wave(voice, local, f, sound::EVENT_PLACE);
      for (int event : {0, 2, 3, 4, 5, 6}) {
        const double other = sound::voice_wave(voice, local, f, event);
        // The comparison is exact: for these voices the event may not enter the arithmetic at all.
        if (voice != 2 && voice != 5) {
          EXPECT_EQ(place, other) << voice;
        }
        differs = differs || place != other;
      }
    }
    // Checks both directions: voices 2 and 5 must differ from some other event at one point at
    // least, so losing their placement sound fails too.
    EXPECT_EQ(differs, voice == 2 || voice == 5) << voice;
  }
}

TEST(Voices, GlitchValuesAreFifteenthsDippedInTheGate) {
  const double f = sound::ROOTS[8];
  // 2000 samples last about 90.7 ms, enough to reach the dips that begin at 26, 58 and 90 ms.
  for (int i = 0; i < 2000; ++i) {
    const double local = i / 22050.0;
    const double w = sound::voice_wave(8, local, f, sound::EVENT_CLEAR);
    const bool dip = std::fmod(local, 0.032) > 0.026;
    // Undoes the gate's factor before counting fifteenths: in a dip, 0.28 * 15 / 0.6 = 7, a whole
    // step.
    const double steps = w * 15 / (dip ? 0.6 : 1.0);
    EXPECT_NEAR(steps, std::round(steps), 1e-9) << local;
  }
}

TEST(Voices, NumbersWithoutAVoiceGetTheApricotVoice) {
  for (int outside : {-1, 12, 99}) {
    for (double local : {0.001, 0.013, 0.07}) {
      const double f = 330.0;
      const double phase = sound::TWO_PI * f * local;
      // Exact equality holds only if the phase is formed just as voice_wave forms it, and only the
      // third and fourth partials' limits are handed over.
      EXPECT_EQ(sound::voice_wave(outside, local, f, 0),
                sound::ApricotVoice::wave(local, phase, partial_limit(3, f), partial_limit(4, f)));
      EXPECT_EQ(sound::voice_wave(outside, local, f, 0), sound::voice_wave(4, local, f, 0));
    }
  }
}

// The catalog maps the water look to the water voice by the voice's own number.
static_assert(sound::WaterVoice::ID == themes::WaterTheme::SOUND_ID);
// The default table must agree as well; a renumbering on either side stops the build.
static_assert(themes::DEFAULT_SOUND_IDS[themes::WaterTheme::ID] == sound::WaterVoice::ID);

TEST(Voices, WaterNoiseStaysWithinOne) {
  engine::Rng random;
  random.seed(sound::WaterVoice::ID * 71 + 9901);
  double noise = 0;
  double largest = 0;
  for (int i = 0; i < 100000; ++i) {
    // Each value is made from the one before, so a bound that creeps upwards shows only over a
    // long run; the fixed seed makes that run repeatable.
    noise = sound::WaterVoice::next_noise(noise, random);
    largest = std::max(largest, std::abs(noise));
  }
  EXPECT_LE(largest, 1.0);
  EXPECT_GT(largest, 0.2);  // it is noise, not silence
  // At the onset the noise must be exactly zero, whatever its current value; 1/1200 s later the
  // full 0.08 is there, less the decay, about 0.0718.
  EXPECT_EQ(sound::WaterVoice::noise_sample(0.5, 0.0), 0.0);
  EXPECT_NEAR(sound::WaterVoice::noise_sample(1.0, 1.0 / 1200), 0.08 * std::exp(-130.0 / 1200), 1e-15);
}

}  // namespace
