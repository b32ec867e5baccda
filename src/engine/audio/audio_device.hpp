#pragma once
// The SDL audio output: 48 kHz float stereo, our mixer running in SDL's callback. Having no
// device (headless, CI, SDL_AUDIODRIVER=dummy without a sink) is a normal state: the game runs
// silent and the mixer is moved on from update() so players still end on time.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace engine {

class AudioDevice {
 public:
  static constexpr int kRequestedFrames = 1024;

  // The mixer must outlive the device.
  explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output and starts the callback. False means the game runs silent; that
  // is logged once as a plain line, not as an error.
  bool open();
  void close();
  bool is_open() const { return device_ != 0; }

  // Once per frame on the main thread.
  void update(double delta_seconds);

  // Offline rendering while no device is open (tests, the bot's soak): update() mixes the
  // frames the frame's time owes and hands them over, interleaved stereo, instead of only
  // moving playback on. An empty function goes back to moving playback on.
  using Capture = std::function<void(const float* interleaved, int frames)>;
  void set_offline_capture(Capture capture) { capture_ = std::move(capture); }

 private:
  static void callback(void* userdata, std::uint8_t* stream, int length);

  Mixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystem_started_ = false;
  bool told_silent_ = false;
  double silent_frames_owed_ = 0.0;
  Capture capture_;
  std::vector<float> capture_buffer_;
};

}  // namespace engine
