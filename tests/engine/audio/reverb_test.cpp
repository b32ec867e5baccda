/*
 * Feeds a noise burst through a mixer bus that carries a reverb and compares the level long after
 * the burst with wet on and off. It then checks the settings, both through the bus and on a Reverb
 * built directly, and runs an impulse through the latter to see that it dies away.
 */
#include "engine/audio/reverb.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/audio/mixer.hpp"
#include "signal_probe.hpp"

namespace engine {
namespace {

// Dry is zero, so whatever reaches the output has gone through the reverb and the wet level alone
// decides whether anything is heard.
ReverbSettings lumen_reverb(float wet) {
  ReverbSettings settings;
  settings.dry = 0.0f;
  settings.wet = wet;
  settings.room_size = 0.43f;
  settings.damping = 0.55f;
  settings.predelay_ms = 19.0f;
  settings.predelay_feedback = 0.14f;
  return settings;
}

// An RMS of 0.01 gives -40 dB, the limit used below. Silence has no finite logarithm, so -300
// stands in for it and keeps the comparisons ordinary.
double to_dbfs(double rms) {
  return rms > 0.0 ? 20.0 * std::log10(rms) : -300.0;
}

// A 60 ms burst of noise through a fully wet room: the tail must outlast the burst by far.
TEST(ReverbBus, BurstLeavesATailOnlyWhenWet) {
  struct Case {
    float wet;
    bool tail_expected;
  };
  const Case cases[] = {{1.0f, true}, {0.0f, false}};
  // The fixed seed repeats the same noise on each run, and both cases share the one burst built
  // from it.
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  const SharedSample burst = test::pcm_sample(static_cast<int>(0.060 * kPcmSampleRate),
                                              [&](int) { return noise(random); });
  for (const Case& c : cases) {
    SCOPED_TRACE("wet " + std::to_string(c.wet));
    Mixer mixer;
    const BusId bus = mixer.add_bus("LumenReverb");
    mixer.set_bus_reverb(bus, lumen_reverb(c.wet));
    AudioPlayer send = mixer.create_player();
    send.set_sample(burst);
    send.set_bus(bus);
    send.set_polyphony(3);
    send.play();
    const auto out = test::render_left(mixer, test::frames_of(1.0));

    // The window opens 0.24 s after the burst has ended, so only a tail can contribute.
    const double tail_db = to_dbfs(test::rms(out, test::frames_of(0.3), test::frames_of(0.9)));
    if (c.tail_expected) {
      EXPECT_GT(tail_db, -40.0);
      // Dry is 0 and the pre-delay holds everything back for 19 ms.
      EXPECT_EQ(test::peak(out, 0, test::frames_of(0.019)), 0.0f);
      EXPECT_GT(test::peak(out, 0, out.size()), 0.01f);
    } else {
      EXPECT_LT(tail_db, -40.0);
    }
  }
}

TEST(ReverbBus, SettingsAreClampedAndRetunable) {
  Mixer mixer;
  const BusId bus = mixer.add_bus("LumenReverb");
  EXPECT_FALSE(mixer.bus_reverb(bus));
  mixer.set_bus_reverb(bus, lumen_reverb(1.0f));
  mixer.set_bus_reverb(bus, lumen_reverb(0.5f));  // retunes the same effect
  ASSERT_TRUE(mixer.bus_reverb(bus));
  EXPECT_FLOAT_EQ(mixer.bus_reverb(bus)->wet, 0.5f);

  ReverbSettings wild;
  wild.room_size = 7.0f;
  wild.predelay_ms = -3.0f;
  wild.predelay_feedback = 1.5f;
  wild.wet = std::nanf("");
  // Built without a mixer so that the corrected values can be read back: 7 becomes 1, -3 becomes 0
  // and NaN becomes 0. Feedback has to stay below 1, or the loop would not decay.
  Reverb reverb(48000, wild);
  EXPECT_FLOAT_EQ(reverb.settings().room_size, 1.0f);
  EXPECT_FLOAT_EQ(reverb.settings().predelay_ms, 0.0f);
  EXPECT_LT(reverb.settings().predelay_feedback, 1.0f);
  EXPECT_FLOAT_EQ(reverb.settings().wet, 0.0f);

  // Even at the largest room the loop decays instead of running away.
  float impulse[2 * 4800] = {1.0f, 1.0f};
  // Full room and no damping is the setting that rings longest. The hundred blocks of 4800 frames
  // cover ten seconds at 48 kHz.
  reverb.configure({.dry = 0.0f, .wet = 1.0f, .room_size = 1.0f, .damping = 0.0f});
  for (int block = 0; block < 100; ++block) {
    reverb.process(impulse, 4800);
    for (float v : impulse) ASSERT_TRUE(std::isfinite(v));
    // The buffer is processed in place, so it is cleared to keep the output from being fed in
    // again as input.
    std::fill(std::begin(impulse), std::end(impulse), 0.0f);
  }
  reverb.process(impulse, 4800);
  EXPECT_LT(test::peak(std::vector<float>(std::begin(impulse), std::end(impulse)), 0, 9600), 1e-3f);

  mixer.clear_bus_effect(bus);
  EXPECT_FALSE(mixer.bus_reverb(bus));
}

}  // namespace
}  // namespace engine
