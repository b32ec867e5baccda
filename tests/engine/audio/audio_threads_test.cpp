// Main thread and audio thread side by side; run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "signal_probe.hpp"

namespace engine {
namespace {

TEST(AudioThreads, MainThreadChangesNeverRaceTheMixer) {
  Mixer mixer;
  const BusId reverb = mixer.add_bus("LumenReverb");
  mixer.set_bus_reverb(reverb, {});
  std::atomic<bool> done{false};
  std::atomic<bool> all_finite{true};
  std::thread audio([&] {
    std::vector<float> block(2 * 256);
    while (!done.load(std::memory_order_acquire)) {
      mixer.mix(block.data(), 256);
      for (float v : block) {
        if (!std::isfinite(v)) all_finite = false;
      }
    }
  });

  std::vector<AudioPlayer> players;
  for (int i = 0; i < 4; ++i) players.push_back(mixer.create_player());
  for (int step = 0; step < 400; ++step) {
    AudioPlayer& player = players[step % players.size()];
    // A fresh buffer every time: the old one may still be playing when it is replaced.
    player.set_sample(test::sine_sample(200.0 + step, 0.02, 0.3));
    player.set_pitch_scale(0.68f + (step % 25) * 0.1f);
    player.set_polyphony(step % 2 ? 3 : 1);
    player.set_bus(step % 3 ? kMasterBus : reverb);
    player.play();
    if (step % 7 == 0) player.stop();
    if (step % 50 == 0) mixer.set_tree_paused(step % 100 == 0);
    if (step % 90 == 0) mixer.set_bus_reverb(reverb, {.wet = (step % 180) ? 1.0f : 0.3f});
    (void)player.is_playing();
    if (step % 100 == 99) players[0] = mixer.create_player();  // drops a player mid-play
    std::this_thread::yield();
  }
  done = true;
  audio.join();
  EXPECT_TRUE(all_finite);
  mixer.collect_garbage();
}

// Under SDL_AUDIODRIVER=dummy the device may open or not; both are normal states.
TEST(AudioThreads, DeviceOpensOrRunsSilent) {
  Mixer mixer;
  AudioPlayer player = mixer.create_player();
  player.set_sample(test::constant_sample(0.1, 0.05));
  {
    AudioDevice device(mixer);
    const bool opened = device.open();
    EXPECT_EQ(device.is_open(), opened);
    player.play();
    device.update(0.1);
    device.close();
    EXPECT_FALSE(device.is_open());
    device.update(0.1);  // silent now: playback is moved on without a device
    EXPECT_FALSE(player.is_playing());
  }
}

}  // namespace
}  // namespace engine
