/*
 * Turns pointer and key events into held, hovered and toggled flags, announces them through
 * signals, and paints text, icon and background to match. The flags meet in get_draw_mode, whose
 * single answer picks both the style box and the font colour, so input handlers only change a flag
 * and queue a redraw. Setters that affect the text, icon or styles ask for a new minimum size
 * instead. Measuring and drawing repeat the same icon gap and font sizes, so these must change
 * together.
 */
#include "engine/render/button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/text_translation.hpp"

namespace engine {

BaseButton::BaseButton() {
  set_focus_mode(FocusMode::All);
  set_default_cursor_shape(CursorShape::PointingHand);
}

// The early return keeps the signal to real changes. The flag is stored before the emit, so a
// handler that calls is_pressed() reads the new state.
void BaseButton::set_pressed(bool pressed_state, bool silent) {
  if (toggled_ == pressed_state) return;
  toggled_ = pressed_state;
  queue_redraw();
  if (!silent) toggled.emit(toggled_);
}

void BaseButton::set_disabled(bool disabled) {
  disabled_ = disabled;
  // Dropping the hold means that a release arriving after the button is enabled again activates
  // nothing. The toggled state is kept.
  if (disabled) held_ = false;
  queue_redraw();
}

// Disabled outranks the other states. Otherwise a toggle button that is on looks the same as one
// held down: with the pointer over it, both give HoverPressed.
ButtonDrawMode BaseButton::get_draw_mode() const {
  if (disabled_) return ButtonDrawMode::Disabled;
  const bool down = held_ || (toggle_mode_ && toggled_);
  if (down) return hovered_ ? ButtonDrawMode::HoverPressed : ButtonDrawMode::Pressed;
  return hovered_ ? ButtonDrawMode::Hover : ButtonDrawMode::Normal;
}

// In toggle mode the state flips, and `toggled` fires, before `pressed`, so handlers of `pressed`
// already see the new state.
void BaseButton::activate() {
  if (toggle_mode_) set_pressed(!toggled_);
  pressed.emit();
}

void BaseButton::_gui_input(InputEvent& event) {
  if (disabled_) {
    accept_event();
    return;
  }
  if (auto* mb = event.as<InputEventMouseButton>(); mb && mb->button_index == MouseButton::Left) {
    if (mb->pressed) {
      held_ = true;
      queue_redraw();
      button_down.emit();
    } else if (held_) {
      // Reached only if the press began on this button; a stray release emits nothing. button_up
      // fires wherever the pointer is let go, and ahead of `pressed`.
      held_ = false;
      queue_redraw();
      button_up.emit();
      // Releasing outside the button cancels the press.
      if (has_point(mb->position)) activate();
    }
    accept_event();
    return;
  }
  // Keys activate on the way down, without held_ or the button_down and button_up signals.
  // Ignoring echoes makes a key kept down count once.
  if (auto* key = event.as<InputEventKey>();
      key && key->pressed && !key->echo &&
      (key->keycode == Key::Enter || key->keycode == Key::Space ||
       key->keycode == Key::KeypadEnter)) {
    activate();
    accept_event();
  }
}

void BaseButton::_mouse_enter() {
  hovered_ = true;
  queue_redraw();
}
void BaseButton::_mouse_exit() {
  hovered_ = false;
  queue_redraw();
}
// Balances the earlier button_down with a button_up but never activates. A second call finds held_
// false and does nothing.
void BaseButton::_pointer_cancelled() {
  if (!held_) return;
  held_ = false;
  queue_redraw();
  button_up.emit();
}

ButtonStyles default_button_styles() {
  ButtonStyles s;
  auto make = [](Color fill) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = fill;
    box->set_corner_radius_all(8);
    box->content_margin = {14, 8, 14, 8};
    return box;
  };
  s.normal = make(Color::hex_rgb(0x27282B));
  s.hover = make(Color::hex_rgb(0x3A3B3F));
  s.pressed = make(Color::hex_rgb(0x151618));
  s.hover_pressed = make(Color::hex_rgb(0x202124));
  s.disabled = make(Color(0.3f, 0.3f, 0.3f, 0.5f));
  auto focus = std::make_shared<StyleBoxFlat>();
  focus->draw_center = false;
  focus->set_border_width_all(2);
  focus->border_color = Color::hex_rgb(0x8AB4F8);
  // The ring reaches 2 beyond the button, so its radius is 8 + 2 = 10 to run parallel to the
  // button's corners.
  focus->set_corner_radius_all(10);
  focus->expand_margin = {2, 2, 2, 2};
  s.focus = focus;
  return s;
}

Button::Button() : styles_(default_button_styles()) {}
Button::Button(std::string_view text) : Button() {
  set_text(text);
}

// Stores the translated string, so get_text(), measuring and drawing all use the translation, not
// the argument.
void Button::set_text(std::string_view text) {
  text_ = translate_text(text);
  update_minimum_size();
}
void Button::set_font_size(float size) {
  font_size_ = size;
  update_minimum_size();
}
void Button::set_alignment(HorizontalAlignment alignment) {
  alignment_ = alignment;
  queue_redraw();
}
void Button::set_icon(std::shared_ptr<Texture> icon) {
  icon_ = std::move(icon);
  update_minimum_size();
}
void Button::set_text_overrun(TextOverrun overrun) {
  overrun_ = overrun;
  queue_redraw();
}
void Button::set_styles(ButtonStyles styles) {
  styles_ = std::move(styles);
  update_minimum_size();
}

// An unset style falls back to normal, and HoverPressed tries pressed first. The result is null
// when normal is unset too, so callers must check it. The pointer is owned by styles_ and must not
// outlive a change of styles.
const StyleBox* Button::current_style() const {
  switch (get_draw_mode()) {
    case ButtonDrawMode::Hover:
      return styles_.hover ? styles_.hover.get() : styles_.normal.get();
    case ButtonDrawMode::Pressed:
      return styles_.pressed ? styles_.pressed.get() : styles_.normal.get();
    case ButtonDrawMode::HoverPressed:
      return styles_.hover_pressed
                 ? styles_.hover_pressed.get()
                 : (styles_.pressed ? styles_.pressed.get() : styles_.normal.get());
    case ButtonDrawMode::Disabled:
      return styles_.disabled ? styles_.disabled.get() : styles_.normal.get();
    default:
      return styles_.normal.get();
  }
}

Color Button::current_font_color() const {
  switch (get_draw_mode()) {
    case ButtonDrawMode::Hover:
      return styles_.font_hover_color;
    case ButtonDrawMode::Pressed:
      return styles_.font_pressed_color;
    case ButtonDrawMode::HoverPressed:
      return styles_.font_hover_pressed_color;
    case ButtonDrawMode::Disabled:
      return styles_.font_disabled_color;
    default:
      // Focus colours the text only in the Normal state; the other modes keep their own colour.
      return has_focus() ? styles_.font_focus_color : styles_.font_color;
  }
}

Vector2 Button::get_minimum_size() const {
  Vector2 content;
  // A text that is cut with an ellipsis asks for no room of its own: it fits the button.
  if (const auto font = get_theme_font();
      font && !text_.empty() && overrun_ != TextOverrun::Ellipsis)
    content = {std::ceil(font->measure_width(text_, font_size_)),
               std::ceil(font->line_height(font_size_))};
  if (icon_) {
    content.x += static_cast<float>(icon_->width()) + (text_.empty() ? 0 : 6);
    content.y = std::max(content.y, static_cast<float>(icon_->height()));
  }
  // Measured with the normal style in every state, so hovering or pressing does not resize the
  // button.
  const StyleBox* style = styles_.normal.get();
  return style ? content + style->get_minimum_size() : content;
}

void Button::_draw() {
  const Rect2 rect({}, get_size());
  const StyleBox* style = current_style();
  if (style) draw_style_box(*style, rect);
  if (has_focus() && styles_.focus) draw_style_box(*styles_.focus, rect);
  const Rect2 content = style ? style->content_rect(rect) : rect;
  float x = content.position.x;
  const auto font = get_theme_font();
  const float icon_w = icon_ ? static_cast<float>(icon_->width()) + (text_.empty() ? 0 : 6) : 0;
  std::string shown = text_;
  if (font && overrun_ == TextOverrun::Ellipsis && !shown.empty())
    shown = ellipsize(*font, shown, font_size_, std::max(0.0f, content.size.x - icon_w));
  const float text_w = font && !shown.empty() ? font->measure_width(shown, font_size_) : 0;
  // Icon, gap and text are placed as one group. With a content width of 100, a 16 wide icon and 40
  // wide text, icon_w is 22, the icon starts at 19 and the text at 41.
  if (alignment_ == HorizontalAlignment::Center) x += (content.size.x - text_w - icon_w) * 0.5f;
  if (alignment_ == HorizontalAlignment::Right) x += content.size.x - text_w - icon_w;
  if (icon_) {
    const float ih = static_cast<float>(icon_->height());
    draw_texture(icon_, {x, content.position.y + (content.size.y - ih) * 0.5f});
    x += icon_w;
  }
  if (font && !shown.empty()) {
    // Centres the line box, then steps down by the ascent: content height 30, line height 20 and
    // ascent 15 put the baseline 20 below the content's top.
    const float baseline = content.position.y +
                           (content.size.y - font->line_height(font_size_)) * 0.5f +
                           font->ascent(font_size_);
    draw_string(font, {x, baseline}, shown, HorizontalAlignment::Left, -1, font_size_,
                current_font_color());
  }
}

// The switch paints its own track and knob and takes only font colours from its styles.
SwitchButton::SwitchButton() {
  set_toggle_mode(true);
  styles().normal = nullptr;
  styles().hover = nullptr;
  styles().pressed = nullptr;
  styles().hover_pressed = nullptr;
  styles().disabled = nullptr;
}

Vector2 SwitchButton::get_minimum_size() const {
  Vector2 track(48, 28);
  if (const auto font = get_theme_font(); font && !get_text().empty()) {
    // Text 60.2 wide gives 48 + 10 + 61 = 119. The size 16 is the one _draw uses.
    track.x += 10 + std::ceil(font->measure_width(get_text(), 16));
    track.y = std::max(track.y, std::ceil(font->line_height(16)));
  }
  return track;
}

void SwitchButton::_draw() {
  const float h = 28, w = 48;
  // The track sits at the right edge and the text at the left, so extra width widens the space
  // between them.
  const Rect2 track(get_size().x - w, (get_size().y - h) * 0.5f, w, h);
  Color fill = is_pressed() ? on_color : off_color;
  if (is_disabled()) fill = fill.with_alpha(fill.a * 0.5f);
  draw_rounded_rect(track, {h / 2, h / 2, h / 2, h / 2}, fill);
  // A radius of 14 - 3 = 11 leaves a rim of 3. The knob's centre rests 14 from the left end when
  // off and 14 from the right end when on, a travel of 20.
  const float r = h / 2 - 3;
  const float cx = is_pressed() ? track.end().x - 3 - r : track.position.x + 3 + r;
  draw_circle({cx, track.get_center().y}, r, knob_color);
  if (has_focus())
    draw_rounded_rect({track.grow(2)}, {h / 2 + 2, h / 2 + 2, h / 2 + 2, h / 2 + 2},
                      Color(0.54f, 0.7f, 0.97f, 0.35f));
  if (const auto font = get_theme_font(); font && !get_text().empty())
    draw_string(font, {0, (get_size().y - font->line_height(16)) * 0.5f + font->ascent(16)},
                get_text(), HorizontalAlignment::Left, -1, 16, current_font_color());
}

}  // namespace engine
