/*
 * Builds the menu's buttons by filling in one style box per interaction state, then wiring the
 * press to the caller's callbacks. The standard button starts from the squashing press button,
 * while the developer button is a plain engine button with fixed greys. Both are finished
 * completely before they are handed to the parent, which then owns them; callers get a plain
 * pointer that lasts as long as the child does. Callbacks are stored by value in the press handler
 * because it outlives the call that built it.
 */
#include "shell/kit/menu_buttons.hpp"

#include <algorithm>

#include "game/style/interface_font.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {
namespace {

// Without `primary` the `accent` argument goes unused and no border is set. Each call makes a new
// box, so changing one state's box leaves the others alone.
std::shared_ptr<engine::StyleBoxFlat> state_box(engine::Color fill, bool primary,
                                                engine::Color accent) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = fill;
  box->set_corner_radius_all(float(MENU_BUTTON_RADIUS));
  box->anti_aliasing = true;
  box->anti_aliasing_size = 1.25f;
  box->shadow_size = 0;
  if (primary) {
    box->set_border_width_all(2);
    box->border_color = accent;
  }
  return box;
}

}  // namespace

// An empty `motion_allowed` is accepted, but the button then stays at full scale, since its press
// code reads a missing function as "no motion".
std::unique_ptr<MenuPressButton> make_menu_button(std::function<bool()> motion_allowed) {
  auto button = std::make_unique<MenuPressButton>();
  button->motion_allowed = std::move(motion_allowed);
  return button;
}

std::shared_ptr<engine::StyleBoxFlat> button_focus_style(engine::Color ink, int radius) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = ink.with_alpha(0.035f);
  box->set_corner_radius_all(float(radius));
  box->shadow_size = 0;
  box->anti_aliasing = true;
  box->anti_aliasing_size = 1.0f;
  return box;
}

MenuPressButton* shell_button(engine::Control& parent, std::string_view title, engine::Rect2 rect,
                              std::function<void()> action, const ButtonKit& kit, bool primary,
                              int text_size) {
  const game::ShellColors& colors = kit.colors;
  std::unique_ptr<MenuPressButton> button = make_menu_button(kit.motion_allowed);
  button->set_text(ui_text(title));
  button->set_position(rect.position);
  // The minimum stretches the button downwards from `rect.position`: a 60-unit rectangle becomes
  // 108 high, a 140-unit one stays 140. Leave room for this when stacking buttons.
  button->set_size({rect.size.x, std::max(rect.size.y, MENU_BUTTON_MIN_HEIGHT)});
  button->set_default_cursor_shape(engine::CursorShape::PointingHand);
  if (auto font = game::interface_font()) button->set_font_override(font);
  button->set_font_size(float(text_size));

  const engine::Color fill = primary ? colors.button : colors.card;
  const engine::Color ink = primary ? colors.button_ink : colors.ink;
  engine::ButtonStyles& styles = button->styles();
  styles.normal = state_box(fill, primary, colors.accent);
  // Disabled has the same fill, border and ink as normal, so the look alone does not tell the two
  // apart.
  styles.disabled = state_box(fill, primary, colors.accent);
  styles.hover = state_box(fill.lightened(MENU_BUTTON_HOVER_LIGHTEN), primary, colors.accent);
  styles.pressed = state_box(fill.darkened(MENU_BUTTON_PRESS_DARKEN), primary, colors.accent);
  // Both states point at one shared box, so a later edit to either shows in both.
  styles.hover_pressed = styles.pressed;
  styles.focus = button_focus_style(colors.ink, 28);
  styles.font_color = styles.font_hover_color = styles.font_pressed_color =
      styles.font_hover_pressed_color = styles.font_focus_color = styles.font_disabled_color = ink;

  // `kit` is a reference that may be gone by the time of a press, so the handler keeps its own
  // copy of the click. The action runs last, and nothing in the handler follows it if the action
  // tears the page down.
  auto tick = kit.ui_tick;
  button->pressed.connect([tick, action = std::move(action)] {
    if (tick) tick();
    if (action) action();
  });
  return parent.add_child(std::move(button));
}

engine::Button* dev_button(engine::Control& parent, std::string_view title, engine::Rect2 rect,
                           std::function<void()> action, std::function<void()> ui_tick) {
  auto button = std::make_unique<engine::Button>(ui_text(title));
  button->set_text_overrun(engine::TextOverrun::Ellipsis);
  button->set_position(rect.position);
  button->set_size(rect.size);
  if (auto font = game::interface_font()) button->set_font_override(font);
  button->set_font_size(24);
  engine::ButtonStyles& styles = button->styles();
  // The side margins of 8 keep a long title off the rounded border before the ellipsis cuts in.
  // `style_box` supplies the 1-unit border, because both colours passed here are opaque.
  auto box = [](std::uint32_t fill, std::uint32_t border) {
    auto b = style_box(engine::Color::hex_rgb(fill), 13, engine::Color::hex_rgb(border));
    b->content_margin = {8, 0, 8, 0};
    return b;
  };
  styles.normal = box(0x383838, 0x626262);
  styles.hover = box(0x505050, 0x989898);
  styles.pressed = box(0x242424, 0xBBBBBB);
  styles.hover_pressed = styles.pressed;
  styles.disabled = box(0x383838, 0x626262);
  button->pressed.connect([ui_tick = std::move(ui_tick), action = std::move(action)] {
    if (ui_tick) ui_tick();
    if (action) action();
  });
  return parent.add_child(std::move(button));
}

}  // namespace shell
