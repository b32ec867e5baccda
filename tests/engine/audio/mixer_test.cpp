/*
 * Renders a Mixer by hand and measures what comes out: a test creates players, gives them
 * synthetic samples, starts them, then pulls frames through render_left or mix. Time moves on only
 * as frames are rendered or advanced, so each render continues where the last one ended and the
 * order of calls is the timeline. Constant-level samples show which voices sound, because the
 * levels of simultaneous voices add up, while sine samples serve for gain and pitch. Measurements
 * that follow a change of state skip Mixer::kRampFrames frames, which the level is given to
 * settle.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/decibels.hpp"
#include "signal_probe.hpp"

namespace engine {
namespace {

using test::constant_sample;
using test::frames_of;
using test::render_left;

// Absolute tolerance on summed levels. It is far below the smallest gap the tests must tell apart,
// 0.24 against 0.3, and well above the rounding of 16-bit samples.
constexpr float kLevelTolerance = 0.002f;

TEST(Decibels, ConvertBothWays) {
  // The factor is 10^(dB/20), so -6.0206 dB gives 0.5; the way back is 20 * log10(x), so 0.8 gives
  // -1.9382 dB.
  EXPECT_NEAR(db_to_linear(-6.0206f), 0.5f, 1e-4f);
  EXPECT_NEAR(db_to_linear(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(linear_to_db(0.8f), -1.9382f, 1e-4f);
  EXPECT_EQ(db_to_linear(-std::numeric_limits<float>::infinity()), 0.0f);
  // Compared exactly, since the difference of two equal infinities is NaN and a tolerance check
  // has nothing to work with.
  EXPECT_EQ(linear_to_db(0.0f), -std::numeric_limits<float>::infinity());
}

TEST(MixerVolume, DecibelsScaleTheAmplitude) {
  struct Case {
    float db;
    float ratio;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-6.0f, 0.501f}, {-20.0f, 0.1f}, {-80.0f, 0.0001f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.db) + " dB");
    Mixer mixer;
    AudioPlayer player = mixer.create_player();
    // Longer than the 0.2 s rendered below, so the end of the sample stays out of the measurement.
    player.set_sample(test::sine_sample(441.0, 0.3, 0.5));
    player.set_volume_db(c.db);
    player.play();
    const auto out = render_left(mixer, frames_of(0.2));
    // Dividing by the sample's own amplitude of 0.5 leaves the gain. The tolerance is relative: at
    // -80 dB it is 0.000001, so plain silence would not pass for a ratio of 0.0001.
    EXPECT_NEAR(test::peak(out, 0, out.size()) / 0.5f, c.ratio, c.ratio * 0.01f);
  }
}

TEST(MixerPitch, ResamplingScalesDurationAndFrequency) {
  constexpr double kHz = 441.0;
  constexpr double kSeconds = 0.5;
  for (const float pitch : {1.0f, 0.68f, 2.0f, 3.1f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    Mixer mixer;
    AudioPlayer player = mixer.create_player();
    player.set_sample(test::sine_sample(kHz, kSeconds, 0.5));
    player.set_pitch_scale(pitch);
    player.play();
    // One second holds the slowest case too: at pitch 0.68 the half second of sample lasts about
    // 0.735 s.
    const auto out = render_left(mixer, frames_of(1.0));

    const double duration = static_cast<double>(test::audible_end(out)) / test::kRate;
    EXPECT_NEAR(duration, kSeconds / pitch, 0.003);
    // Count crossings away from the edges: two per period.
    const int from = frames_of(0.1 * kSeconds / pitch);
    // Only the middle 80 % is counted. At pitch 2 the sound lasts 0.25 s, the window runs from
    // 0.025 to 0.225 s, and about 353 crossings over 2 * 0.2 s give roughly 882 Hz.
    const int to = frames_of(0.9 * kSeconds / pitch);
    const double window = static_cast<double>(to - from) / test::kRate;
    const double measured_hz = test::zero_crossings(out, from, to) / (2.0 * window);
    EXPECT_NEAR(measured_hz, kHz * pitch, kHz * pitch * 0.01);
  }
}

TEST(MixerPitch, StereoSamplesPlayAtTheirOwnRate) {
  auto sample = std::make_shared<AudioSample>();
  sample->sample_rate = 44100;
  sample->channels = 2;
  // Half a second of interleaved frames with different levels left and right, so swapped or
  // blended channels would show.
  for (int i = 0; i < 44100 / 2; ++i) sample->data.insert(sample->data.end(), {0.1f, 0.3f});
  Mixer mixer;
  AudioPlayer player = mixer.create_player();
  player.set_sample(sample);
  player.play();
  std::vector<float> out(2 * frames_of(1.0));
  mixer.mix(out.data(), frames_of(1.0));
  // Frame 12000 lies midway through the sound; its left value is at index 24000 and its right
  // value at 24001.
  const int middle = frames_of(0.25);
  EXPECT_NEAR(out[2 * middle], 0.1f, 1e-5f);
  EXPECT_NEAR(out[2 * middle + 1], 0.3f, 1e-5f);
  std::vector<float> right(out.size() / 2);
  for (std::size_t f = 0; f < right.size(); ++f) right[f] = out[2 * f + 1];
  // The 22050 frames must be stretched to 24000 output frames. Played one for one at 48000 Hz they
  // would end after 0.459 s, far outside the tolerance.
  EXPECT_NEAR(static_cast<double>(test::audible_end(right)) / test::kRate, 0.5, 0.001);
}

// Plays a one-second constant level every 0.1 s and counts the sounding voices by level.
TEST(MixerPolyphony, ExtraPlaysStealTheOldestVoice) {
  struct Case {
    int polyphony;
    int plays;
    int voices_after_plays;  // at 0.4 s
    int voices_late;         // at 1.05 s: only plays started after 0.05 s can still sound
  };
  // In the last case plays start at 0, 0.1, 0.2 and 0.3 s. The fourth takes the place of the
  // first, and the remaining three end at 1.1, 1.2 and 1.3 s, so all three still sound at 1.05 s.
  // With only three plays nothing is stolen, and the one from 0 s has ended by then, leaving two.
  const Case cases[] = {{1, 1, 1, 0}, {1, 2, 1, 1}, {3, 3, 3, 2}, {3, 4, 3, 3}};
  constexpr float kLevel = 0.2f;
  for (const Case& c : cases) {
    SCOPED_TRACE("polyphony " + std::to_string(c.polyphony) + ", plays " + std::to_string(c.plays));
    Mixer mixer;
    AudioPlayer player = mixer.create_player();
    player.set_sample(constant_sample(kLevel, 1.0));
    player.set_polyphony(c.polyphony);
    std::vector<float> after_plays;  // ends at 0.4 s
    // Four blocks are rendered whatever the number of plays, so the reading is taken at 0.4 s in
    // all cases.
    for (int i = 0; i < 4; ++i) {
      if (i < c.plays) player.play();
      after_plays = render_left(mixer, frames_of(0.1));
    }
    // Voices of one player add up: three of them at 0.2 give 0.6 in the last frame.
    EXPECT_NEAR(after_plays.back(), kLevel * c.voices_after_plays, kLevelTolerance);
    EXPECT_EQ(player.active_voices(), c.voices_after_plays);
    EXPECT_TRUE(player.is_playing());
    const auto late = render_left(mixer, frames_of(0.65));  // up to 1.05 s
    EXPECT_NEAR(late.back(), kLevel * c.voices_late, kLevelTolerance);
  }
}

TEST(MixerPause, PausedTreeHoldsPlayersThatDoNotRunWhilePaused) {
  Mixer mixer;
  AudioPlayer keeps_running = mixer.create_player();
  keeps_running.set_sample(constant_sample(0.1, 0.5));
  keeps_running.set_runs_while_paused(true);
  AudioPlayer pausable = mixer.create_player();
  // The levels tell the players apart: 0.3 means both sound, 0.1 only the one that keeps running,
  // 0.2 only the pausable one.
  pausable.set_sample(constant_sample(0.2, 0.5));
  keeps_running.play();
  pausable.play();

  EXPECT_NEAR(render_left(mixer, frames_of(0.1)).back(), 0.3f, kLevelTolerance);
  mixer.set_tree_paused(true);
  const auto paused = render_left(mixer, frames_of(0.2));  // 0.1 .. 0.3 s
  EXPECT_NEAR(test::peak(paused, Mixer::kRampFrames, paused.size()), 0.1f, kLevelTolerance);
  EXPECT_NEAR(paused.back(), 0.1f, kLevelTolerance);
  // A held voice is silent but still counts as playing, because its position is kept for the
  // resume.
  EXPECT_TRUE(pausable.is_playing());
  mixer.set_tree_paused(false);
  EXPECT_NEAR(render_left(mixer, frames_of(0.1)).back(), 0.3f, kLevelTolerance);  // 0.4 s

  // The held player resumes where it stopped, so it ends 0.2 s after the other one.
  EXPECT_NEAR(render_left(mixer, frames_of(0.2)).back(), 0.2f, kLevelTolerance);  // 0.6 s
  // At 0.6 s the running player has passed its end at 0.5 s. The held one has used 0.4 s of its
  // sample and ends at 0.7 s.
  EXPECT_FALSE(keeps_running.is_playing());
  EXPECT_TRUE(pausable.is_playing());
  EXPECT_NEAR(render_left(mixer, frames_of(0.15)).back(), 0.0f, 1e-6f);  // 0.75 s
  EXPECT_FALSE(pausable.is_playing());
}

TEST(MixerBuses, MuteAndVolumeApplyDownTheChain) {
  struct Case {
    std::string name;
    float master_volume;
    bool master_muted;
    bool child_muted;
    int master_mute_toggles;
    float expected;  // level of 0.1 on Master plus 0.2 on the child bus
  };
  // The Master volume scales what arrives from the child bus as well, so 0.8 gives 0.8 * (0.1 +
  // 0.2) = 0.24. Muting the child leaves only the 0.1 played directly on Master.
  const Case cases[] = {
      {"default", 1.0f, false, false, 0, 0.3f},
      {"muted master", 1.0f, true, false, 0, 0.0f},
      {"master at 0.8", 0.8f, false, false, 0, 0.24f},
      {"mute toggled twice keeps 0.8", 0.8f, false, false, 2, 0.24f},
      {"muted child bus", 1.0f, false, true, 0, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer mixer;
    const BusId child = mixer.add_bus("Effects");
    AudioPlayer on_master = mixer.create_player();
    on_master.set_sample(constant_sample(0.1, 1.0));
    AudioPlayer on_child = mixer.create_player();
    on_child.set_sample(constant_sample(0.2, 1.0));
    on_child.set_bus("Effects");
    EXPECT_EQ(on_child.bus(), child);
    on_master.play();
    on_child.play();

    mixer.set_bus_volume(kMasterBus, c.master_volume);
    mixer.set_bus_mute(kMasterBus, c.master_muted);
    mixer.set_bus_mute(child, c.child_muted);
    for (int i = 0; i < c.master_mute_toggles; ++i) {
      mixer.set_bus_mute(kMasterBus, !mixer.is_bus_muted(kMasterBus));
      // Rendering between the toggles makes the mixer pass through the muted state; without it the
      // two flips would cancel out before any frame was produced.
      render_left(mixer, 256);
    }
    const auto out = render_left(mixer, frames_of(0.1));
    const int settled = Mixer::kRampFrames;
    EXPECT_NEAR(test::peak(out, settled, out.size()), c.expected, kLevelTolerance);
    // Peak and RMS together pin the level: a peak alone would miss a dip, and both match only when
    // the settled signal is flat.
    EXPECT_NEAR(test::rms(out, settled, out.size()), c.expected, kLevelTolerance);
    // Muting leaves the stored volume alone, which is what lets an unmute return to 0.8.
    EXPECT_FLOAT_EQ(mixer.bus_volume(kMasterBus), c.master_volume);
  }
}

TEST(MixerBuses, BusNamesAreUnique) {
  Mixer mixer;
  // Master is there from the start, which is why adding one bus makes the count 2.
  EXPECT_EQ(mixer.find_bus("Master"), kMasterBus);
  const BusId reverb = mixer.add_bus("LumenReverb");
  // Adding a name that already exists returns the existing bus instead of a second one.
  EXPECT_EQ(mixer.add_bus("LumenReverb"), reverb);
  EXPECT_EQ(mixer.bus_count(), 2);
  EXPECT_EQ(mixer.bus_send(reverb), kMasterBus);
  EXPECT_EQ(mixer.find_bus("Nowhere"), kNoBus);
  AudioPlayer player = mixer.create_player();
  player.set_bus("Nowhere");  // warns, plays on Master
  EXPECT_EQ(player.bus(), kMasterBus);
}

TEST(MixerPlayer, PlayStopAndSampleChanges) {
  Mixer mixer;
  AudioPlayer player = mixer.create_player();
  player.play();  // no sample yet: nothing happens
  EXPECT_FALSE(player.is_playing());

  const SharedSample tone = constant_sample(0.2, 0.5);
  player.set_sample(tone);
  player.set_mark("start");
  player.set_pitch_scale(1.5f);
  player.play(0.25);  // half-way in: a quarter second at pitch 1 ...
  EXPECT_TRUE(player.is_playing());
  const auto out = render_left(mixer, frames_of(0.5));
  // The start offset is measured in sample time and the pitch applies to what remains: 0.25 s /
  // 1.5 is about 0.167 s, or 8000 frames.
  EXPECT_NEAR(static_cast<double>(test::audible_end(out)) / test::kRate, 0.25 / 1.5, 0.002);
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.sample(), tone);
  EXPECT_EQ(player.mark(), "start");
  EXPECT_FLOAT_EQ(player.pitch_scale(), 1.5f);

  player.play();
  render_left(mixer, 256);
  player.stop();
  EXPECT_FALSE(player.is_playing());  // at once, before the audio thread has seen it
  const auto stopped = render_left(mixer, frames_of(0.05));
  EXPECT_EQ(test::peak(stopped, Mixer::kRampFrames, stopped.size()), 0.0f);

  player.play();
  render_left(mixer, 256);
  player.set_sample(constant_sample(0.4, 0.5));  // a new sample ends the old one's voices
  EXPECT_FALSE(player.is_playing());
  // No play() follows the change of sample, so once the old voice has faded nothing may sound.
  const auto replaced = render_left(mixer, frames_of(0.05));
  EXPECT_EQ(test::peak(replaced, Mixer::kRampFrames, replaced.size()), 0.0f);

  // NaN is ignored and the previous 1.5 stays, while zero is raised to the minimum; a pitch of
  // zero would never reach the end of the sample.
  player.set_pitch_scale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(player.pitch_scale(), 1.5f);
  player.set_pitch_scale(0.0f);
  EXPECT_FLOAT_EQ(player.pitch_scale(), AudioPlayer::kMinPitch);
}

TEST(MixerPlayer, WithoutAnOutputAdvanceStillEndsPlayback) {
  Mixer mixer;
  AudioPlayer player = mixer.create_player();
  player.set_sample(constant_sample(0.2, 0.5));
  player.play();
  // Moves playback on without producing output. After 0.4 s the half-second sample is still
  // running; the next 0.2 s carry it past its end.
  mixer.advance(frames_of(0.4));
  EXPECT_TRUE(player.is_playing());
  mixer.advance(frames_of(0.2));
  EXPECT_FALSE(player.is_playing());
}

// Without a device, a capture receives what each frame's time owes, rendered.
TEST(MixerOffline, TheCaptureHearsEveryFrameTheTimeOwes) {
  Mixer mixer;
  AudioDevice device(mixer);
  long frames = 0;
  float loudest = 0.0f;
  device.set_offline_capture([&](const float* data, int count) {
    frames += count;
    // The count is in frames and the data is interleaved stereo, hence twice as many values.
    for (int i = 0; i < 2 * count; ++i) loudest = std::max(loudest, std::fabs(data[i]));
  });
  AudioPlayer player = mixer.create_player();
  player.set_sample(constant_sample(0.2, 0.5));
  player.play();
  // The device is never opened here, so these sixty updates, one second in total, are what drives
  // the mixer.
  for (int i = 0; i < 60; ++i) device.update(1.0 / 60.0);
  EXPECT_NEAR(double(frames), Mixer::kDefaultRate, 1.0);
  EXPECT_NEAR(loudest, 0.2f, 0.02f);  // the resampler's edges overshoot a little
  EXPECT_FALSE(player.is_playing());
}

TEST(MixerPlayer, DetachedAndDestroyedPlayersAreHarmless) {
  Mixer mixer;
  AudioPlayer detached;
  detached.set_sample(constant_sample(0.2, 0.1));
  detached.play();
  EXPECT_FALSE(detached.is_playing());
  {
    AudioPlayer player = mixer.create_player();
    player.set_sample(constant_sample(0.2, 1.0));
    player.play();
    // The voices follow the handle: the new player reports them as playing and the source is left
    // detached.
    AudioPlayer moved = std::move(player);
    EXPECT_FALSE(player.attached());
    EXPECT_TRUE(moved.is_playing());
  }  // destroying the player silences its voices
  const auto out = render_left(mixer, frames_of(0.05));
  // Measured from frame 0 and compared exactly: nothing was rendered while the player lived, so
  // there is no fade-out to skip.
  EXPECT_EQ(test::peak(out, 0, out.size()), 0.0f);
  // Every slot comes back: more players than the limit over time is fine.
  for (int i = 0; i < 2 * Mixer::kMaxPlayers; ++i) EXPECT_TRUE(mixer.create_player().attached());
}

}  // namespace
}  // namespace engine
