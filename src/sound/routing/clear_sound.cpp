// The clear sound of a move, chosen by the look in which the move was made: a board clear may
// already have switched the look. Recorded clears for Retro, the toybox and the erasers of
// pencil and clay, the ceramic chime, and elsewhere a phrase of the voice's note ladder whose
// length follows the lines and whose pitch climbs with the combo.

#include <algorithm>

#include "sound/foley/recorded_sets.hpp"
#include "sound/foley/special_voices.hpp"
#include "sound/phrase_cache.hpp"
#include "sound/routing/clear_pitch.hpp"
#include "sound/routing/routed_looks.hpp"
#include "sound/routing/sound_routing.hpp"
#include "sound/sound_events.hpp"
#include "sound/sound_loudness.hpp"

namespace sound {
namespace {

using namespace routed_looks;

std::string_view recorded_mark(bool board_clear) { return board_clear ? "all_clear" : "clear"; }

}  // namespace

int SoundRouting::eraser_style(int look_id) {
  // The pencil view alternates its strokes itself; the clay eraser's alternate here.
  if (look_id != CLAY) return facts_.pencil_clear_style();
  const int style = next_clay_clear_style_;
  next_clay_clear_style_ = style == 1 ? 2 : 1;
  return style;
}

void SoundRouting::clear(const play::ClearSound& sound) {
  pending_round_sound_.clear();
  route_clear(sound);
  if (!facts_.muted() && !clear_playing()) ++silent_clears_;
}

void SoundRouting::route_clear(const play::ClearSound& sound) {
  const int look = sound.event_look_id;
  const bool board = sound.board_empty;
  if (look == RETRO) {
    if (facts_.muted()) return;
    stop_feedback();
    play_clear(foley::RetroSound::clear_stream(sound.lines, board, recorded_), recorded_mark(board),
               1.0f, -11.0f);
    return;
  }
  if (sound.toybox_sound) {
    if (facts_.muted()) return;
    stop_feedback();
    play_clear(foley::ToyboxFoley::clear_stream(sound.lines, board, recorded_),
               recorded_mark(board), 1.0f, board ? -10.5f : -12.0f);
    return;
  }
  if (look == PENCIL || look == CLAY) {
    const std::string motion = eraser_style(look) == 2 ? "03_bogen" : "02_parallel";
    const std::string event = std::string(board ? "brett" : "linie") + "_radieren_" + motion;
    const float pitch =
        look == CLAY ? 1.0f
                     : static_cast<float>(pencil_clear_pitch(facts_.combo_level(), sound.lines));
    stop_feedback();
    play_clear(theme_foley(look, event), recorded_mark(board), pitch, board ? -8.5f : -10.5f);
    return;
  }
  if (look == CERAMIC) {
    stop_feedback();
    play_clear(foley::CeramicVoice::stream(true), recorded_mark(board), board ? 1.14f : 1.0f,
               -10.5f);
    return;
  }
  play_ladder(sound);
}

void SoundRouting::play_ladder(const play::ClearSound& sound) {
  const int look = sound.event_look_id;
  const bool board = sound.board_empty;
  const bool lumen = look == LUMEN;
  // Glitch and Wasser keep their own voices even when a board clear has switched the look.
  const int voice = look == GLITCH ? 8 : look == WATER ? 9 : sound_choice_;
  const engine::SharedSample ladder =
      lumen ? LumenAudio::voice("line_ladder", recorded_) : sound_stream("line_ladder", voice);
  const double combo_pitch = clear_sound_pitch(facts_.combo_level());
  const double pitch = combo_pitch * (board ? BOARD_CLEAR_PITCH : 1.0);
  const int held = ladder ? static_cast<int>(ladder->frame_count() / CHUNK_SAMPLES) : 0;
  const int notes = held == 0 ? 1 : std::min(ladder_note_count(sound.lines, board), held);
  if (lumen) {
    // The light sweep follows the phrase: one note is a chunk of the ladder at the pitch.
    const int rate = ladder && ladder->sample_rate > 0 ? ladder->sample_rate : MIX_RATE;
    facts_.lumen_clear_starts(board, notes, double(CHUNK_SAMPLES) / rate / pitch);
  }
  if (held == 0) {
    // No ladder yet: the bank's own clear event, if that exists.
    if (play_feedback(board ? "all_clear" : "clear", static_cast<float>(combo_pitch), -10.5f,
                      voice) &&
        lumen) {
      send_lumen_reverb(*clear_audio_);
    }
    return;
  }
  stop_feedback();
  // A line clear spreads fast notes apart so their onsets stay distinct; a board clear and the
  // Lumen ladder always run back to back.
  const int spacing = !board && !lumen ? line_clear_spacing(pitch) : CHUNK_SAMPLES;
  const engine::SharedSample phrase = synthesised_.phrases().phrase(
      ladder, lumen ? LumenAudio::PHRASE_CACHE_ID : voice, notes, spacing);
  const int trim_voice = lumen ? sound_choice_ : voice;
  const double level =
      (board ? -9.5 : -10.5) + SoundLoudness::ladder_db(trim_voice, pitch, notes);
  play_clear(phrase, board ? "all_clear" : "line_ladder", static_cast<float>(pitch),
             static_cast<float>(level));
  if (lumen && clear_audio_) send_lumen_reverb(*clear_audio_);
}

}  // namespace sound
