/*
 * Turns a place in the event order into the component standing there now. `notify` asks `follower`
 * for each place in turn, then tells the extras. Each lookup reads the slot anew, so a component
 * installed during an event still hears it if its place is yet to come.
 */
#include "play/components.hpp"

#include <algorithm>

namespace play {

Components::Components()
    : stage(std::make_unique<NullStageLayers>()),
      held_piece(std::make_unique<PlainHeldPiece>()),
      hud(std::make_unique<NullHudPresentation>()),
      front_end(std::make_unique<NullFrontEnd>()),
      haptics(std::make_unique<NullHaptics>()),
      drop_feedback(std::make_unique<NullDropFeedback>()),
      combo_feedback(std::make_unique<NullComboFeedback>()),
      combo_energy(std::make_unique<NullComboEnergy>()),
      rewards(std::make_unique<NullRewardFeedback>()),
      line_clear_effects(std::make_unique<NullLineClearEffects>()),
      sound(std::make_unique<NullSound>()),
      developer_tools(std::make_unique<NullDeveloperTools>()),
      diagnostic_export(std::make_unique<NullDiagnosticExport>()),
      uploader(std::make_unique<NullRoundUploader>()),
      recorder(std::make_unique<NullPlaytestRecorder>()),
      director(std::make_unique<dealing::PipelineModeDirectorNotes>()),
      extension(std::make_unique<NullGameExtension>()) {}

// The held piece, diagnostic export, director and extension slots have no case, so `notify` does
// not reach them here.
GameEvents& Components::follower(Follower follower) const {
  switch (follower) {
    case Follower::Stage:
      return stage.get();
    case Follower::Hud:
      return hud.get();
    case Follower::FrontEnd:
      return front_end.get();
    case Follower::Haptics:
      return haptics.get();
    case Follower::DropFeedback:
      return drop_feedback.get();
    case Follower::ComboFeedback:
      return combo_feedback.get();
    case Follower::ComboEnergy:
      return combo_energy.get();
    case Follower::Rewards:
      return rewards.get();
    case Follower::LineClearEffects:
      return line_clear_effects.get();
    case Follower::Sound:
      return sound.get();
    case Follower::DeveloperTools:
      return developer_tools.get();
    case Follower::Uploader:
      return uploader.get();
    case Follower::Recorder:
      return recorder.get();
    // `notify` stops before Count; passing it yields the stage.
    case Follower::Count:
      break;
  }
  return stage.get();
}

void Components::unfollow(GameEvents& follower) {
  // Removes every entry of this follower, keeping the others' order; an unknown one changes
  // nothing. Called while the extras are being told, it leaves `notify`'s copy untouched, so the
  // follower must outlive that event.
  extra_.erase(std::remove(extra_.begin(), extra_.end(), &follower), extra_.end());
}

}  // namespace play
