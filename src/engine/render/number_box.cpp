/*
 * Turns clicks, the wheel and keys into changes of one integer kept inside a range. Steps go
 * straight to set_value(), which clamps, stores, redraws and emits. Typed characters gather in
 * typed_ instead and reach set_value() through commit_typed(), on Enter or when focus is lost.
 */
#include "engine/render/number_box.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {
// Shared by the minimum size, the hit test and the drawing, so the minus and plus marks stay over
// the areas that react.
constexpr float kStepperWidth = 28;
}

NumberBox::NumberBox() {
  set_focus_mode(FocusMode::All);
}

// Bounds may come in either order; sorting them keeps min_ <= max_, which std::clamp requires.
// Setting the value again pulls it into the new range: 50 under a range of 0 to 10 becomes 10 and
// emits.
void NumberBox::set_range(int min_value, int max_value) {
  min_ = std::min(min_value, max_value);
  max_ = std::max(min_value, max_value);
  set_value(value_);
}

int NumberBox::clamp(int v) const {
  return std::clamp(v, min_, max_);
}

void NumberBox::set_value(int value) {
  const int v = clamp(value);
  // Compared after clamping, so a step up at the maximum neither redraws nor emits.
  if (v == value_) return;
  value_ = v;
  queue_redraw();
  value_changed.emit(value_);
}

void NumberBox::set_value_no_signal(int value) {
  value_ = clamp(value);
  queue_redraw();
}

void NumberBox::set_editable(bool editable) {
  editable_ = editable;
  queue_redraw();
}

void NumberBox::set_font_size(float size) {
  font_size_ = size;
  update_minimum_size();
}

Vector2 NumberBox::get_minimum_size() const {
  const auto font = get_theme_font();
  // Room is measured for the bound of larger magnitude, not the current value, so the box keeps
  // its width while the value changes: for -1000 to 50 it measures -1000.
  const std::string widest = std::to_string(std::abs(min_) > std::abs(max_) ? min_ : max_);
  const float text = font ? font->measure_width(widest, font_size_) : 0;
  const float h = font ? font->line_height(font_size_) : font_size_;
  return {std::ceil(text + 2 * kStepperWidth + 16), std::ceil(h + 10)};
}

void NumberBox::_gui_input(InputEvent& event) {
  if (!editable_) return;
  if (auto* mb = event.as<InputEventMouseButton>(); mb && mb->pressed) {
    if (mb->button_index == MouseButton::Left) {
      // In a box 120 wide, a press left of 28 steps down and one right of 92 steps up. A left
      // press between them changes nothing but is still accepted.
      if (mb->position.x < kStepperWidth)
        set_value(value_ - step_);
      else if (mb->position.x > get_size().x - kStepperWidth)
        set_value(value_ + step_);
      accept_event();
    } else if (mb->button_index == MouseButton::WheelUp) {
      set_value(value_ + step_);
      accept_event();
    } else if (mb->button_index == MouseButton::WheelDown) {
      set_value(value_ - step_);
      accept_event();
    }
    return;
  }
  if (auto* key = event.as<InputEventKey>(); key && key->pressed) {
    const bool digit = key->unicode >= U'0' && key->unicode <= U'9';
    // A minus counts only as the first character, and only when the range reaches below zero.
    if (digit || (key->unicode == U'-' && typed_.empty() && min_ < 0)) {
      // Nine characters at most keep std::stoi in commit_typed() from overflowing; a further digit
      // is dropped, though its key is still accepted.
      if (typed_.size() < 9) typed_ += static_cast<char>(key->unicode);
      queue_redraw();
    } else if (key->keycode == Key::Backspace && !typed_.empty()) {
      typed_.pop_back();
      queue_redraw();
    } else if (key->keycode == Key::Enter || key->keycode == Key::KeypadEnter) {
      commit_typed();
    } else if (key->keycode == Key::Escape && !typed_.empty()) {
      typed_.clear();
      queue_redraw();
    } else if (key->keycode == Key::Up) {
      set_value(value_ + step_);
    } else if (key->keycode == Key::Down) {
      set_value(value_ - step_);
    } else {
      // Leaves before accept_event(), so keys without a use here, including Backspace or Escape
      // with nothing typed, are not marked as handled.
      return;
    }
    accept_event();
  }
}

void NumberBox::commit_typed() {
  // A lone minus has no digits, and std::stoi would throw on it.
  if (typed_.empty() || typed_ == "-") {
    typed_.clear();
    queue_redraw();
    return;
  }
  const int typed = std::stoi(typed_);  // at most 9 digits: always in range of int
  // Emptied before set_value() emits, so a listener that moves focus away finds nothing left to
  // commit a second time.
  typed_.clear();
  set_value(typed);
  queue_redraw();
}

void NumberBox::_focus_changed(bool focused) {
  if (!focused) commit_typed();
}

void NumberBox::_draw() {
  const Rect2 rect({}, get_size());
  StyleBoxFlat box;
  box.bg_color = editable_ ? Color(1, 1, 1, 1) : Color(0.93f, 0.93f, 0.94f, 1);
  box.set_corner_radius_all(6);
  box.set_border_width_all(1);
  box.border_color = has_focus() ? Color::hex_rgb(0x8AB4F8) : Color::hex_rgb(0xBDC1C6);
  draw_style_box(box, rect);
  const Color ink = editable_ ? Color::hex_rgb(0x202124) : Color::hex_rgb(0x80868B);
  const float cy = rect.size.y * 0.5f;
  if (editable_) {
    draw_line({8, cy}, {kStepperWidth - 8, cy}, ink, 2, true);
    const float px = rect.size.x - kStepperWidth * 0.5f;
    draw_line({px - 6, cy}, {px + 6, cy}, ink, 2, true);
    draw_line({px, cy - 6}, {px, cy + 6}, ink, 2, true);
  }
  if (const auto font = get_theme_font()) {
    // Centres the line box, then goes down by the ascent: height 30, line height 20 and ascent 15
    // put the baseline at 15 - 10 + 15 = 20.
    const float baseline = cy - font->line_height(font_size_) * 0.5f + font->ascent(font_size_);
    draw_string(font, {0, baseline}, std::to_string(value_), HorizontalAlignment::Center,
                rect.size.x, font_size_, ink);
  }
}

}  // namespace engine
