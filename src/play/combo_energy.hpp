#pragma once
// How the whole play screen answers a running combo apart from words: the combo atmosphere, the
// vignette and border breath, the satisfaction particles and the score heart. The game pushes the
// combo state into them (and into the look layers they drive) whenever it may have changed.

#include "engine/core/math.hpp"
#include "play/game_events.hpp"

namespace engine {
class CanvasItem;
}

namespace play {

class ComboEnergy : public GameEvents {
 public:
  // After a round start and end, a resume, a relayout and every heads-up refresh.
  virtual void sync_combo_lights() = 0;
  // Every frame from the look layers' sync, near its end (and with 0 from the combo lights):
  // the score heart, the vignette, the ring, the satisfaction pool. `moving`: motion on, in
  // play, the round running.
  virtual void sync_visual_energy(double /*delta*/, bool /*moving*/) {}
  // The score heart's beat, 0 at rest to 1 at the peak of a beat, and its swell after a clear.
  virtual float score_heart_beat() const { return 0.0f; }
  virtual float score_heart_hit() const { return 0.0f; }
  // A few small look-shaped details thrown from `point` (logical units); `look_id` picks their
  // shape. Placements and feedback words call it; outside play it does nothing.
  virtual void satisfaction_burst(engine::Vector2 /*point*/, engine::Color /*tint*/,
                                  int /*look_id*/, int /*amount*/, float /*power*/ = 1.0f) {}
  // Draws the atmosphere's particles of one depth (0 far, 1 middle, 2 near) into `canvas`, in
  // the game node's logical coordinates: the chrome mirror draws the field a second time.
  virtual void draw_depth(engine::CanvasItem& /*canvas*/, int /*depth*/) {}
  // The home page and the board editor empty the atmosphere directly.
  virtual void clear_atmosphere() {}
};

// The seam's null form, held until the game installs the combo energy (and by tests that leave
// the seam empty).
class NullComboEnergy final : public ComboEnergy {
 public:
  void sync_combo_lights() override {}
};

}  // namespace play
