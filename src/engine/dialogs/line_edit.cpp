/*
 * Edits one line of text held as UTF-32, so caret, selection and maximum length all count code
 * points, while the calls and signals around it use UTF-8. Keys arrive through _gui_input and
 * handle_key, typed characters through _input while the field has focus. Both routes compare the
 * text before and after and report text_changed on a real difference; changes made by code, such
 * as set_text, report nothing. Insertions pass through insert_text_at_caret, which applies filter
 * and limit, and keep_caret_visible maintains the scroll that drawing and clicks rely on.
 */
#include "engine/dialogs/line_edit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/os/os_info.hpp"
#include "engine/render/font.hpp"
#include "engine/render/text_translation.hpp"

namespace engine {
namespace {

// Covers U+0000 to U+001F, DEL and U+0080 to U+009F. Tab and line feed fall in the first range,
// which is how the default filter keeps pasted text on one line.
bool is_control_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

std::shared_ptr<StyleBoxFlat> field_style(Color border) {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color::hex_rgb(0xF1F3F4);
  style->border_color = border;
  style->set_border_width_all(2);
  style->set_corner_radius_all(8);
  style->content_margin = {10, 6, 10, 6};
  return style;
}

}  // namespace

LineEdit::LineEdit() {
  set_focus_mode(FocusMode::All);
  set_mouse_filter(MouseFilter::Stop);
  normal_style_ = field_style(Color::hex_rgb(0xDADCE0));
  focus_style_ = field_style(Color::hex_rgb(0x1A73E8));
  accepts_ = [](char32_t c) { return !is_control_character(c); };
}

void LineEdit::set_text(std::string_view text) {
  text_.clear();
  caret_ = 0;
  deselect();
  insert_text_at_caret(text);
  caret_ = 0;
  scroll_x_ = 0;
  queue_redraw();
}

std::string LineEdit::get_text() const {
  return utf32_to_utf8(text_);
}

void LineEdit::set_placeholder(std::string_view text) {
  placeholder_ = translate_text(text);
  queue_redraw();
}

// A negative limit counts as 0. A lower limit cuts existing text from the end without a
// text_changed; the caret is clamped again and the selection dropped, since either could point
// past the new end.
void LineEdit::set_max_length(int characters) {
  max_length_ = std::max(0, characters);
  if (max_length_ > 0 && int(text_.size()) > max_length_) {
    text_.resize(std::size_t(max_length_));
    set_caret_column(caret_);
    deselect();
  }
}

void LineEdit::set_character_filter(std::function<bool(char32_t)> accepts) {
  accepts_ = std::move(accepts);
}

void LineEdit::set_font_size(float size) {
  font_size_ = size;
  update_minimum_size();
  queue_redraw();
}

void LineEdit::set_caret_column(int column) {
  caret_ = std::clamp(column, 0, int(text_.size()));
  keep_caret_visible();
  queue_redraw();
}

std::string LineEdit::get_selected_text() const {
  return utf32_to_utf8(std::u32string_view(text_).substr(
      std::size_t(selection_from_), std::size_t(selection_to_ - selection_from_)));
}

// The selection stores no direction: the end the caret is not at serves as the anchor. With 2 to 5
// selected and the caret at 5, Shift+Left keeps anchor 2, moves the caret to 4 and selects 2 to 4.
// The anchor has to be read before the caret moves.
void LineEdit::move_caret(int column, bool extend) {
  const int anchor =
      has_selection() ? (caret_ == selection_from_ ? selection_to_ : selection_from_) : caret_;
  set_caret_column(column);
  if (!extend) {
    deselect();
    return;
  }
  selection_from_ = std::min(anchor, caret_);
  selection_to_ = std::max(anchor, caret_);
}

void LineEdit::select_all() {
  selection_from_ = 0;
  selection_to_ = int(text_.size());
  caret_ = selection_to_;
  keep_caret_visible();
  queue_redraw();
}

void LineEdit::deselect() {
  selection_from_ = selection_to_ = 0;
  queue_redraw();
}

// Selected text goes first, even when nothing of the new text is accepted. A refused character is
// skipped and the rest still tried, but reaching the limit ends the loop: with limit 5 and "abc"
// present, inserting "xyz" at the end gives "abcxy".
void LineEdit::insert_text_at_caret(std::string_view utf8) {
  delete_selection();
  for (char32_t c : utf8_to_utf32(utf8)) {
    if (max_length_ > 0 && int(text_.size()) >= max_length_) break;
    if (accepts_ && !accepts_(c)) continue;
    text_.insert(text_.begin() + caret_, c);
    ++caret_;
  }
  keep_caret_visible();
  queue_redraw();
}

void LineEdit::delete_selection() {
  if (!has_selection()) return;
  // Copied first, because deselect() resets both ends to 0.
  const int from = selection_from_, to = selection_to_;
  deselect();
  erase_range(from, to);
}

// Clamping takes care of the edges: Delete at the end of a three-character text asks for 3 to 4,
// which becomes 3 to 3 and erases nothing. The caret lands where the removed text began.
void LineEdit::erase_range(int from, int to) {
  from = std::clamp(from, 0, int(text_.size()));
  to = std::clamp(to, from, int(text_.size()));
  text_.erase(std::size_t(from), std::size_t(to - from));
  caret_ = from;
  keep_caret_visible();
  queue_redraw();
}

void LineEdit::edited() {
  text_changed.emit(get_text());
}

// Returns whether the key was used up. Cases that can change the text break out to the comparison
// at the end; the others return directly, so moving the caret never reports an edit. Backspace at
// column 0 is still consumed.
bool LineEdit::handle_key(const InputEventKey& key) {
  if (!key.pressed) return false;
  const bool shift = key.modifiers.shift;
  const std::u32string before = text_;
  switch (key.keycode) {
    case Key::Enter:
    case Key::KeypadEnter:
      // Repeats of a held Enter are consumed without submitting again.
      if (!key.echo) text_submitted.emit(get_text());
      return true;
    case Key::Backspace:
      if (has_selection())
        delete_selection();
      else if (caret_ > 0)
        erase_range(caret_ - 1, caret_);
      break;
    case Key::Delete:
      if (has_selection())
        delete_selection();
      else
        erase_range(caret_, caret_ + 1);
      break;
    case Key::Left:
      // Without Shift a selection collapses to its start, as in every text field.
      if (shift || !has_selection())
        move_caret(caret_ - 1, shift);
      else
        move_caret(selection_from_, false);
      return true;
    case Key::Right:
      if (shift || !has_selection())
        move_caret(caret_ + 1, shift);
      else
        move_caret(selection_to_, false);
      return true;
    case Key::Home:
      move_caret(0, shift);
      return true;
    case Key::End:
      move_caret(int(text_.size()), shift);
      return true;
    case Key::A:
      if (!key.modifiers.ctrl) return key.unicode != 0;
      select_all();
      return true;
    case Key::C:
      if (!key.modifiers.ctrl) return key.unicode != 0;
      if (has_selection()) clipboard_set(get_selected_text());
      return true;
    case Key::X:
      if (!key.modifiers.ctrl) return key.unicode != 0;
      if (has_selection()) {
        clipboard_set(get_selected_text());
        delete_selection();
      }
      break;
    case Key::V:
      // Pasted text is filtered like typing, so a line break never gets in.
      if (!key.modifiers.ctrl) return key.unicode != 0;
      insert_text_at_caret(clipboard_get());
      break;
    default:
      // Printable keys type through the text event that follows them; keep them from
      // reaching shortcuts behind the field.
      return key.unicode != 0;
  }
  if (text_ != before) edited();
  return true;
}

void LineEdit::_gui_input(InputEvent& event) {
  if (auto* key = event.as<InputEventKey>()) {
    just_focused_ = false;
    if (handle_key(*key)) accept_event();
    return;
  }
  if (auto* mb = event.as<InputEventMouseButton>();
      mb && mb->pressed && mb->button_index == MouseButton::Left) {
    // The first click after gaining focus leaves the select-all from _focus_changed alone; the
    // next one places the caret. A key event clears the flag too, so a click after it acts at
    // once.
    if (!just_focused_) {
      deselect();
      set_caret_column(column_at(mb->position.x));
    }
    just_focused_ = false;
    accept_event();
  }
}

void LineEdit::_input(InputEvent& event) {
  // Text events follow keyboard focus; the GUI stage routes keys and pointers only.
  auto* text = event.as<InputEventText>();
  if (text == nullptr || !has_focus() || !is_visible_in_tree()) return;
  const std::u32string before = text_;
  insert_text_at_caret(text->text);
  if (text_ != before) edited();
  event.set_handled();
}

void LineEdit::_focus_changed(bool focused) {
  just_focused_ = focused;
  if (focused)
    select_all();
  else
    deselect();
  request_text_input(focused);
  queue_redraw();
}

void LineEdit::_exit_tree() {
  // A field leaving the screen must not leave the platform's text input switched on.
  if (has_focus()) release_focus();
}

Vector2 LineEdit::get_minimum_size() const {
  const auto font = get_theme_font();
  const float line = font ? std::ceil(font->line_height(font_size_)) : font_size_;
  return Vector2(40, line) + normal_style_->get_minimum_size();
}

float LineEdit::text_x_of(int column) const {
  const auto font = get_theme_font();
  if (!font || column <= 0) return 0;
  return font->measure_width(
      utf32_to_utf8(std::u32string_view(text_).substr(0, std::size_t(column))), font_size_);
}

// Finds the gap between characters nearest to the click, not the character under it. With gaps at
// 0, 8 and 16, a target of 11 gives column 1 and 13 gives column 2; an exact tie at 12 keeps the
// left one.
int LineEdit::column_at(float x) const {
  const Rect2 content = normal_style_->content_rect({{}, get_size()});
  const float target = x - content.position.x + scroll_x_;
  int best = 0;
  float best_distance = std::abs(target);
  for (int column = 1; column <= int(text_.size()); ++column) {
    const float distance = std::abs(text_x_of(column) - target);
    if (distance < best_distance) {
      best = column;
      best_distance = distance;
    }
  }
  return best;
}

// Scrolls by the smallest amount that brings the caret into the content width. At width 100 a
// caret at 130 sets the scroll to 30; moving it back to 20 sets 20. While the field has no width
// the scroll is left alone.
void LineEdit::keep_caret_visible() {
  const float width = normal_style_->content_rect({{}, get_size()}).size.x;
  if (width <= 0) return;
  const float caret_x = text_x_of(caret_);
  if (caret_x - scroll_x_ > width) scroll_x_ = caret_x - width;
  if (caret_x < scroll_x_) scroll_x_ = caret_x;
  scroll_x_ = std::max(0.0f, scroll_x_);
}

void LineEdit::_draw() {
  const Rect2 rect({}, get_size());
  draw_style_box(has_focus() ? *focus_style_ : *normal_style_, rect);
  const auto font = get_theme_font();
  if (!font) return;
  const Rect2 content = normal_style_->content_rect(rect);
  const float baseline = content.position.y +
                         (content.size.y - font->line_height(font_size_)) * 0.5f +
                         font->ascent(font_size_);
  if (text_.empty() && !placeholder_.empty() && !has_focus()) {
    draw_string(font, {content.position.x, baseline}, placeholder_, HorizontalAlignment::Left, -1,
                font_size_, Color::hex_rgb(0x9AA0A6));
  }
  // Only the characters inside the field are drawn, so long text never spills out.
  int first = 0;
  while (first < int(text_.size()) && text_x_of(first) < scroll_x_) ++first;
  // Characters cut by either edge are left out. With 8-wide characters, scroll 20 and width 40,
  // first is 3 and last is 7, so columns 3 to 6 are drawn.
  int last = first;
  while (last < int(text_.size()) && text_x_of(last + 1) - scroll_x_ <= content.size.x) ++last;
  const auto to_screen = [&](int column) {
    return content.position.x + text_x_of(column) - scroll_x_;
  };
  if (has_selection()) {
    const float from = std::max(content.position.x, to_screen(selection_from_));
    const float to = std::min(content.position.x + content.size.x, to_screen(selection_to_));
    if (to > from)
      draw_rect({{from, content.position.y}, {to - from, content.size.y}},
                Color(0.1f, 0.45f, 0.91f, 0.3f));
  }
  if (last > first) {
    draw_string(font, {to_screen(first), baseline},
                utf32_to_utf8(std::u32string_view(text_).substr(std::size_t(first),
                                                                std::size_t(last - first))),
                HorizontalAlignment::Left, -1, font_size_, Color::hex_rgb(0x202124));
  }
  if (has_focus()) {
    const float x = std::round(to_screen(caret_));
    draw_rect({{x, content.position.y}, {2, content.size.y}}, Color::hex_rgb(0x1A73E8));
  }
}

}  // namespace engine
