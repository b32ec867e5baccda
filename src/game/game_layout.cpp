// The portrait layout: 664 logical units wide and at least 1230 tall, scaled uniformly into the
// safe area and centred. The game node carries the scale and origin, so everything on the play
// screen is positioned in logical units.

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/os/os_info.hpp"
#include "engine/render/button.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/play_header.hpp"

namespace game {

engine::Rect2 Game::_safe_view_rect() const {
  const engine::SceneTree* tree = get_tree();
  const engine::Vector2i size =
      tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{720, 1280};
  // Desktops have no cut-outs: the whole visible rectangle is safe.
  return {{0, 0}, {float(size.x), float(size.y)}};
}

void Game::_configure_viewport() {
  const engine::Rect2 safe = _safe_view_rect();
  layout_.layout_scale = std::max(
      0.01f, std::min(safe.size.x / PORTRAIT_MIN_WIDTH, safe.size.y / PORTRAIT_MIN_HEIGHT));
  layout_.logical_size = {PORTRAIT_MIN_WIDTH, safe.size.y / layout_.layout_scale};
  layout_.layout_origin =
      safe.position +
      engine::Vector2{(safe.size.x - PORTRAIT_MIN_WIDTH * layout_.layout_scale) / 2, 0};
  set_anchors_preset(engine::LayoutPreset::TopLeft);
  set_size(layout_.logical_size);
  set_scale({layout_.layout_scale, layout_.layout_scale});
  set_position(layout_.layout_origin);
  layout_.screen_base_position = layout_.layout_origin;
}

float Game::_board_y() const {
  return std::max(300.0f, 0.233f * layout_.logical_size.y);
}

engine::Vector2 Game::_board_origin() const {
  return {(layout_.logical_size.x - BOARD_SIDE) / 2, _board_y()};
}

engine::Vector2 Game::_local_pointer(engine::Vector2 viewport_point) const {
  return get_global_transform_with_canvas().affine_inverse().xform(viewport_point);
}

engine::Vector2 Game::_to_viewport(engine::Vector2 logical_point) const {
  return get_global_transform_with_canvas().xform(logical_point);
}

engine::Vector2 Game::_cell_center(int index) const {
  const engine::Vector2 board_pos =
      board_.container != nullptr ? board_.container->get_position() : _board_origin();
  return board_pos + engine::Vector2{float(index % GRID_SIZE), float(index / GRID_SIZE)} * STEP +
         engine::Vector2{36, 36};
}

float Game::_touch_units() const {
  // Touch targets follow the screen's pixel density (phones), not its size.
  const float density = shell::screen_density(engine::os_name(), engine::screen_info().dpi);
  const float screen_scale = engine::CanvasItem::screen_transform().get_scale().x;
  return shell::touch_units(density, screen_scale, layout_.layout_scale);
}

void Game::_on_viewport_changed() {
  // 1. No tile is left mid-animation.
  _finish_start_intro();
  // 2. The focus-loss path: a held piece goes back to its slot.
  _release_held_piece();
  // 3. A running board shake stops before the layout is recomputed.
  _stop_board_shake();
  // 4.
  _relayout_game();
  components_.notify([](play::GameEvents& follower) { follower.viewport_changed(); });
}

void Game::_relayout_game() {
  _configure_viewport();
  if (board_.container == nullptr) return;
  board_.container->set_position(_board_origin());
  if (board_.completion_glows)
    board_.completion_glows->set_board_origin(board_.container->get_position());
  _layout_board_presentation();
  if (board_.frame != nullptr) {
    board_.frame->set_position(board_.container->get_position() - engine::Vector2{10, 10});
  }
  _layout_touch_controls();
  _layout_tray_pieces();
  components_.combo_energy.get().sync_combo_lights();
  _layout_overlay_layers();
}

void Game::_layout_touch_controls() {
  // The switcher's look: a switch into or out of Retro lays the header out before the game
  // takes the new look over.
  const int look_id = look_switcher_.board_look_index;
  const shell::PlayHeader header = shell::play_header(layout_.logical_size, _board_y(), look_id);
  _size_icon_button(dynamic_cast<engine::BaseButton*>(game_gear_), header.gear.position,
                    header.gear.size.x);
  // The record header: crown and best score at the left, the score above the board.
  if (score_display_ != nullptr) {
    score_display_->layout(_board_y(), layout_.logical_size.x, shell::play_header_margin(look_id),
                           shell::play_header_center(layout_.logical_size.y, _board_y()),
                           look_id == shell::RETRO_LOOK_ID);
  }
}

void Game::_size_icon_button(engine::BaseButton* button, engine::Vector2 point, float side) {
  if (button == nullptr) return;
  button->set_position(point);
  button->set_size({side, side});
  for (engine::Node* child : button->get_children()) {
    auto* control = dynamic_cast<engine::Control*>(child);
    if (control == nullptr || (dynamic_cast<shell::MinimalIcon*>(control) == nullptr &&
                               control->get_name() != "SculptedGlyph")) {
      continue;
    }
    const float glyph = shell::ICON_BUTTON_GLYPH * side;
    control->set_mouse_filter(engine::MouseFilter::Ignore);
    control->set_size({glyph, glyph});
    control->set_position(engine::Vector2{side - glyph, side - glyph} * 0.5f);
  }
  if (auto* text = dynamic_cast<engine::Button*>(button)) {
    text->set_font_size(std::round(shell::ICON_BUTTON_FONT * side));
  }
}

void Game::_set_tools_visible(bool value) {
  if (game_gear_ != nullptr) game_gear_->set_visible(value);
  components_.developer_tools.get().sync_quick_bar();
}

void Game::_layout_tray_pieces() {
  for (std::size_t i = 0; i < tray_.pieces.size(); ++i) {
    PieceControl* piece = tray_.pieces[i];
    if (piece == nullptr || int(i) == drag_.active_piece) continue;
    components_.drop_feedback.get().stop_tray_entry(int(i));
    const float scale = _tray_scale_for(*piece);
    piece->set_scale({scale, scale});
    piece->set_position(_tray_position(int(i), *piece));
    piece->set_opacity(1.0f);
  }
}

void Game::_layout_overlay_layers() {
  components_.front_end.get().relayout(_front_end_layout());
}

play::FrontEndLayout Game::_front_end_layout() const {
  const engine::SceneTree* tree = get_tree();
  const engine::Vector2i size =
      tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{720, 1280};
  return {_safe_view_rect(),
          {float(size.x), float(size.y)},
          layout_.layout_origin,
          layout_.layout_scale,
          layout_.logical_size};
}

}  // namespace game
