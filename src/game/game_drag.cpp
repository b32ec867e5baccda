// Input routing and dragging: exactly one finger, or the real mouse, owns a drag. Touch samples
// only move the piece; the target, ghost and highlights are resolved at most once per frame.

#include <algorithm>

#include "board/board_sim.hpp"
#include "board/drop_target.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/os/os_info.hpp"
#include "engine/time/flow.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

void Game::_input(engine::InputEvent& event) {
  if (const auto* key = event.as<engine::InputEventKey>()) {
    // 1. F1 toggles the developer tools before anything else, on every page.
    if (engine::DEVELOPER_TOOLS_ENABLED && key->is_key_press(engine::Key::F1)) {
      event.set_handled();
      components_.developer_tools.get().toggle();
      return;
    }
    // 2. Enter or Space on the result screen plays again.
    if (shell_state_.mode == "result" && !shell_state_.busy &&
        (key->is_key_press(engine::Key::Enter) || key->is_key_press(engine::Key::KeypadEnter) ||
         key->is_key_press(engine::Key::Space))) {
      // A focused play-again button takes the key itself.
      if (!components_.front_end.get().result_action_focused()) {
        event.set_handled();
        _restart_game();
      }
    }
    return;
  }
  // 3.
  if (shell_state_.mode != "play" || shell_state_.busy) return;
  // 4.
  if (components_.developer_tools.get().is_open() ||
      components_.developer_tools.get().action_running())
    return;
  _route_pointer(event);
}

void Game::_route_pointer(engine::InputEvent& event) {
  // 6. Touch press and release.
  if (auto* touch = event.as<engine::InputEventScreenTouch>()) {
    if (touch->pressed) {
      if (drag_.active_pointer == -1 && drag_.active_piece < 0) {
        if (_start_drag(_local_pointer(touch->position), true)) {
          drag_.active_pointer = touch->index;
          event.set_handled();
        }
      }
      return;
    }
    if (touch->index != drag_.active_pointer) return;
    drag_.active_pointer = -1;
    event.set_handled();
    if (touch->canceled) {
      _release_held_piece();
      return;
    }
    _drag_to(_local_pointer(touch->position), true);
    engine::start_flow(*this, _finish_drag());
    return;
  }
  // 7. Touch motion of the owner.
  if (auto* drag = event.as<engine::InputEventScreenDrag>()) {
    if (drag->index != drag_.active_pointer || drag_.active_piece < 0) return;
    event.set_handled();
    _drag_to(_local_pointer(drag->position), false);
    return;
  }
  // 8. Mouse buttons: emulated ones (a touch already handled) and all but the left are ignored.
  if (auto* button = event.as<engine::InputEventMouseButton>()) {
    if (button->emulated_from_touch() || button->button_index != engine::MouseButton::Left) return;
    if (button->pressed) {
      if (drag_.active_pointer == -1 && drag_.active_piece < 0) {
        if (_start_drag(_local_pointer(button->position), false)) {
          drag_.active_pointer = -2;
          event.set_handled();
        }
      }
      return;
    }
    if (drag_.active_pointer != -2) return;
    drag_.active_pointer = -1;
    event.set_handled();
    _drag_to(_local_pointer(button->position), true);
    engine::start_flow(*this, _finish_drag());
    return;
  }
  // 9. Motion of the real mouse that owns the drag.
  if (auto* motion = event.as<engine::InputEventMouseMotion>()) {
    if (motion->emulated_from_touch() || drag_.active_pointer != -2 || drag_.active_piece < 0)
      return;
    event.set_handled();
    _drag_to(_local_pointer(motion->position), false);
  }
}

bool Game::_start_drag(engine::Vector2 pointer, bool touch) {
  // 1.
  if (shell_state_.mode != "play" || shell_state_.busy || round_.game_over ||
      drop_.placement_animating || tray_.generating_pieces || drag_.active_piece >= 0 ||
      components_.developer_tools.get().is_open() ||
      components_.developer_tools.get().action_running() ||
      components_.recorder.get().rating_pending() ||
      components_.extension.get().covers_play()) {
    return false;
  }
  // A press inside the developer quick bar is left to the bar.
  if (components_.developer_tools.get().owns_point(pointer)) return false;
  // 2.
  _finish_start_intro();
  // 3.
  const int slot = _pick_tray_piece(pointer);
  if (slot < 0) return false;
  PieceControl* piece = tray_piece(slot);
  // 4.
  components_.drop_feedback.get().stop_tray_entry(slot);
  const float rest = _tray_scale_for(*piece);
  piece->set_scale({rest, rest});
  piece->set_opacity(1.0f);
  // 6.
  drag_.active_piece = slot;
  components_.notify([slot](play::GameEvents& follower) { follower.piece_picked_up(slot); });
  // 7.
  drag_.motion_gain = touch ? TOUCH_DRAG_GAIN : 1.0f;
  drag_.origin_viewport = _to_viewport(pointer);
  drag_.origin_center_viewport = _to_viewport(pointer - engine::Vector2{0, _drag_lift_for(*piece)});
  // 8.
  _set_drag_input_fast(true);
  // 9.
  components_.sound.get().pickup();
  _on_pickup_presentation(pointer);
  // 11.
  drag_.preview_cache_piece = -1;
  drag_.preview_cache_target = {-1000, -1000};
  drag_.preview_rebuilds = 0;
  drag_.last_heartbeat_ms = clock_.run_time_ms;
  _debug_log("DRAG BEGIN | Teil " + std::to_string(slot) + " | Position (" +
             std::to_string(int(pointer.x)) + ", " + std::to_string(int(pointer.y)) + ") | frei " +
             std::to_string(board::sim_free_count(model_.mask())));
  // 12. Drawn above its sibling pieces.
  drag_.pickup_progress = 0.0;
  move_child(piece, -1);
  _drag_to(pointer, true);
  return true;
}

float Game::_drag_lift_for(const PieceControl& piece) const {
  return std::max(DRAG_LIFT, piece.get_size().y * 0.5f + std::max(44.0f, 0.32f * _touch_units()));
}

void Game::_drag_to(engine::Vector2 pointer, bool refresh_preview) {
  PieceControl* piece = tray_piece(drag_.active_piece);
  if (piece == nullptr) return;
  // 1.
  drag_.pointer = pointer;
  drag_.viewport_pointer = _to_viewport(pointer);
  // 2 and 3. Only the scale pops; the position never lags.
  const play::HeldPiecePresentation& held = components_.held_piece.get();
  const float rest = _tray_scale_for(*piece);
  piece->set_scale(held.pickup_scale(rest, drag_.pickup_progress));
  // 4. Touch travel counts 1.5 times, the mouse one to one.
  const engine::Vector2 centre_viewport =
      drag_.origin_center_viewport +
      (drag_.viewport_pointer - drag_.origin_viewport) * drag_.motion_gain;
  // 5. A look may draw the held piece's art away from the dragged point.
  piece->set_position(_local_pointer(centre_viewport) - piece->get_pivot_offset() +
                      held.drag_art_offset(drag_.pickup_progress, _drag_lift_for(*piece)));
  // 6.
  piece->set_opacity(1.0f);
  piece->show();
  _place_drag_shadow();
  // 9.
  if (refresh_preview) _update_preview();
  // 10. The held piece's clay tiles lift off the wall.
  components_.stage.get().sync_clay_height();
}

board::Cell Game::_closest_cell() const {
  const PieceControl* piece = tray_piece(drag_.active_piece);
  if (piece == nullptr) return {-1000, -1000};
  // The target follows the visible piece: a look's art offset is taken off first.
  const engine::Vector2 anchor =
      piece->get_position() - board_.container->get_position() -
      components_.held_piece.get().drag_art_offset(drag_.pickup_progress, _drag_lift_for(*piece));
  const board::Cell previous = drag_.preview_cache_piece == drag_.active_piece
                                   ? drag_.preview_cache_target
                                   : board::NO_DROP_TARGET;
  return board::resolve_drop_target(model_.mask(), _shape_data(piece->shape()), anchor, previous);
}

void Game::_update_preview() {
  const PieceControl* piece = tray_piece(drag_.active_piece);
  if (piece == nullptr) return;
  // 1. The board is repainted only when the target changes.
  const board::Cell target = _closest_cell();
  if (drag_.preview_cache_piece == drag_.active_piece && drag_.preview_cache_target == target)
    return;
  // 2.
  drag_.preview_cache_piece = drag_.active_piece;
  drag_.preview_cache_target = target;
  ++drag_.preview_rebuilds;
  drag_.preview_indices.clear();
  drag_.preview_is_valid = _can_place(piece->shape(), target);
  // The last piece of the tray asks for the trio its drop here would call for.
  _note_offer_drag_target(piece->shape(), drag_.preview_is_valid, target);
  // 3.
  if (drag_.preview_is_valid) {
    for (const board::Cell& c : piece->shape()) {
      drag_.preview_indices.push_back(board::cell_index(target.x + c.x, target.y + c.y));
    }
  }
  _update_drop_ghost(piece->shape(), target);
  // 5.
  _update_completion_preview();
  _refresh_colors();
}

engine::Vector2 Game::_held_piece_center() const {
  if (const PieceControl* piece = tray_piece(drag_.active_piece)) {
    return piece->get_position() + piece->get_pivot_offset();
  }
  return drag_.pointer - engine::Vector2{0, DRAG_LIFT};
}

}  // namespace game
