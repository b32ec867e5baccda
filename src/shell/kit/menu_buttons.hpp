#pragma once
// The button factories of the menus: the menu press button, the standard menu button with its
// state styles, the keyboard-focus look, and the grey developer button. Every press plays the
// interface click first.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/button.hpp"
#include "engine/render/style_box.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/kit/menu_press_button.hpp"

namespace shell {

inline constexpr float MENU_BUTTON_MIN_HEIGHT = 108.0f;
inline constexpr int MENU_BUTTON_RADIUS = 24;
inline constexpr float MENU_BUTTON_HOVER_LIGHTEN = 0.07f;
inline constexpr float MENU_BUTTON_PRESS_DARKEN = 0.055f;

// What the factories need of the front end.
struct ButtonKit {
  std::function<bool()> motion_allowed;  // true while reduced motion is off
  std::function<void()> ui_tick;         // the interface click
  game::ShellColors colors;
};

// A menu press button whose squash follows `motion_allowed`.
std::unique_ptr<MenuPressButton> make_menu_button(std::function<bool()> motion_allowed);

// The standard menu button, added to `parent`: the translated title, the rectangle's corner
// and width and a height of at least 108, the interface typeface at `text_size`, the page
// colours (primary: button fill and ink with a 2-unit accent border; otherwise card and ink),
// flat states of radius 24 (hover 7 % lighter, pressed 5.5 % darker) and the focus tint.
MenuPressButton* shell_button(engine::Control& parent, std::string_view title, engine::Rect2 rect,
                              std::function<void()> action, const ButtonKit& kit,
                              bool primary = false, int text_size = 28);

// Keyboard focus as a faint tint of `ink` (alpha 0.035), no outline.
std::shared_ptr<engine::StyleBoxFlat> button_focus_style(engine::Color ink, int radius);

// The grey developer button: exactly `rect`, no squash, the translated title at size 24 clipped
// with an ellipsis, added to `parent`.
engine::Button* dev_button(engine::Control& parent, std::string_view title, engine::Rect2 rect,
                           std::function<void()> action, std::function<void()> ui_tick);

}  // namespace shell
