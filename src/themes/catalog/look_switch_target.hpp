#pragma once
// What a look switch does to the scene: stages, effects, tiles, sound. This interface is the
// seam the play road fills: the game node implements it once its nodes exist; every call is
// optional, so a missing piece is simply not touched.

#include "themes/catalog/board_frame_style.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

// The eight colours that blend from the old look to the new.
struct ScreenColors {
  Color empty{};
  Color top{};
  Color bottom{};
  Color frame{};
  Color edge{};
  Color ink{};
  Color muted{};
  Color accent{};
  bool operator==(const ScreenColors&) const = default;
};

class LookSwitchTarget {
 public:
  virtual ~LookSwitchTarget() = default;

  // `dev_session`: the developer tools acted in this round.
  virtual bool developer_acted_this_round() const { return false; }

  // The look id changed.
  virtual void stop_line_clear_effect() {}
  virtual void reset_lumen() {}  // pending clear, landing and lighting
  // Entering or leaving Retro: touch controls again, tray pieces (not a held one) to their slots.
  virtual void relayout_for_retro() {}

  virtual void clear_surface_impulses(int /*look_id*/) {}
  virtual void set_pencil_style(int /*style*/) {}
  virtual void refresh_developer_status() {}
  virtual void reset_pencil_view() {}
  virtual void resync_pencil_hud() {}
  virtual void restyle_feedback_texts() {}
  virtual void set_particle_flags(bool /*plush*/, bool /*rounded*/, bool /*glass*/) {}
  virtual void prepare_glass_materials() {}

  // Every tray position takes `LookSwitcher::_next_piece_color`, a held piece included.
  virtual void recolor_tray() {}
  // Every occupied cell takes `recolored_cell` of its palette slot.
  virtual void recolor_board_cells() {}
  // Drop the preview cache; with a held piece, its shadow and drop preview anew.
  virtual void rebuild_drop_preview() {}
  virtual void switch_voice(int /*voice*/) {}

  // One step of the colour blend: backdrop tints and accent, frame, glass and lux layers, HUD
  // and board cells (the look wave).
  virtual void apply_look_colors(const ScreenColors& /*colors*/, const FrameStyle& /*frame*/,
                                 const BoardLook& /*target*/, float /*wave_progress*/) {}
};

}  // namespace themes
