/*
 * Turns play and interface events into sounds on a handful of mixer players. A sound is looked for
 * first among the look's recordings, then in the synthesised bank of the current voice, which the
 * builder delivers later through signals. Until then a move may stay silent, while a round sound
 * waits in a single slot with a deadline. The clear player is shared by clears and round sounds,
 * and its mark tells which one it holds. create_feedback_players must have run before either can
 * be heard.
 */
#include "sound/routing/sound_routing.hpp"

#include <algorithm>

#include "sound/foley/foley_events.hpp"
#include "sound/foley/recorded_sets.hpp"
#include "sound/foley/special_voices.hpp"
#include "sound/routing/routed_looks.hpp"
#include "sound/sound_loudness.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace sound {
namespace {

using namespace routed_looks;

// The voices whose placement varies its pitch a little, like a hand tapping.
constexpr int DRIFTING_PLACE_VOICE = 9;

constexpr float ROUND_SOUND_DB = -12.0f;

// The voice a sample was synthesised for, or the current one for recordings.
int voice_of(const engine::SharedSample& sample, int fallback) {
  // Level trims belong to the voice that rendered the sample, which may differ from the current
  // choice.
  return sample && sample->voice ? *sample->voice : fallback;
}

}  // namespace

SoundRouting::SoundRouting(engine::Mixer& mixer, const SoundFacts& facts,
                           SoundBankBuilder& builder, Stores stores,
                           std::optional<std::uint64_t> pitch_seed)
    : mixer_(mixer),
      facts_(facts),
      builder_(builder),
      synthesised_(stores.synthesised),
      recorded_(stores.recorded),
      ui_audio_(mixer.create_player()),
      pickup_audio_(mixer.create_player()),
      placement_audio_(mixer.create_player()) {
  // A fixed seed makes the placement pitch drift repeatable.
  if (pitch_seed) {
    pitch_random_.seed(*pitch_seed);
  } else {
    pitch_random_.randomize();
  }
  ui_audio_.set_volume_db(UI_DB);
  ui_audio_.set_runs_while_paused(true);
  // Requesting the tick here has it synthesised now instead of at the first button press.
  ui_audio_.set_sample(foley::InteractionSound::stream());
  pickup_audio_.set_volume_db(PICKUP_DB);
  placement_audio_.set_volume_db(PLACEMENT_DB);
  placement_audio_.set_polyphony(PLACEMENT_POLYPHONY);
  // Connected before follow_voice requests a bank, so its answer cannot be missed. Both handlers
  // capture `this`, which is why the destructor has to disconnect them.
  bank_connection_ = builder_.bank_ready.connect(
      [this](int voice, const SoundBank& bank) { on_bank_ready(voice, bank); });
  event_connection_ = builder_.event_ready.connect(
      [this](int voice, std::string_view event, engine::SharedSample sample) {
        on_event_ready(voice, event, sample);
      });
  follow_voice(themes::look_voice(facts_.look_id()));
}

SoundRouting::~SoundRouting() {
  builder_.bank_ready.disconnect(bank_connection_);
  builder_.event_ready.disconnect(event_connection_);
}

// Each player is made only if absent, so repeated calls are harmless. Before the first call
// play_feedback returns false and a queued round sound stays pending.
void SoundRouting::create_feedback_players() {
  if (!clear_audio_) {
    clear_audio_ = mixer_.create_player();
    clear_audio_->set_volume_db(CLEAR_DB);
  }
  if (!toybox_score_audio_) {
    toybox_score_audio_ = mixer_.create_player();
    toybox_score_audio_->set_volume_db(TOYBOX_SCORE_DB);
    toybox_score_audio_->set_sample(foley::ToyboxFoley::stream(foley::POINTS, recorded_));
  }
}

// --- voice ---

void SoundRouting::follow_voice(int voice) {
  // An out-of-range voice falls to the nearest valid one. Everything below uses the clamped
  // number.
  sound_choice_ = std::clamp(voice, 0, VOICE_COUNT - 1);
  stop_feedback();
  pickup_audio_.stop();
  if (home_impact_audio_) home_impact_audio_->stop();
  // The old voice's tap is dropped before the new bank is requested; in the other order, an answer
  // arriving during the request would be wiped.
  give_placement(nullptr);
  builder_.request(sound_choice_);
}

void SoundRouting::on_bank_ready(int voice, const SoundBank& bank) {
  // The builder may still report a voice that has since been left; its samples must not replace
  // the current ones.
  if (voice != sound_choice_) return;
  give_placement(bank.get("place"));
  try_round_sound();
}

void SoundRouting::on_event_ready(int voice, std::string_view event,
                                  const engine::SharedSample& sample) {
  if (voice != sound_choice_) return;
  // The tap becomes usable as soon as it is rendered, ahead of the complete bank.
  if (event == "place") give_placement(sample);
  try_round_sound();
}

void SoundRouting::give_placement(engine::SharedSample place) {
  // Kept apart from the player because placement_audio_ also plays recordings and the ceramic tap,
  // which replace its sample.
  voice_place_ = std::move(place);
  placement_audio_.set_sample(voice_place_);
}

bool SoundRouting::voice_ready() const {
  return theme_foley(facts_.look_id(), foley::START_PRESS) != nullptr ||
         sound_stream("place") != nullptr;
}

// --- samples ---

engine::SharedSample SoundRouting::sound_stream(std::string_view event, int concept_id) const {
  // A negative concept_id means the current voice, and only then does Lumen answer with its
  // recordings. An explicit number goes to the synthesised banks whatever the look.
  if (concept_id < 0 && facts_.look_id() == LUMEN) return LumenAudio::voice(event, recorded_);
  const int voice = concept_id < 0 ? sound_choice_ : std::min(concept_id, VOICE_COUNT - 1);
  if (const SoundBank* bank = synthesised_.bank(voice)) return bank->get(event);
  // While the bank is still being rendered, events already finished can be taken from the
  // builder's working copy.
  if (builder_.job() == voice) return builder_.working().get(event);
  return nullptr;
}

engine::SharedSample SoundRouting::theme_foley(int look_id, std::string_view event) const {
  // The toybox flag describes the current look only, so an event made under an earlier look falls
  // through to that look's own recordings.
  if (look_id == facts_.look_id() && uses_toybox_sound()) {
    return foley::ToyboxFoley::stream(event, recorded_);
  }
  if (look_id == RETRO) return foley::RetroSound::foley(event, recorded_);
  if (look_id == PENCIL || look_id == CLAY) {
    return foley::ThemeFoley::stream(look_id == CLAY, event, recorded_);
  }
  return nullptr;
}

// --- playing ---

void SoundRouting::play_on(engine::AudioPlayer& player, const engine::SharedSample& sample,
                           float pitch, float volume_db) {
  // A new sample cuts the player's other voices, so the same one is not given again.
  if (player.sample() != sample) player.set_sample(sample);
  // Set on every play, since one player serves sounds of different pitch and level.
  player.set_pitch_scale(pitch);
  player.set_volume_db(volume_db);
  player.play();
}

void SoundRouting::play_clear(const engine::SharedSample& sample, std::string_view mark,
                              float pitch, float volume_db) {
  // Without a player or a sample this does nothing, not even stopping what is playing.
  if (!clear_audio_ || !sample) return;
  clear_audio_->set_mark(std::string(mark));
  play_on(*clear_audio_, sample, pitch, volume_db);
}

bool SoundRouting::play_feedback(std::string_view event, float pitch, float volume_db,
                                 int concept_id) {
  engine::SharedSample sample;
  // Only these two events have theme recordings here; when one is found, concept_id plays no part.
  if (event == "start") sample = theme_foley(facts_.look_id(), foley::ROUND_START);
  if (event == "game_over") sample = theme_foley(facts_.look_id(), foley::GAME_OVER);
  if (!sample) sample = sound_stream(event, concept_id);
  // Checked before stop_feedback, so a failed attempt leaves the sounding feedback alone.
  if (!sample || !clear_audio_) return false;
  stop_feedback();
  play_clear(sample, event, pitch, volume_db);
  return true;
}

// Interface, pickup and home sounds are left running, and a waiting round sound stays queued.
void SoundRouting::stop_feedback() {
  placement_audio_.stop();
  if (clear_audio_) clear_audio_->stop();
  if (toybox_score_audio_) toybox_score_audio_->stop();
  if (lumen_reverb_) lumen_reverb_->stop();
}

void SoundRouting::send_lumen_reverb(const engine::AudioPlayer& source) {
  if (facts_.muted() || !source.sample()) return;
  const double amount = LumenAudio::intensity(facts_.combo_level());
  // Combo levels up to 1 give 0 and return here, so the reverb player is first created when a send
  // will be heard.
  if (!(amount > 0.0)) return;
  if (!lumen_reverb_) lumen_reverb_ = std::make_unique<LumenAudio>(mixer_);
  lumen_reverb_->send_reverb(source, amount);
}

// --- the round's sounds ---

void SoundRouting::queue_round_sound(std::string event) {
  // There is one slot: a newer event replaces the waiting one and gets a fresh deadline. If its
  // sample is missing now, each bank or event signal for the current voice tries again.
  pending_round_sound_ = std::move(event);
  pending_round_deadline_ = facts_.now_ms() + ROUND_SOUND_WAIT_MS;
  try_round_sound();
}

void SoundRouting::try_round_sound() {
  if (pending_round_sound_.empty()) return;
  if (facts_.now_ms() > pending_round_deadline_) {
    pending_round_sound_.clear();
    return;
  }
  // A start sound that would arrive after play has begun or ended is dropped, even within its
  // deadline.
  if (pending_round_sound_ == "start" &&
      (facts_.round_over() || facts_.placements() > 0 || facts_.piece_held())) {
    pending_round_sound_.clear();
    return;
  }
  // On failure the event stays queued for the next signal.
  if (play_feedback(pending_round_sound_, 1.0f, ROUND_SOUND_DB)) pending_round_sound_.clear();
}

// --- the move ---

void SoundRouting::pickup() {
  // A drag ends the wait for the round's start sound and cuts one that is playing.
  pending_round_sound_.clear();
  // The mark check spares a clear that is still ringing on the same player.
  if (clear_audio_ && clear_audio_->mark() == "start") clear_audio_->stop();
  if (facts_.muted() || !pickup_audio_.attached()) return;
  const int look = facts_.look_id();
  if (auto recorded = theme_foley(look, foley::PICKUP)) {
    play_on(pickup_audio_, recorded, 1.0f, -13.0f);
    return;
  }
  const engine::SharedSample place = sound_stream("place");
  if (!place) return;
  const double trim = SoundLoudness::pickup_db(voice_of(place, sound_choice_));
  // Without a recording the pickup is the placement tap played lower, at 0.68 of its pitch, with a
  // trim for its voice.
  play_on(pickup_audio_, place, 0.68f, static_cast<float>(-15.0 + trim));
  // The send has one player, and a different sample cuts its voices; sending during a clear would
  // cut short the clear's own send.
  if (look == LUMEN && !clear_playing()) send_lumen_reverb(pickup_audio_);
}

void SoundRouting::put_back(int event_look_id) {
  if (facts_.muted()) return;
  // The toybox is judged by the current look, Retro by the look of the event. Elsewhere putting
  // back is silent.
  if (uses_toybox_sound()) {
    if (auto back = foley::ToyboxFoley::stream(foley::PUT_BACK, recorded_)) {
      play_on(placement_audio_, back, 1.0f, -18.0f);
    }
  } else if (event_look_id == RETRO) {
    if (auto back = foley::RetroSound::foley(foley::PUT_BACK, recorded_)) {
      play_on(placement_audio_, back, 1.0f, -17.0f);
    }
  }
}

void SoundRouting::placement(const play::PlacementSound& sound) {
  if (facts_.muted() || !placement_audio_.attached()) return;
  const int look = sound.event_look_id;
  engine::SharedSample sample = theme_foley(look, foley::PLACE);
  // Counts theme recordings only; they keep their natural pitch, while the ceramic tap drifts by
  // up to 7 percent either way.
  const bool recorded = sample != nullptr;
  if (!sample && look == CERAMIC) sample = foley::CeramicVoice::stream(false);
  if (!sample && look == LUMEN) sample = LumenAudio::voice("place", recorded_);
  if (!sample) sample = voice_place_;
  if (!sample) return;
  float pitch = 1.0f;
  if (!recorded && (sound_choice_ == DRIFTING_PLACE_VOICE || look == CERAMIC)) {
    pitch = static_cast<float>(pitch_random_.randf_range(0.93, 1.07));
  }
  const bool clearing = clear_playing();
  // A tap under a ringing clear plays 7 dB lower.
  play_on(placement_audio_, sample, pitch, clearing ? -19.0f : -12.0f);
  if (look == LUMEN && !clearing) send_lumen_reverb(placement_audio_);
}

void SoundRouting::score_points() {
  if (facts_.muted() || !uses_toybox_sound() || !facts_.round_in_play() || facts_.round_over()) {
    return;
  }
  // The sample was set once in create_feedback_players, so playing is all that remains.
  if (toybox_score_audio_ && toybox_score_audio_->sample()) toybox_score_audio_->play();
}

// --- the interface ---

void SoundRouting::button_tick() {
  if (facts_.muted() || !ui_audio_.attached()) return;
  const std::int64_t now = facts_.now_ms();
  // A press that comes too soon leaves the stored time alone, so rapid presses do not prolong the
  // wait.
  if (now - ui_last_tick_ms_ < TICK_SPACING_MS) return;
  ui_last_tick_ms_ = now;
  engine::SharedSample sample = theme_foley(facts_.look_id(), foley::MENU_PRESS);
  if (!sample) sample = foley::InteractionSound::stream();
  play_on(ui_audio_, sample, 1.0f, UI_DB);
}

void SoundRouting::home_impact() {
  if (facts_.muted()) return;
  // Made on first use, and running while paused like the interface player.
  if (!home_impact_audio_) {
    home_impact_audio_ = mixer_.create_player();
    home_impact_audio_->set_runs_while_paused(true);
  }
  if (auto recorded = theme_foley(facts_.look_id(), foley::START_PRESS)) {
    play_on(*home_impact_audio_, recorded, 1.0f, -14.0f);
  } else if (auto place = sound_stream("place")) {
    const double trim = SoundLoudness::home_db(voice_of(place, sound_choice_));
    play_on(*home_impact_audio_, place, 1.10f, static_cast<float>(-14.0 + trim));
  } else {
    // Last resort when neither a recording nor a rendered tap exists yet: the interface tick,
    // raised to 1.35.
    play_on(*home_impact_audio_, foley::InteractionSound::stream(), 1.35f, -14.0f);
  }
}

void SoundRouting::shutdown() {
  pending_round_sound_.clear();
  stop_feedback();
  if (home_impact_audio_) home_impact_audio_->stop();
  ui_audio_.stop();
  ui_audio_.set_sample(nullptr);
  pickup_audio_.stop();
  pickup_audio_.set_sample(nullptr);
  // Emptied after the interface player has let go of its sample; a later request renders the tick
  // again.
  foley::InteractionSound::forget();
}

}  // namespace sound
