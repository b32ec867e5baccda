/*
 * Shows the notice of a second running copy and ends that copy by itself. The constructor looks up
 * the text once and lays out a backdrop and a centred label. `_ready` then writes the same text to
 * the log, `_process` counts up to the time limit and `_input` listens for a press. Both ways out
 * meet in `_quit`, which asks the scene tree to quit at most once.
 */
#include "game/second_copy_notice.hpp"

#include <memory>

#include "engine/core/input_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/text/interface_language.hpp"

namespace game {

namespace {
constexpr engine::Color kPageColor = engine::Color::hex_rgb(0x20232B);
constexpr engine::Color kInkColor = engine::Color::hex_rgb(0xF3F1EA);
}  // namespace

SecondCopyNotice::SecondCopyNotice(engine::Vector2 size)
    : engine::Control("SecondCopyNotice"), text_(shell::ui_text(ALREADY_RUNNING_NOTICE)) {
  // Children are placed from `size` here and nowhere else, so a notice for another layout has to
  // be constructed anew.
  set_size(size);
  set_mouse_filter(engine::MouseFilter::Ignore);
  // Past the play layout, so the margins of a wider window are covered too.
  auto backdrop = std::make_unique<engine::ColorRect>(kPageColor);
  // Starting one layout before the origin and spanning three, it reaches one full layout past each
  // edge: for a width of 700, from -700 to 1400.
  backdrop->set_position(-size);
  backdrop->set_size(size * 3.0f);
  add_child(std::move(backdrop));
  auto label = std::make_unique<engine::Label>(text_);
  label->set_name("Message");
  label->set_font_size(36);
  label->set_font_color(kInkColor);
  label->set_autowrap(true);
  label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  label->set_vertical_alignment(engine::VerticalAlignment::Center);
  // The text box is inset by 48 on both sides, hence the 96 off the width, and takes the middle 30
  // % of the height, from 0.35 to 0.65.
  label->set_position({48, size.y * 0.35f});
  label->set_size({size.x - 96, size.y * 0.3f});
  label->set_mouse_filter(engine::MouseFilter::Ignore);
  add_child(std::move(label));
}

void SecondCopyNotice::_ready() {
  set_process_mode(engine::ProcessMode::Always);
  engine::log_print(text_);
}

void SecondCopyNotice::_process(double delta) {
  shown_ += delta;
  // The sum never goes back to zero, so this holds on every later frame too; the check in `_quit`
  // absorbs the repeats.
  if (shown_ >= SHOW_SECONDS) _quit();
}

void SecondCopyNotice::_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  const auto* button = event.as<engine::InputEventMouseButton>();
  const auto* touch = event.as<engine::InputEventScreenTouch>();
  // Only the press counts. Letting go of a key or button that was already held when the window
  // opened does not close the notice.
  if ((key != nullptr && key->pressed) || (button != nullptr && button->pressed) ||
      (touch != nullptr && touch->pressed)) {
    _quit();
  }
}

void SecondCopyNotice::_quit() {
  if (get_tree() != nullptr && !get_tree()->is_quit_requested()) get_tree()->quit(0);
}

}  // namespace game
