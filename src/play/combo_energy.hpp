#pragma once
// How the whole play screen answers a running combo apart from words: the combo atmosphere, the
// vignette and border breath, the satisfaction particles and the score heart. The game pushes the
// combo state into them (and into the look layers they drive) whenever it may have changed.

#include "play/game_events.hpp"

namespace play {

class ComboEnergy : public GameEvents {
 public:
  // After a round start and end, a resume, a relayout and every heads-up refresh.
  virtual void sync_combo_lights() = 0;
  // The score heart's beat, 0 at rest to 1 at the peak of a beat.
  virtual float score_heart_beat() const { return 0.0f; }
};

// STAND-IN until the combo energy lands: no atmosphere to sync.
class NullComboEnergy final : public ComboEnergy {
 public:
  void sync_combo_lights() override {}
};

}  // namespace play
