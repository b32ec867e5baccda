/*
 * Follows one press at a time and emits `unlocked` when it ends inside the zone. Fingers are
 * handled in `_input` and the real mouse in `_gui_input`, and both share `pointer_`, whose value
 * says which of them is being followed. A press sets it; a release, a drag too far, a scroll or a
 * loss of focus clears it.
 */
#include "shell/kit/secret_developer_access.hpp"

#include "engine/core/node.hpp"

namespace shell {

SecretDeveloperAccess::SecretDeveloperAccess() : engine::Control("SecretDeveloperAccess") {
  set_mouse_filter(engine::MouseFilter::Stop);
  set_focus_mode(engine::FocusMode::None);
  set_process_mode(engine::ProcessMode::Always);
}

// The edges count as inside, and the slack widens all four sides: with a width of 100 and a slack
// of 8, x may run from -8 to 108.
bool SecretDeveloperAccess::inside(engine::Vector2 local, float slack) const {
  const engine::Vector2 size = get_size();
  return local.x >= -slack && local.y >= -slack && local.x <= size.x + slack &&
         local.y <= size.y + slack;
}

// Touch positions in `_input` are in viewport space, so they go through the inverse transform
// before being compared with the size. The mouse positions in `_gui_input` are used as they come.
engine::Vector2 SecretDeveloperAccess::local_point(engine::Vector2 viewport_point) const {
  return get_global_transform_with_canvas().affine_inverse().xform(viewport_point);
}

void SecretDeveloperAccess::_input(engine::InputEvent& event) {
  // Touches do not reach the controls' input stage; the zone follows its finger here.
  if (!is_visible_in_tree()) return;
  if (const auto* touch = event.as<engine::InputEventScreenTouch>()) {
    const engine::Vector2 local = local_point(touch->position);
    if (touch->pressed) {
      if (!inside(local)) return;
      // A second finger pressed inside replaces the first, whose release is then ignored.
      pointer_ = touch->index;
      event.set_handled();
      return;
    }
    if (touch->index != pointer_) return;
    const bool hit = !touch->canceled && inside(local);
    // The press is cleared before the signal goes out, so handlers find the zone idle, and no
    // member is touched after the emit.
    pointer_ = NO_PRESS;
    event.set_handled();
    if (hit) unlocked.emit();
    return;
  }
  if (const auto* drag = event.as<engine::InputEventScreenDrag>()) {
    if (drag->index != pointer_) return;
    // The slack applies to sliding, not lifting: a finger 5 units outside is still followed, but
    // lifting it there does not unlock. Once past 8 units the press is gone, and sliding back does
    // not revive it.
    if (!inside(local_point(drag->position), DRAG_SLACK)) pointer_ = NO_PRESS;
    event.set_handled();
  }
}

void SecretDeveloperAccess::_gui_input(engine::InputEvent& event) {
  const auto* button = event.as<engine::InputEventMouseButton>();
  if (button == nullptr || button->button_index != engine::MouseButton::Left) return;
  // The click a touch makes up: the finger was counted already.
  if (button->emulated_from_touch()) {
    accept_event();
    return;
  }
  if (button->pressed) {
    pointer_ = MOUSE_PRESS;
    accept_event();
    return;
  }
  // A release counts just for a mouse press that began here and was not cancelled since.
  if (pointer_ != MOUSE_PRESS) return;
  const bool hit = inside(button->position);
  pointer_ = NO_PRESS;
  accept_event();
  if (hit) unlocked.emit();
}

void SecretDeveloperAccess::_notification(int what) {
  engine::Control::_notification(what);
  // The release may go to another window or not arrive at all, so a press left open is dropped.
  if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT ||
      what == engine::NOTIFICATION_APPLICATION_PAUSED ||
      what == engine::NOTIFICATION_APPLICATION_FOCUS_OUT) {
    cancel();
  }
}

}  // namespace shell
