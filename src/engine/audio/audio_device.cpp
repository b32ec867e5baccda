/*
 * Feeds the mixer's output to an SDL audio device, whose callback pulls frames on SDL's own
 * thread. While no device is open, update() pulls frames according to elapsed time instead, so the
 * mixer is driven from one side at a time.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

#include <string>

#include "engine/audio/sound_library_messages.hpp"
#include "engine/core/log.hpp"

namespace engine {

bool AudioDevice::open() {
  if (device_ != 0) return true;
  if (!subsystem_started_) {
    route_sound_library_messages(sound_library_verbose());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (!told_silent_) {
        log_print(std::string("Audio: no audio driver (") + SDL_GetError() + "); running silent");
        told_silent_ = true;
      }
      return false;
    }
    subsystem_started_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = mixer_.output_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kRequestedFrames;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees
  // 48 kHz float stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (!told_silent_) {
      log_print(std::string("Audio: no output device (") + SDL_GetError() + "); running silent");
      told_silent_ = true;
    }
    // Giving the subsystem back restores the closed state, so a later open() can try again from
    // the start; told_silent_ keeps such retries from logging again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
    return false;
  }
  silent_frames_owed_ = 0.0;
  // SDL opens devices paused, so the callback starts only here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a callback in flight
    device_ = 0;
  }
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
  mixer_.collect_garbage();
}

void AudioDevice::update(double delta_seconds) {
  if (device_ == 0 && delta_seconds > 0.0) {
    // The fraction is carried over so that rounding does not slow playback: at 48000 Hz, 0.0069 s
    // owes 331.2 frames, of which 331 are mixed now and 0.2 wait for the next update.
    silent_frames_owed_ += delta_seconds * mixer_.output_rate();
    const int frames = static_cast<int>(silent_frames_owed_);
    silent_frames_owed_ -= frames;
    if (capture_) {
      capture_buffer_.resize(static_cast<std::size_t>(frames) * 2);
      mixer_.mix(capture_buffer_.data(), frames);
      capture_(capture_buffer_.data(), frames);
    } else {
      mixer_.advance(frames);
    }
  }
  mixer_.collect_garbage();
}

void AudioDevice::callback(void* userdata, std::uint8_t* stream, int length) {
  auto* self = static_cast<AudioDevice*>(userdata);
  // SDL gives the length in bytes and a stereo frame takes 8, so 8192 bytes are 1024 frames.
  const int frames = length / static_cast<int>(2 * sizeof(float));
  self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
