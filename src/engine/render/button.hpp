#pragma once
// Buttons: BaseButton (press/toggle logic and signals), Button (text, styles and font colour
// per state), SwitchButton (an on-off switch).

#include "engine/render/control.hpp"
#include "engine/render/label.hpp"

namespace engine {

enum class ButtonDrawMode { Normal, Hover, Pressed, HoverPressed, Disabled };

class BaseButton : public Control {
 public:
  BaseButton();
  void set_toggle_mode(bool toggle) { toggle_mode_ = toggle; }
  bool is_toggle_mode() const { return toggle_mode_; }
  // The toggled state; emits `toggled` when it changes (not when `silent`).
  void set_pressed(bool pressed, bool silent = false);
  bool is_pressed() const { return toggled_; }
  void set_disabled(bool disabled);
  bool is_disabled() const { return disabled_; }
  bool is_hovered() const { return hovered_; }
  // Held down by the pointer right now.
  bool is_held() const { return held_; }
  ButtonDrawMode get_draw_mode() const;

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

 protected:
  void _gui_input(InputEvent& event) override;
  void _mouse_enter() override;
  void _mouse_exit() override;
  void _pointer_cancelled() override;
  void activate();

 private:
  bool toggle_mode_ = false;
  bool toggled_ = false;
  bool disabled_ = false;
  bool hovered_ = false;
  bool held_ = false;
};

struct ButtonStyles {
  std::shared_ptr<StyleBox> normal, hover, pressed, hover_pressed, disabled, focus;
  Color font_color{0.9f, 0.9f, 0.9f, 1}, font_hover_color{1, 1, 1, 1},
      font_pressed_color{0.8f, 0.8f, 0.8f, 1}, font_hover_pressed_color{1, 1, 1, 1},
      font_disabled_color{0.6f, 0.6f, 0.6f, 0.6f}, font_focus_color{1, 1, 1, 1};
};

class Button : public BaseButton {
 public:
  Button();
  explicit Button(std::string_view text);
  // Passed through the translation lookup.
  void set_text(std::string_view text);
  const std::string& get_text() const { return text_; }
  void set_font_size(float size);
  void set_alignment(HorizontalAlignment alignment);
  void set_icon(std::shared_ptr<Texture> icon);
  // With Ellipsis, a text wider than the content area is cut and ended with "…" when drawn.
  void set_text_overrun(TextOverrun overrun);
  ButtonStyles& styles() { return styles_; }
  void set_styles(ButtonStyles styles);
  Vector2 get_minimum_size() const override;

 protected:
  void _draw() override;
  const StyleBox* current_style() const;
  Color current_font_color() const;

 private:
  std::string text_;
  float font_size_ = 16;
  HorizontalAlignment alignment_ = HorizontalAlignment::Center;
  TextOverrun overrun_ = TextOverrun::None;
  std::shared_ptr<Texture> icon_;
  ButtonStyles styles_;
};

// An on-off switch: a toggle button drawn as a rounded track with a knob.
class SwitchButton : public Button {
 public:
  SwitchButton();
  Color on_color{0.2f, 0.6f, 1, 1};
  Color off_color{0.6f, 0.6f, 0.6f, 1};
  Color knob_color{1, 1, 1, 1};
  Vector2 get_minimum_size() const override;

 protected:
  void _draw() override;
};

// Default looks, so controls draw something sensible before a theme styles them.
ButtonStyles default_button_styles();

}  // namespace engine
