#pragma once
// A sample player: one sample, played on one bus with its own volume, pitch and polyphony.
// Made by Mixer::create_player and used on the main thread only. A default-constructed or
// moved-from player is detached and silently ignores every call. The mixer must outlive it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_sample.hpp"

namespace engine {

class Mixer;
using BusId = int;

class AudioPlayer {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 16.0f;
  static constexpr int kMaxPolyphony = 8;

  AudioPlayer() = default;
  AudioPlayer(AudioPlayer&& other) noexcept;
  AudioPlayer& operator=(AudioPlayer&& other) noexcept;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;
  ~AudioPlayer();

  bool attached() const { return mixer_ != nullptr; }

  // A new sample stops what the player is playing; voices of the old one end at once.
  void set_sample(SharedSample sample);
  const SharedSample& sample() const { return sample_; }

  void set_volume_db(float db);
  float volume_db() const { return volume_db_; }
  // Playback speed by resampling: 2.0 is an octave up and half as long. Clamped to
  // kMinPitch..kMaxPitch; a non-finite value keeps the pitch unchanged.
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return pitch_; }
  // How many plays may sound at once (1..kMaxPolyphony); a further play cuts the oldest.
  void set_polyphony(int voices);
  int polyphony() const { return polyphony_; }
  // Whether the player keeps sounding while the scene tree is paused.
  void set_runs_while_paused(bool runs);
  bool runs_while_paused() const { return runs_while_paused_; }
  // An unknown bus name plays on Master.
  void set_bus(std::string_view bus_name);
  void set_bus(BusId bus);
  BusId bus() const { return bus_; }

  // A free text the game keeps with the player (what it last played, for example).
  void set_mark(std::string mark) { mark_ = std::move(mark); }
  const std::string& mark() const { return mark_; }

  // Starts the sample `from_seconds` into it; without a sample nothing happens.
  void play(double from_seconds = 0.0);
  void stop();
  // True from play() until every voice has ended or stop() is called.
  bool is_playing() const;
  // Plays sounding now as the mixer last rendered them (fading ones not counted); 0 detached.
  int active_voices() const;

 private:
  friend class Mixer;
  AudioPlayer(Mixer* mixer, int slot) : mixer_(mixer), slot_(slot) {}
  void send_params();
  void release();

  Mixer* mixer_ = nullptr;
  int slot_ = -1;
  SharedSample sample_;
  float volume_db_ = 0.0f;
  float pitch_ = 1.0f;
  int polyphony_ = 1;
  bool runs_while_paused_ = false;
  BusId bus_ = 0;
  std::string mark_;
  std::uint64_t last_play_serial_ = 0;
  bool stopped_ = true;
};

}  // namespace engine
