#pragma once
// The glass and lux layers of the play screen: the underlays below the empty board, the screen
// copies that let glass panes see what lies behind them, the clear fragments, and the per-frame
// feeding of clock, motion, energy, held-piece light and impact light into every glass and lux
// material. The stage layers own them and run their sync around the stage's own: the lux part
// first (clocks and smoothing), the stage, the lux materials, the chrome reflection, then the
// glass part.
//
// Every point handed to these materials is in normalised screen coordinates; while the viewport
// has no area (a minimised window) there is no screen to measure, and the last good points are
// kept rather than sending non-finite values to the shaders.

#include <memory>
#include <optional>
#include <vector>

#include "engine/os/rng.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/play_view.hpp"
#include "themes/holo/theme.hpp"
#include "themes/opal/opal_light.hpp"

namespace themes {

class GlassBreakFX;

// The last impact light of one material family.
struct ImpactLight {
  engine::Vector2 origin{0.5f, 0.5f};
  double age = 2.0;
  float power = 0.0f;
};

class GlassLuxLayers {
 public:
  static constexpr int UNDERLAY_Z = -2;
  static constexpr int BACKGROUND_COPY_Z = -1;
  static constexpr int FRAGMENTS_Z = 10;    // Z_CLEAR_GHOST
  static constexpr int HAND_COPY_Z = 19;    // Z_DRAG_PIECE - 1
  static constexpr float BOARD_SIDE = 590.0f;

  GlassLuxLayers(const play::PlayView& view, engine::Node& host);
  ~GlassLuxLayers();

  // The lux sync's steps before the stage sync: underlay, clock, energy smoothing, impact age,
  // the Holo hand.
  // `page_covers` while an opaque home page lies over the whole stage: no underlay then.
  void sync_lux_clocks(double delta, bool moving, bool page_covers = false);
  // The lux sync's step after the stage sync: every lux material's frame values, and those of
  // the Chrome look's corner copies.
  void feed_lux_materials(bool moving,
                          const std::vector<std::shared_ptr<engine::ShaderMaterial>>& chrome_corners);
  // The glass sync: underlay, background copy, opal light and glass materials, hand copy.
  // `page_covers` while an opaque home page lies over the whole stage.
  void _sync_glass_layers(double delta, bool moving, bool page_covers = false);

  // Where the Chrome underlay must read its mirrored picture this frame (0 to 1 units of the
  // screen; none: nowhere): the underlay is drawn without the read, and the part of it there
  // again with it, over it. Until told, everywhere.
  void show_floor_mirror(const std::vector<engine::Rect2>& where);

  // A placement's light (the mean centre of its cells, logical units; the lines it cleared).
  void _glass_impulse(engine::Vector2 center, int lines);
  void _lux_impulse(engine::Vector2 center, int lines);
  // One cleared cell's shards.
  void glass_shatter(engine::Vector2 center, engine::Color tint, double delay);
  void lux_shatter(engine::Vector2 center, engine::Color tint, double delay, int kind);
  // The round reset: no fragments, no impact light.
  void round_reset();

  // A point of the host's space in normalised screen coordinates, or
  // `fallback` while the viewport has no area.
  engine::Vector2 _glass_screen_point(engine::Vector2 point, engine::Vector2 fallback) const;

  // --- what the syncs keep, for the stage, tests and tools ---
  double lux_clock() const { return lux_clock_; }
  float reflection_energy() const { return reflection_energy_; }
  const HoloHand& holo_hand() const { return holo_hand_; }
  const ImpactLight& lux_impact() const { return lux_light_; }
  const ImpactLight& glass_impact() const { return glass_light_; }
  const OpalLight& opal_light() const { return opal_light_; }
  engine::ShaderVec3 hand_light() const { return hand_; }
  engine::ColorRect* glass_floor() const { return glass_floor_; }
  engine::ColorRect* lux_floor() const { return lux_floor_; }
  // The parts of the Chrome underlay that read the mirror, in the underlay's own units.
  std::vector<engine::Rect2> floor_mirror_patches() const;
  // The parts of the glass underlay drawn alone, in its own units (none: the whole of it, or
  // none of it).
  std::vector<engine::Rect2> glass_floor_parts() const;
  // The parts of the water underlay drawn rippled, in the underlay's own units.
  std::vector<engine::Rect2> water_floor_parts() const;
  engine::ScreenCopy* background_copy() const { return glass_backbuffer_; }
  engine::ScreenCopy* hand_copy() const { return glass_hand_buffer_; }
  GlassBreakFX* glass_breaker() const { return glass_breaker_; }
  GlassBreakFX* lux_breaker() const { return lux_breaker_; }
  engine::Rng& visual_random() { return random_; }

 private:
  void update_hand(bool moving);
  // Lays the Chrome underlay's mirror patch over where the mirror must be read; hidden elsewhere.
  void place_floor_patch(bool chrome);
  void place_water_floor();
  // The glass underlay for a look that wears it or not: whole, or only where the panes over an
  // opaque home page read the copy of it.
  void place_glass_floor(bool glass, bool page_covers);
  std::optional<std::vector<engine::Rect2>> floor_read_parts() const;
  // How far beyond itself a pane reads the copy behind it, in viewport pixels; negative when
  // that cannot be told.
  float pane_reach() const;
  bool glass_fragments_alive() const;

  const play::PlayView& view_;
  engine::Node& host_;
  engine::ColorRect* glass_floor_ = nullptr;
  engine::ScreenCopy* glass_backbuffer_ = nullptr;
  engine::ScreenCopy* glass_hand_buffer_ = nullptr;
  GlassBreakFX* glass_breaker_ = nullptr;
  engine::ColorRect* lux_floor_ = nullptr;
  class FloorPatch;
  FloorPatch* floor_patch_ = nullptr;
  std::vector<FloorPatch*> water_parts_;
  FloorPatch* glass_floor_parts_ = nullptr;
  std::vector<engine::Rect2> floor_mirror_{engine::Rect2(0, 0, 1, 1)};
  GlassBreakFX* lux_breaker_ = nullptr;

  double lux_clock_ = 0.0;
  float reflection_energy_ = 0.0f;
  HoloHand holo_hand_;
  ImpactLight lux_light_;
  ImpactLight glass_light_;
  OpalLight opal_light_;
  // The hand point (x, y) and strength of this frame.
  engine::ShaderVec3 hand_{0.5f, 0.5f, 0.0f};
  // The sun beam's own stream: the stage has no reach into the game's visual generator.
  engine::Rng random_;
};

}  // namespace themes
