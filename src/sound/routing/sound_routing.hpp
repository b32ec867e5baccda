#pragma once
// The game's sound: a fixed set of sample players on the mixer and the routing that gives each
// sound event its sample, in this order of preference: the look's recorded foley, the look's
// synthesised voice with its loudness trims, the Lumen recordings, the synthesised tick. A
// missing sample is never an error: the route falls back, and where nothing is left the event
// is silent. Mute is the only setting; the master bus carries it, and the events that must stay
// in step with the picture (round sounds, most clears) still start into the muted bus.
// Main thread only; the mixer renders on the audio thread from the commands the players post.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/os/rng.hpp"
#include "play/sound.hpp"
#include "sound/foley/recorded_store.hpp"
#include "sound/routing/lumen_audio.hpp"
#include "sound/routing/sound_facts.hpp"
#include "sound/sound_bank_builder.hpp"
#include "sound/sound_store.hpp"

namespace sound {

// Levels in dB at which the players are made.
inline constexpr float UI_DB = -17.0f;
inline constexpr float PICKUP_DB = -13.0f;
inline constexpr float PLACEMENT_DB = -10.0f;
inline constexpr float CLEAR_DB = -14.0f;
inline constexpr float TOYBOX_SCORE_DB = -13.0f;
inline constexpr int PLACEMENT_POLYPHONY = 3;
// A queued round sound waits this long for its voice.
inline constexpr std::int64_t ROUND_SOUND_WAIT_MS = 1200;
// Interface presses closer than this give one tick.
inline constexpr std::int64_t TICK_SPACING_MS = 35;

class SoundRouting : public play::Sound {
 public:
  struct Stores {
    SoundStore& synthesised;
    foley::RecordedStore& recorded;
  };

  // `builder` is the voice builder the routing asks for banks and listens to; it lives in the
  // scene tree (it renders each frame, also while paused) and must outlive the routing.
  SoundRouting(engine::Mixer& mixer, const SoundFacts& facts, SoundBankBuilder& builder,
               Stores stores, std::optional<std::uint64_t> pitch_seed = std::nullopt);
  ~SoundRouting() override;

  // play::Sound
  void create_feedback_players() override;
  void follow_voice(int voice) override;
  void pickup() override;
  void put_back(int event_look_id) override;
  void placement(const play::PlacementSound& sound) override;
  void clear(const play::ClearSound& sound) override;
  void queue_round_start() override { queue_round_sound("start"); }
  void queue_game_over() override { queue_round_sound("game_over"); }
  void drop_queued_round_sound() override { pending_round_sound_.clear(); }
  void stop_feedback() override;
  void button_tick() override;
  void home_impact() override;
  bool voice_ready() const override;
  void score_points() override;
  void shutdown() override;

  // The sample of a bank event for a voice (negative: the current one; in the Lumen look the
  // recorded voice), finished or still being built, or none. Nothing is synthesised here.
  engine::SharedSample sound_stream(std::string_view event, int concept_id = -1) const;
  // The recorded foley of an event in a look (the look at the time of the event), or none.
  engine::SharedSample theme_foley(int look_id, std::string_view event) const;
  // Plays an event on the clear player; false when there is no sample (nothing changes).
  bool play_feedback(std::string_view event, float pitch = 1.0f, float volume_db = -10.5f,
                     int concept_id = -1);
  void send_lumen_reverb(const engine::AudioPlayer& source);

  int sound_choice() const { return sound_choice_; }
  // Clears that started no sound while the player could hear them (no sample yet, or none).
  int silent_clears() const { return silent_clears_; }
  const std::string& pending_round_sound() const { return pending_round_sound_; }

  // The players, for the game's tests and the soak; absent ones are null.
  const engine::AudioPlayer* ui_audio() const { return &ui_audio_; }
  const engine::AudioPlayer* pickup_audio() const { return &pickup_audio_; }
  const engine::AudioPlayer* placement_audio() const { return &placement_audio_; }
  const engine::AudioPlayer* clear_audio() const { return clear_audio_ ? &*clear_audio_ : nullptr; }
  const engine::AudioPlayer* toybox_score_audio() const {
    return toybox_score_audio_ ? &*toybox_score_audio_ : nullptr;
  }
  const engine::AudioPlayer* home_impact_audio() const {
    return home_impact_audio_ ? &*home_impact_audio_ : nullptr;
  }
  const LumenAudio* lumen_reverb() const { return lumen_reverb_.get(); }

 private:
  void queue_round_sound(std::string event);
  void try_round_sound();
  void on_bank_ready(int voice, const SoundBank& bank);
  void on_event_ready(int voice, std::string_view event, const engine::SharedSample& sample);
  void give_placement(engine::SharedSample place);
  bool uses_toybox_sound() const { return facts_.toybox_look(); }
  bool clear_playing() const { return clear_audio_ && clear_audio_->is_playing(); }
  void play_on(engine::AudioPlayer& player, const engine::SharedSample& sample, float pitch,
               float volume_db);
  void play_clear(const engine::SharedSample& sample, std::string_view mark, float pitch,
                  float volume_db);
  void route_clear(const play::ClearSound& sound);
  void play_ladder(const play::ClearSound& sound);
  int eraser_style(int look_id);

  engine::Mixer& mixer_;
  const SoundFacts& facts_;
  SoundBankBuilder& builder_;
  SoundStore& synthesised_;
  foley::RecordedStore& recorded_;
  engine::Rng pitch_random_;

  engine::AudioPlayer ui_audio_;
  engine::AudioPlayer pickup_audio_;
  engine::AudioPlayer placement_audio_;
  std::optional<engine::AudioPlayer> clear_audio_;
  std::optional<engine::AudioPlayer> toybox_score_audio_;
  std::optional<engine::AudioPlayer> home_impact_audio_;
  std::unique_ptr<LumenAudio> lumen_reverb_;
  engine::SharedSample voice_place_;  // the current voice's "place" once built

  int sound_choice_ = 0;
  std::string pending_round_sound_;
  std::int64_t pending_round_deadline_ = 0;
  std::int64_t ui_last_tick_ms_ = -100;
  int next_clay_clear_style_ = 1;
  int silent_clears_ = 0;
  engine::ConnectionId bank_connection_ = 0;
  engine::ConnectionId event_connection_ = 0;
};

}  // namespace sound
