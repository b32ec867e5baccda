/*
 * Animates a button's scale on press and release, with one tween at a time. The engine's down and
 * up signals lead to `animate_press`, which first drops the running tween, then offers the press
 * to `press_art`, then checks whether motion is allowed, and last starts a new tween. Size changes
 * keep the pivot centred, and hiding the button puts it back to rest.
 */
#include "shell/kit/menu_press_button.hpp"

#include "engine/time/tween.hpp"

namespace shell {

MenuPressButton::MenuPressButton() {
  set_name("MenuPressButton");
}

bool MenuPressButton::has_point(engine::Vector2 local) const {
  // Pointer routing hands controls their point before their own scale, so the point here is
  // already in the unscaled rectangle's space.
  return engine::Rect2({}, get_size()).has_point(local);
}

void MenuPressButton::_enter_tree() {
  engine::Button::_enter_tree();
  set_pivot_offset(get_size() * 0.5f);
  // A button can enter the tree more than once, for example when moved to another parent. The flag
  // keeps the signals connected once, so a press does not start the animation twice.
  if (connected_) return;
  connected_ = true;
  button_down.connect([this] { animate_press(true); });
  button_up.connect([this] { animate_press(false); });
}

void MenuPressButton::_size_changed() {
  set_pivot_offset(get_size() * 0.5f);
}

// A button hidden in mid-press may not see its release, so it is reset here: tween stopped,
// artwork told the press is over, scale back to 1. Otherwise it could come back still squashed.
void MenuPressButton::_visibility_changed() {
  if (is_visible_in_tree()) return;
  stop_press();
  if (press_art) press_art(false);
  set_scale({1, 1});
}

void MenuPressButton::stop_press() {
  if (!press_tween) return;
  // Resetting the pointer drops just this button's share of the tween; the kill is what ends the
  // animation.
  press_tween->kill();
  press_tween.reset();
}

void MenuPressButton::animate_press(bool down) {
  stop_press();
  // The artwork is asked even when motion is off, so a look can still show the press in its own
  // way.
  if (press_art && press_art(down)) {
    set_scale({1, 1});
    return;
  }
  if (!motion_allowed || !motion_allowed()) {
    set_scale({1, 1});
    return;
  }
  if (!is_inside_tree()) return;
  press_tween = engine::create_tween(*this);
  press_tween->set_pause_mode(engine::TweenPauseMode::Process);
  press_tween
      ->tween_property<engine::Vector2>(
          [this] { return get_scale(); }, [this](engine::Vector2 s) { set_scale(s); },
          down ? PRESSED_SCALE : engine::Vector2{1, 1}, down ? PRESS_SECONDS : RELEASE_SECONDS)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
}

}  // namespace shell
