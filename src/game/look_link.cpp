/*
 * Carries out the steps of a look switch on the running game, partly by rewriting the game's own
 * tray, drag, drop and frame state and partly by passing the step on to one component. The steps
 * that need the incoming look's palette or tile look call _adopt_switcher_look first, so that what
 * follows no longer works with the look on screen so far. The link keeps nothing but a reference
 * to the game, which must outlive it.
 */
#include "game/look_link.hpp"

#include <memory>

#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

bool LookLink::developer_acted_this_round() const {
  return game_.round_.dev_session;
}

void LookLink::stop_line_clear_effect() {
  game_.components_.line_clear_effects.get().stop();
}

// The game's record of the landing is cleared along with the stage, so no index or progress from
// an earlier landing is left behind.
void LookLink::reset_lumen() {
  game_.drop_.lumen_landing_index = -1;
  game_.drop_.lumen_landing_progress = 0.0;
  game_.components_.stage.get().reset_lumen();
}

void LookLink::relayout_for_retro() {
  game_._layout_touch_controls();
  for (std::size_t i = 0; i < game_.tray_.pieces.size(); ++i) {
    PieceControl* piece = game_.tray_.pieces[i];
    // Empty slots are skipped, and so is the piece being dragged: placing it here would snap it
    // back to the tray under the player's finger.
    if (piece == nullptr || int(i) == game_.drag_.active_piece) continue;
    const float scale = game_._tray_scale_for(*piece);
    piece->set_scale({scale, scale});
    piece->set_position(game_._tray_position(int(i), *piece));
  }
}

void LookLink::clear_surface_impulses(int look_id) {
  game_.components_.stage.get().clear_surface_impulses(look_id);
}

void LookLink::set_pencil_style(int style) {
  game_.components_.stage.get().set_pencil_style(style);
}

void LookLink::refresh_developer_status() {
  game_.components_.developer_tools.get().refresh_status();
}

void LookLink::reset_pencil_view() {
  game_.components_.stage.get().reset_pencil_view();
}

void LookLink::resync_pencil_hud() {
  // The display follows the look being switched to, not the one on screen so far.
  game_._adopt_switcher_look();
  game_.components_.hud.get().resync_pencil_hud();
}

void LookLink::restyle_feedback_texts() {
  game_.components_.combo_feedback.get().restyle_texts();
}

void LookLink::set_particle_flags(bool plush, bool rounded, bool glass) {
  game_.components_.drop_feedback.get().set_particle_flags(plush, rounded, glass);
}

void LookLink::prepare_glass_materials() {
  game_.components_.stage.get().prepare_glass_materials();
}

void LookLink::recolor_tray() {
  game_._adopt_switcher_look();
  // The tray's bag refills from the new palette.
  TrayState& tray = game_.tray_;
  // Must come before the loop, or _next_piece_color could still hand out colours left over from
  // the old palette.
  tray.palette_bag.clear();
  for (std::size_t i = 0; i < tray.piece_colors.size(); ++i) {
    // Slots without a piece draw a colour too, so the whole list belongs to the new palette.
    tray.piece_colors[i] = game_._next_piece_color();
    if (i < tray.pieces.size() && tray.pieces[i] != nullptr) {
      tray.pieces[i]->set_piece_color(tray.piece_colors[i], game_.tile_look_);
    }
  }
}

void LookLink::recolor_board_cells() {
  game_._adopt_switcher_look();
  // Only the model is handed over here, no tile; the call to _refresh_colors sits in
  // apply_look_colors.
  themes::recolor_placed_cells(game_.model_, game_.look_switcher_.board_look.palette);
}

void LookLink::rebuild_drop_preview() {
  // Piece -1 and a target far off the board match no real preview, so the cached one cannot be
  // taken for current even if the dragged piece has not moved. With no piece held, the reset alone
  // is enough.
  game_.drag_.preview_cache_piece = -1;
  game_.drag_.preview_cache_target = {-1000, -1000};
  if (game_.drag_.active_piece >= 0) game_._update_preview();
}

void LookLink::switch_voice(int voice) {
  game_.components_.sound.get().follow_voice(voice);
}

void LookLink::apply_look_colors(const themes::ScreenColors& colors,
                                 const themes::FrameStyle& frame, const themes::BoardLook& target,
                                 float wave_progress) {
  game_._adopt_switcher_look();
  // A frame that is null or no panel keeps its style, and the stage, display and cells are still
  // recoloured.
  if (auto* panel = dynamic_cast<engine::Panel*>(game_.board_.frame)) {
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = frame.fill;
    style->set_corner_radius_all(frame.corner_radius);
    style->set_border_width_all(float(frame.border_width));
    style->border_color = frame.border;
    style->border_blend = frame.border_blend;
    style->shadow_color = frame.shadow_color;
    style->shadow_size = float(frame.shadow_size);
    style->shadow_offset = frame.shadow_offset;
    style->shadow_core_covered = frame.shadow_core_covered;
    panel->set_style(std::move(style));
  }
  game_.components_.stage.get().apply_look_colors(colors, frame, target, wave_progress);
  game_._restyle_hud();
  // The cells read the blended empty colour and the look wave from the switcher.
  game_._refresh_colors();
}

}  // namespace game
