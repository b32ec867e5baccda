/*
 * Hands touch, drag and mouse presses to the scroll rule and applies the offsets it gives back,
 * marking an event handled only when the rule's release or drag claims it.
 */
#include "dev/tools/dev_theme_scroll.hpp"

#include "engine/core/input_event.hpp"

namespace dev::tools {

DevThemeScroll::DevThemeScroll() {
  set_name("ThemeTouchList");
  set_vertical_scroll_mode(engine::ScrollMode::ShowNever);
  set_scroll_deadzone(TouchScrollRule::DEAD_ZONE);
}

void DevThemeScroll::_input(engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  if (const auto* touch = event.as<engine::InputEventScreenTouch>()) {
    if (touch->pressed) {
      // In local units the area starts at zero, so its size alone is the hit rectangle.
      const engine::Vector2 local = to_local(touch->position);
      rule_.press(touch->index, engine::Rect2({}, get_size()).has_point(local),
                  int(get_scroll_vertical()));
    } else if (rule_.release(touch->index)) {
      event.set_handled();
    }
    return;
  }
  if (const auto* drag = event.as<engine::InputEventScreenDrag>()) {
    if (const auto offset = rule_.drag(drag->index, drag->relative.y)) {
      set_scroll_vertical(float(*offset));
      event.set_handled();
    }
    return;
  }
  if (const auto* button = event.as<engine::InputEventMouseButton>()) {
    // A press emulated from a touch is passed over, since that touch was already given to the
    // rule.
    if (button->pressed && !button->emulated_from_touch()) rule_.mouse_press();
  }
}

}  // namespace dev::tools
