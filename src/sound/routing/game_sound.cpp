/*
 * Builds the game's sound routing: an adapter answers the routing's questions from the play view,
 * the components and the run clock, and the factory joins it to a new bank builder, the mixer and
 * the process-wide sample stores. Answers are read live at each call, so the routing sees the
 * current look, combo and mute setting.
 */
#include "sound/routing/game_sound.hpp"

#include "engine/core/node.hpp"
#include "play/components.hpp"

namespace sound {
namespace {

class PlayFacts final : public SoundFacts {
 public:
  // The view and the components are held by reference and must outlive the routing; the clock is
  // owned.
  PlayFacts(const play::PlayView& view, play::Components& components, RunClock clock)
      : view_(view), components_(components), clock_(std::move(clock)) {}

  std::int64_t now_ms() const override { return clock_(); }
  bool muted() const override { return view_.records().setting_muted; }
  int look_id() const override { return view_.look_id(); }
  bool toybox_look() const override { return view_.board_look().toybox; }
  int combo_level() const override { return view_.combo_level(); }
  bool round_in_play() const override { return view_.shell_mode() == "play"; }
  bool round_over() const override { return view_.is_game_over(); }
  int placements() const override { return view_.director_moves(); }
  // A negative slot means that no piece is held.
  bool piece_held() const override { return view_.held_piece().slot >= 0; }
  int pencil_clear_style() const override {
    return components_.stage.get().pencil_last_clear_style();
  }
  // The one member that acts instead of answering: it starts the stage's light sweep. It can be
  // const because the components are reached through a reference.
  void lumen_clear_starts(bool board_clear, int notes, double beat) const override {
    components_.stage.get().play_lumen_clear(board_clear, notes, beat);
  }

 private:
  const play::PlayView& view_;
  play::Components& components_;
  RunClock clock_;
};

// The facts live beside the routing that reads them, and die with it.
struct FactsHolder {
  FactsHolder(const play::PlayView& view, play::Components& components, RunClock clock)
      : facts(view, components, std::move(clock)) {}
  PlayFacts facts;
};

// FactsHolder has to stay the first base. Bases are built in declaration order, and the
// SoundRouting constructor already calls facts.look_id(); on destruction the facts go last.
class GameSound final : private FactsHolder, public SoundRouting {
 public:
  GameSound(const play::PlayContext& context, engine::Mixer& mixer, RunClock clock,
            SoundBankBuilder& builder)
      : FactsHolder(context.view, context.components, std::move(clock)),
        SoundRouting(mixer, facts, builder,
                     {SoundStore::process_store(), foley::RecordedStore::process_store()}) {}
};

}  // namespace

std::unique_ptr<SoundRouting> make_game_sound(const play::PlayContext& context,
                                              engine::Mixer& mixer, RunClock clock) {
  // The builder is a child of the game node: it renders a slice every frame, paused or not.
  SoundBankBuilder* builder = context.host.add_child(std::make_unique<SoundBankBuilder>());
  // The host node takes the builder, the routing only a reference. The builder must still exist
  // when the routing is destroyed, since that destructor disconnects from its signals.
  return std::make_unique<GameSound>(context, mixer, std::move(clock), *builder);
}

}  // namespace sound
