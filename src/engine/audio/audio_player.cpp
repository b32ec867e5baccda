/*
 * Turns calls on a player into commands posted to the mixer, addressed by the player's slot. The
 * volume, pitch, polyphony, pause and bus setters store their value and then post the whole
 * parameter set, while play() and stop() post commands of their own. Playback state comes back
 * through the mixer's status for the slot and the serial of the last play. A player owns its slot:
 * moving hands it over and destruction frees it.
 */
#include "engine/audio/audio_player.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/decibels.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
constexpr float kMaxVolumeDb = 24.0f;
}

// The member defaults leave mixer_ null, so the release() inside the assignment has nothing to
// free here.
AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept {
  *this = std::move(other);
}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
  if (this == &other) return *this;
  // The slot held so far must be freed before it is overwritten, or the mixer would never get it
  // back.
  release();
  mixer_ = std::exchange(other.mixer_, nullptr);
  slot_ = std::exchange(other.slot_, -1);
  sample_ = std::move(other.sample_);
  volume_db_ = other.volume_db_;
  pitch_ = other.pitch_;
  polyphony_ = other.polyphony_;
  runs_while_paused_ = other.runs_while_paused_;
  bus_ = other.bus_;
  mark_ = std::move(other.mark_);
  last_play_serial_ = other.last_play_serial_;
  stopped_ = other.stopped_;
  return *this;
}

AudioPlayer::~AudioPlayer() {
  release();
}

void AudioPlayer::release() {
  if (!mixer_) return;
  mixer_->free_player_slot(slot_);
  mixer_ = nullptr;
  slot_ = -1;
}

void AudioPlayer::send_params() {
  if (!mixer_) return;
  MixerCommand command;
  command.type = MixerCommand::Type::PlayerParams;
  command.index = slot_;
  command.gain = db_to_linear(volume_db_);
  command.pitch = pitch_;
  command.polyphony = polyphony_;
  command.runs_while_paused = runs_while_paused_;
  command.bus = bus_;
  mixer_->post(std::move(command));
}

void AudioPlayer::set_sample(SharedSample sample) {
  // Setting the same sample again returns early and does not interrupt what is playing.
  if (sample == sample_) return;
  stop();
  sample_ = std::move(sample);
}

void AudioPlayer::set_volume_db(float db) {
  // std::min would let a NaN through, since its comparison with the limit is false.
  if (std::isnan(db)) return;
  volume_db_ = std::min(db, kMaxVolumeDb);  // -inf stays: silence
  send_params();
}

void AudioPlayer::set_pitch_scale(float pitch) {
  if (!std::isfinite(pitch)) return;
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  send_params();
}

void AudioPlayer::set_polyphony(int voices) {
  polyphony_ = std::clamp(voices, 1, kMaxPolyphony);
  send_params();
}

void AudioPlayer::set_runs_while_paused(bool runs) {
  runs_while_paused_ = runs;
  send_params();
}

void AudioPlayer::set_bus(std::string_view bus_name) {
  if (!mixer_) return;
  BusId bus = mixer_->find_bus(bus_name);
  if (bus == kNoBus) {
    push_warning("Unknown audio bus", "\"" + std::string(bus_name) + "\"; playing on Master");
    bus = kMasterBus;
  }
  set_bus(bus);
}

void AudioPlayer::set_bus(BusId bus) {
  if (!mixer_) return;
  bus_ = mixer_->valid_bus(bus) ? bus : kMasterBus;
  send_params();
}

void AudioPlayer::play(double from_seconds) {
  if (!mixer_ || !sample_) return;
  MixerCommand command;
  command.type = MixerCommand::Type::PlayerPlay;
  command.index = slot_;
  // Negative and non-finite offsets start at the beginning: -2.0 and NaN both become 0.0.
  command.from_seconds = std::isfinite(from_seconds) ? std::max(from_seconds, 0.0) : 0.0;
  command.serial = mixer_->next_serial();
  command.sample = sample_;
  last_play_serial_ = command.serial;
  stopped_ = false;
  mixer_->post(std::move(command));
}

void AudioPlayer::stop() {
  // Set at once, so is_playing() turns false without waiting for the mixer to handle the command.
  stopped_ = true;
  if (!mixer_) return;
  MixerCommand command;
  command.type = MixerCommand::Type::PlayerStop;
  command.index = slot_;
  mixer_->post(std::move(command));
}

int AudioPlayer::active_voices() const {
  if (!mixer_) return 0;
  return mixer_->status_[slot_].active_voices.load(std::memory_order_acquire);
}

bool AudioPlayer::is_playing() const {
  return mixer_ && !stopped_ && mixer_->player_busy(slot_, last_play_serial_);
}

}  // namespace engine
