#pragma once
// How the whole play screen answers a running combo apart from words: the combo atmosphere, the
// vignette and border breath, the satisfaction particles and the score heart. The game pushes the
// combo state into them (and into the look layers they drive) whenever it may have changed.

#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "play/game_events.hpp"

namespace engine {
class CanvasItem;
class Control;
class Material;
class Texture;
}  // namespace engine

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
  // The flat score heart's rectangle, which a look's own scene may dress in its own material;
  // null before the combo energy exists.
  virtual engine::Control* score_heart_node() const { return nullptr; }
  // A few small look-shaped details thrown from `point` (logical units); `look_id` picks their
  // shape. Placements and feedback words call it; outside play it does nothing.
  virtual void satisfaction_burst(engine::Vector2 /*point*/, engine::Color /*tint*/,
                                  int /*look_id*/, int /*amount*/, float /*power*/ = 1.0f) {}
  // Draws the atmosphere's particles of one depth (0 far, 1 middle, 2 near) into `canvas`, in
  // the game node's logical coordinates: the chrome mirror draws the field a second time.
  virtual void draw_depth(engine::CanvasItem& /*canvas*/, int /*depth*/) {}
  // The material of that depth's layer (its blur and the look's motif treatment), which such a
  // copy wears too; null before the atmosphere exists.
  virtual std::shared_ptr<engine::Material> depth_material(int /*depth*/) const { return nullptr; }
  // The home page and the board editor empty the atmosphere directly.
  virtual void clear_atmosphere() {}
  // The atmosphere's motif masks, which the line-edge particles of a clear take their motif
  // from by index; none before the atmosphere exists.
  virtual int motif_count() const { return 0; }
  virtual std::shared_ptr<engine::Texture> motif_texture(int /*index*/) const { return nullptr; }
  // The combo popup's halo: made hidden inside the popup when the popup is built; every
  // presented word hides it again and restarts its age. Nothing shows it.
  virtual void create_combo_halo(engine::Control& /*popup*/) {}
  virtual void reset_combo_halo() {}
  // The tint of the breathing glow ring around the board for the current look and combo (the
  // Glitch look's clear lights the board with it); none from the null form.
  virtual std::optional<engine::Color> border_breath_tint() const { return std::nullopt; }
  // Developer tools and the frame benchmark: everything here answers as if the combo stood at
  // `level`; nullopt returns to the game's own combo.
  virtual void preview_combo(std::optional<int> /*level*/) {}
};

// The seam's null form, held until the game installs the combo energy (and by tests that leave
// the seam empty).
class NullComboEnergy final : public ComboEnergy {
 public:
  void sync_combo_lights() override {}
};

}  // namespace play
