#pragma once
// The components the game node owns, one slot per seam. Each slot starts with its null
// implementation; a component is installed in its slot (owned here, or a child node the tree
// owns), and the game calls whatever the slot holds. The game's start-up fills the slots that
// are still null with the game's own components; a test installs one first and the game's is
// never made. A component never becomes a member of the
// game node.
//
// Every game event goes to the components in the order of `Follower`: the looks, the front end,
// the feedback, the line-clear effects, the sound, then the developer tools, the uploader and
// the playtest recorder; extra followers (achievements, tests) come last, in the order they
// followed.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "deal_model/director_notes.hpp"
#include "play/combo_energy.hpp"
#include "play/combo_feedback.hpp"
#include "play/developer_tools.hpp"
#include "play/diagnostic_export.hpp"
#include "play/drop_feedback.hpp"
#include "play/front_end.hpp"
#include "play/game_extension.hpp"
#include "play/game_events.hpp"
#include "play/haptics.hpp"
#include "play/held_piece_presentation.hpp"
#include "play/hud_presentation.hpp"
#include "play/line_clear_effects.hpp"
#include "play/playtest_recorder.hpp"
#include "play/reward_feedback.hpp"
#include "play/round_uploader.hpp"
#include "play/sound.hpp"
#include "play/stage_layers.hpp"

namespace play {

enum class Follower {
  Stage,
  Hud,
  FrontEnd,
  Haptics,
  DropFeedback,
  ComboFeedback,
  ComboEnergy,
  Rewards,
  LineClearEffects,
  Sound,
  DeveloperTools,
  Uploader,
  Recorder,
  Count
};

// One seam's component: the null one until another is installed.
template <class Seam>
class Slot {
 public:
  explicit Slot(std::unique_ptr<Seam> null) : null_(std::move(null)), current_(null_.get()) {}

  Seam& get() const { return *current_; }
  bool is_null() const { return current_ == null_.get(); }
  // The slot owns the component.
  void install(std::unique_ptr<Seam> component) {
    owned_ = std::move(component);
    current_ = owned_ ? owned_.get() : null_.get();
  }
  // The component is a node the scene tree owns (a child of the game node).
  void refer(Seam& component) {
    owned_.reset();
    current_ = &component;
  }
  void reset() { install(nullptr); }

 private:
  std::unique_ptr<Seam> null_;
  std::unique_ptr<Seam> owned_;
  Seam* current_ = nullptr;
};

class Components {
 public:
  Components();

  Slot<StageLayers> stage;
  Slot<HeldPiecePresentation> held_piece;
  Slot<HudPresentation> hud;
  Slot<FrontEnd> front_end;
  Slot<Haptics> haptics;
  Slot<DropFeedback> drop_feedback;
  Slot<ComboFeedback> combo_feedback;
  Slot<ComboEnergy> combo_energy;
  Slot<RewardFeedback> rewards;
  Slot<LineClearEffects> line_clear_effects;
  Slot<Sound> sound;
  Slot<DeveloperTools> developer_tools;
  Slot<DiagnosticExport> diagnostic_export;
  Slot<RoundUploader> uploader;
  Slot<PlaytestRecorder> recorder;
  Slot<dealing::DirectorNotes> director;
  // The game node's variant: the null extension is the plain game node.
  Slot<GameExtension> extension;

  // The component that follows the game's events at `follower`'s place.
  GameEvents& follower(Follower follower) const;
  // Extra followers after the components, in the order they followed; not owned.
  void follow(GameEvents& follower) { extra_.push_back(&follower); }
  void unfollow(GameEvents& follower);

  // Hands one event to every follower in order: notify([](GameEvents& e) { e.focus_lost(); }).
  template <class Tell>
  void notify(const Tell& tell) const {
    for (int i = 0; i < int(Follower::Count); ++i) tell(follower(Follower(i)));
    // Copied: a follower may stop following while it is told.
    const std::vector<GameEvents*> extra = extra_;
    for (GameEvents* follower : extra) tell(*follower);
  }

 private:
  std::vector<GameEvents*> extra_;
};

}  // namespace play
