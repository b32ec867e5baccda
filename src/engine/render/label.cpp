/*
 * Lays out and draws text in a box. Setters store a value and then ask for a new minimum size if
 * it can affect layout, or just a redraw if it cannot. Measuring and drawing both call the same
 * layout step, which splits the text at newlines, wraps it and shortens it, so they agree on the
 * lines. Each line is then shaped once and drawn in several passes for shadow, outline and fill.
 */
#include "engine/render/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/text_translation.hpp"

namespace engine {

Label::Label() {
  // Hit testing skips labels by default, so a label on a button does not take its clicks.
  set_mouse_filter(MouseFilter::Ignore);
}
Label::Label(std::string_view text) : Label() {
  set_text(text);
}

void Label::set_text(std::string_view text) {
  std::string translated = translate_text(text);
  // Compares the translated text, so setting the same string again costs no layout, while a
  // changed translation of it does take effect.
  if (translated == text_) return;
  text_ = std::move(translated);
  update_minimum_size();
}

std::string Label::get_display_text() const {
  // Case is changed only on the way out; the stored text keeps its own, so the option can be
  // switched off again.
  return uppercase_ ? to_upper(text_) : text_;
}

void Label::set_font_size(float size) {
  font_size_ = size;
  update_minimum_size();
}
void Label::set_font_color(Color color) {
  font_color_ = color;
  queue_redraw();
}
void Label::set_outline(float size, Color color) {
  outline_size_ = size;
  outline_color_ = color;
  update_minimum_size();
}
void Label::set_shadow(Color color, Vector2 offset, float outline_size) {
  shadow_color_ = color;
  shadow_offset_ = offset;
  shadow_outline_ = outline_size;
  // The shadow is not part of the minimum size, so a redraw is enough.
  queue_redraw();
}
void Label::set_horizontal_alignment(HorizontalAlignment alignment) {
  h_align_ = alignment;
  queue_redraw();
}
void Label::set_vertical_alignment(VerticalAlignment alignment) {
  v_align_ = alignment;
  queue_redraw();
}
void Label::set_autowrap(bool wrap) {
  autowrap_ = wrap;
  update_minimum_size();
}
void Label::set_clip_text(bool clip) {
  clip_ = clip;
  set_clip_contents(clip);
  update_minimum_size();
}
void Label::set_text_overrun(TextOverrun overrun) {
  overrun_ = overrun;
  update_minimum_size();
}
void Label::set_uppercase(bool upper) {
  uppercase_ = upper;
  update_minimum_size();
}
void Label::set_line_spacing(float extra) {
  line_spacing_ = extra;
  update_minimum_size();
}

// Fills lines greedily, breaking only at spaces. If width 50 holds five characters, "aa bb cc"
// becomes "aa bb" and "cc"; the space at the break is dropped.
std::vector<std::string> wrap_words(const Font& font, std::string_view paragraph, float size,
                                    float width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  // Running up to and including the end gives an empty paragraph one empty line, so blank lines
  // keep their height.
  while (i <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', i);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(i, end - i);
    const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // An empty line takes its word unmeasured, so a word wider than the box gets its own line and
    // overflows instead of looping or vanishing.
    if (!line.empty() && font.measure_width(candidate, size) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = candidate;
    }
    i = end + 1;
  }
  lines.push_back(line);
  return lines;
}

// Shortens text until it fits with an ellipsis. It cuts whole code points rather than bytes, so a
// multi-byte character is never split. If even the ellipsis is too wide, it is returned anyway.
std::string ellipsize(const Font& font, std::string_view text, float size, float width) {
  if (font.measure_width(text, size) <= width) return std::string(text);
  const std::u32string chars = utf8_to_utf32(text);
  // The first try already drops one character, and each further try drops one more and measures
  // again.
  for (std::size_t n = chars.size(); n > 0; --n) {
    std::string candidate = utf32_to_utf8(std::u32string_view(chars.data(), n - 1));
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    candidate += "…";
    if (font.measure_width(candidate, size) <= width) return candidate;
  }
  return "…";
}

std::vector<std::string> Label::layout_lines() const {
  const auto font = get_theme_font();
  std::vector<std::string> lines;
  const std::string text = get_display_text();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view paragraph = std::string_view(text).substr(start, end - start);
    // Before the label has a width, wrapping would put each word on its own line, so paragraphs
    // stay whole until then.
    if (autowrap_ && font && get_size().x > 0) {
      for (auto& l : wrap_words(*font, paragraph, font_size_, get_size().x)) lines.push_back(l);
    } else {
      lines.emplace_back(paragraph);
    }
    start = end + 1;
  }
  // Runs after wrapping and treats each line separately, so with wrapping on it only shortens
  // lines that still overflow.
  if (overrun_ == TextOverrun::Ellipsis && font && get_size().x > 0)
    for (auto& l : lines) l = ellipsize(*font, l, font_size_, get_size().x);
  return lines;
}

Vector2 Label::get_minimum_size() const {
  const auto font = get_theme_font();
  if (!font) return {};
  const float line_h = font->line_height(font_size_) + line_spacing_;
  const auto lines = layout_lines();
  float width = 0;
  // Text that wraps, clips or is shortened adapts to the width it is given, so it asks for none of
  // its own.
  if (!autowrap_ && !clip_ && overrun_ == TextOverrun::None)
    for (const auto& l : lines) width = std::max(width, font->measure_width(l, font_size_));
  // Spacing goes between lines, not after the last: three lines of height 20 with 4 extra need 24
  // * 3 - 4 = 68.
  const float height = clip_ ? line_h : line_h * static_cast<float>(lines.size()) - line_spacing_;
  return {std::ceil(width + outline_size_ * 2), std::ceil(height)};
}

std::vector<Label::Pass> Label::passes() const {
  // Back to front: the shadow's outline and fill, the outline, the fill.
  std::vector<Pass> out;
  if (shadow_color_.a > 0) {
    if (shadow_outline_ > 0) out.push_back({shadow_offset_, shadow_color_, shadow_outline_});
    out.push_back({shadow_offset_, shadow_color_, 0});
  }
  if (outline_size_ > 0 && outline_color_.a > 0) out.push_back({{}, outline_color_, outline_size_});
  out.push_back({{}, font_color_, 0});
  return out;
}

// Lists each outline size in use once, 0 for plain fills included. A shadow outline and a text
// outline both of 3 give 3 and 0.
std::vector<float> Label::glyph_outlines() const {
  std::vector<float> out;
  for (const Pass& pass : passes())
    if (std::find(out.begin(), out.end(), pass.outline) == out.end()) out.push_back(pass.outline);
  return out;
}

void Label::_draw() {
  const auto font = get_theme_font();
  if (!font || text_.empty()) return;
  const auto lines = layout_lines();
  const float line_h = font->line_height(font_size_) + line_spacing_;
  const float total = line_h * static_cast<float>(lines.size()) - line_spacing_;
  float y = 0;
  // Text taller than the box makes y negative, so it sticks out equally above and below.
  if (v_align_ == VerticalAlignment::Center) y = (get_size().y - total) * 0.5f;
  if (v_align_ == VerticalAlignment::Bottom) y = get_size().y - total;
  const std::size_t count = clip_ ? std::min<std::size_t>(1, lines.size()) : lines.size();
  const std::vector<Pass> drawings = passes();
  for (std::size_t i = 0; i < count; ++i) {
    const ShapedLine shaped = font->shape(lines[i], font_size_);
    float x = 0;
    if (h_align_ == HorizontalAlignment::Center) x = (get_size().x - shaped.width) * 0.5f;
    if (h_align_ == HorizontalAlignment::Right) x = get_size().x - shaped.width;
    // Glyphs are placed by their baseline, which lies one ascent below the top of the line.
    const Vector2 baseline(x, y + font->ascent(font_size_));
    // All passes of a line finish before the next line starts, so a lower line's shadow or outline
    // may cover part of the line above.
    for (const Pass& pass : drawings)
      draw_shaped_line(font, shaped, baseline + pass.offset, font_size_, pass.color, pass.outline);
    y += line_h;
  }
}

}  // namespace engine
