#pragma once
// The game node as a look switch sees it: what the switch does to the tray, the board cells, the
// drop preview and the frame is the game's own; every other step goes to the component whose
// layer it concerns (stage, heads-up display, feedback, line-clear effects, sound, developer
// tools). Main thread only.

#include "themes/catalog/look_switch_target.hpp"

namespace game {

class Game;

class LookLink final : public themes::LookSwitchTarget {
 public:
  explicit LookLink(Game& game) : game_(game) {}

  bool developer_acted_this_round() const override;
  void stop_line_clear_effect() override;
  void reset_lumen() override;
  void relayout_for_retro() override;
  void clear_surface_impulses(int look_id) override;
  void set_pencil_style(int style) override;
  void refresh_developer_status() override;
  void reset_pencil_view() override;
  void resync_pencil_hud() override;
  void restyle_feedback_texts() override;
  void set_particle_flags(bool plush, bool rounded, bool glass) override;
  void prepare_glass_materials() override;
  void recolor_tray() override;
  void recolor_board_cells() override;
  void rebuild_drop_preview() override;
  void switch_voice(int voice) override;
  void apply_look_colors(const themes::ScreenColors& colors, const themes::FrameStyle& frame,
                         const themes::BoardLook& target, float wave_progress) override;

 private:
  Game& game_;
};

}  // namespace game
