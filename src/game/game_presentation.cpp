// Board presentation around the moves: the damped shake of the play screen (on whole pixels),
// the drop ghost, the shadow under the held piece, the pickup ring and the board's accent rim.
// The drawing lives in the feedback nodes; this file decides when they show and what they get.

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "feedback/ghost_look.hpp"
#include "feedback/juice_fx.hpp"
#include "feedback/nodes/board_accent.hpp"
#include "feedback/nodes/drag_shadow.hpp"
#include "feedback/nodes/placement_ghost.hpp"
#include "feedback/rewards/spectacle_rules.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game {

namespace {

constexpr float kPickupRingRadius = 42.0f;
constexpr engine::Vector2 kShadowDrop{8.0f, 12.0f};
constexpr engine::Vector2 kCastBase{3.0f, 4.0f};
constexpr engine::Vector2 kToyboxCastDrop{17.0f, 25.0f};
constexpr engine::Vector2 kClayCastDrop{24.0f, 32.0f};
constexpr float kCeramicShadowOpacity = 0.58f;

// Screen pixels per unit of the space the play screen is placed in.
float pixels_per_unit(const engine::CanvasItem& screen) {
  const engine::CanvasItem* parent = screen.get_parent_item();
  return parent ? parent->get_global_transform_with_canvas().x.length() : 1.0f;
}

}  // namespace

void Game::_create_placement_ghost() {
  presentation_.placement_ghost = add_child(std::make_unique<feedback::PlacementGhost>());
  presentation_.placement_ghost->set_toybox_projection(
      [this](engine::CanvasItem& canvas, std::span<const engine::Rect2> boxes, engine::Color tint) {
        components_.stage.get().draw_toybox_projection(canvas, boxes, tint);
      });
}

void Game::_create_action_feedback() {
  const engine::Vector2 board_pos =
      board_.container != nullptr ? board_.container->get_position() : _board_origin();
  presentation_.drag_shadow = add_child(std::make_unique<feedback::DragShadow>());
  presentation_.board_accent = add_child(std::make_unique<feedback::BoardAccent>());
  presentation_.board_accent->set_position(board_pos);
  _sync_board_accent();
}

engine::Vector2 Game::_combo_popup_origin() const {
  // The 560 by 120 popup centred over the board, in its upper third.
  constexpr engine::Vector2 kComboPopupOffset{15.0f, 76.0f};
  const engine::Vector2 board_pos =
      board_.container != nullptr ? board_.container->get_position() : _board_origin();
  return board_pos + kComboPopupOffset;
}

void Game::_layout_board_presentation() {
  if (presentation_.board_accent != nullptr && board_.container != nullptr) {
    presentation_.board_accent->set_position(board_.container->get_position());
  }
}

void Game::_tick_board_presentation(double delta) {
  // The shake moves the whole play screen around its rest position; at rest the layout owns
  // the position.
  if (presentation_.board_shake.running())
    set_position(layout_.screen_base_position +
                 feedback::on_whole_pixels(presentation_.board_shake.tick(delta),
                                           pixels_per_unit(*this)));
  _sync_board_accent();
}

void Game::_reset_board_presentation() {
  if (presentation_.placement_ghost != nullptr) presentation_.placement_ghost->clear_projection();
  if (presentation_.drag_shadow != nullptr) presentation_.drag_shadow->hide();
  if (presentation_.board_accent != nullptr) presentation_.board_accent->reset();
}

// --- shake ---

void Game::_shake_board(const feedback::ShakeRequest& request) {
  if (!presentation_.board_shake.shake_board(request, layout_.layout_scale,
                                             saved_.records.setting_reduced_motion))
    return;
  // Every shake starts from the rest position; an immediate one jumps out at once.
  set_position(layout_.screen_base_position +
               feedback::on_whole_pixels(presentation_.board_shake.offset(), pixels_per_unit(*this)));
}

void Game::_start_horizontal_shake(float strength, float duration_scale) {
  const auto request =
      feedback::horizontal_shake_request(board_look_index_, board_look_, strength, duration_scale);
  if (request) _shake_board(*request);
}

void Game::_shake_line_clear(const board::ClearResult& result) {
  const auto request = feedback::line_clear_shake_request(result, model_.mask());
  if (request) _shake_board(*request);
}

void Game::_stop_board_shake() {
  if (!presentation_.board_shake.running()) return;
  presentation_.board_shake.stop();
  set_position(layout_.screen_base_position);
}

// --- drag ---

void Game::_on_pickup_presentation(engine::Vector2 pointer) {
  const PieceControl* piece = tray_piece(drag_.active_piece);
  if (piece == nullptr) return;
  feedback::JuiceSink* juice = components_.drop_feedback.get().juice();
  if (!board_look_.toybox && juice != nullptr) juice->ring({pointer, piece->color(), kPickupRingRadius});
  _configure_drag_shadow(drag_.active_piece);
}

void Game::_configure_drag_shadow(int index) {
  const PieceControl* piece = tray_piece(index);
  if (presentation_.drag_shadow == nullptr || piece == nullptr) return;
  presentation_.drag_shadow->set_shape(piece->shape(), board_look_.plush, board_look_.water,
                                       board_look_.clay || board_look_.toybox,
                                       feedback::drag_shadow_receiver(board_look_));
}

void Game::_place_drag_shadow() {
  const PieceControl* piece = tray_piece(drag_.active_piece);
  if (presentation_.drag_shadow == nullptr || piece == nullptr) return;
  if (board_look_index_ == themes::PaperTheme::ID || board_look_index_ == themes::LumenTheme::ID) {
    presentation_.drag_shadow->hide();
    return;
  }
  const float e = float(components_.held_piece.get().pickup_ease(drag_.pickup_progress));
  const engine::Vector2 scale = piece->get_scale();
  const engine::Vector2 pivot = piece->get_pivot_offset();
  const engine::Vector2 top_left =
      piece->get_position() +
      engine::Vector2{pivot.x * (1.0f - scale.x), pivot.y * (1.0f - scale.y)};
  feedback::SoftPieceShadow* cast = presentation_.drag_shadow->clay_cast();
  const bool soft = (board_look_.clay || board_look_.toybox) && cast != nullptr;
  if (soft) {
    const engine::Vector2 drop = board_look_.clay ? kClayCastDrop : kToyboxCastDrop;
    presentation_.drag_shadow->set_position(top_left + kCastBase + drop * e);
    cast->elevation(e);
  } else {
    presentation_.drag_shadow->set_position(top_left + kShadowDrop * e);
  }
  presentation_.drag_shadow->set_scale(scale);
  const float opacity =
      board_look_index_ == themes::CeramicTheme::ID ? e * kCeramicShadowOpacity : e;
  presentation_.drag_shadow->set_modulate(engine::Color(1, 1, 1, opacity));
  presentation_.drag_shadow->show();
}

void Game::_update_drop_ghost(const board::Shape& shape, board::Cell target) {
  if (presentation_.placement_ghost == nullptr) return;
  const PieceControl* piece = tray_piece(drag_.active_piece);
  if (!drag_.preview_is_valid || piece == nullptr || board_.container == nullptr) {
    presentation_.placement_ghost->clear_projection();
    return;
  }
  // The pencil look's pen ink joins once its view exists; until then it inks in graphite.
  presentation_.placement_ghost->set_look(feedback::ghost_look_for(board_look_index_, board_look_));
  presentation_.placement_ghost->project(shape, target, board_.container->get_position(),
                                         piece->color());
}

void Game::_sync_drop_ghost_validity() {
  // Without a held piece on a legal target, neither the ghost nor the shadow shows.
  if (drag_.active_piece < 0 && presentation_.drag_shadow != nullptr)
    presentation_.drag_shadow->hide();
  if (drag_.active_piece >= 0 && drag_.preview_is_valid && !drag_.preview_indices.empty()) return;
  if (presentation_.placement_ghost != nullptr) presentation_.placement_ghost->clear_projection();
}

// --- drop ---

void Game::_on_placement_feedback(const board::ClearResult& result) {
  // The build switch silences this one with the clear shake; a refused drop still shakes.
  if (result.lines == 0 && !feedback::DEBUG_DISABLE_CLEAR_SHAKE) {
    _start_horizontal_shake(0.30f, 0.55f);
  }
}

void Game::_on_refused_drop_feedback() {
  _start_horizontal_shake(0.55f, 1.0f);
}

// --- board accent ---

void Game::_sync_board_accent() {
  if (presentation_.board_accent == nullptr) return;
  // Hidden where a look lights its own board, like the radiance.
  presentation_.board_accent->set_visible(
      !feedback::rewards::radiance_hidden_on(board_look_index_, board_look_));
  // Rebuilt only when the look or the motion setting changed.
  const bool reduced = saved_.records.setting_reduced_motion;
  if (presentation_.accent_synced_look == board_look_index_ &&
      presentation_.accent_synced_reduced == reduced)
    return;
  presentation_.accent_synced_look = board_look_index_;
  presentation_.accent_synced_reduced = reduced;
  if (!reduced)
    presentation_.board_accent->set_roundness(int(themes::_frame_radius(board_look_index_)));
  presentation_.board_accent->set_soft(board_look_.plush);
}

void Game::_close_board_accent() {
  if (presentation_.board_accent != nullptr)
    presentation_.board_accent->close_board(board_look_.accent);
}

}  // namespace game
