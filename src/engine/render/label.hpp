#pragma once
// Label: translated text with font, size, colour, outline, shadow, alignment, word wrap,
// clipping with an ellipsis, upper-casing and explicit line breaks.

#include "engine/render/control.hpp"

namespace engine {

enum class TextOverrun { None, Ellipsis };

class Label : public Control {
 public:
  Label();
  explicit Label(std::string_view text);

  // Passed through the translation lookup.
  void set_text(std::string_view text);
  const std::string& get_text() const { return text_; }
  // The text as drawn (translated, upper-cased when asked).
  std::string get_display_text() const;
  void set_font_size(float size);
  float get_font_size() const { return font_size_; }
  void set_font_color(Color color);
  Color get_font_color() const { return font_color_; }
  void set_outline(float size, Color color);
  float get_outline_size() const { return outline_size_; }
  Color get_outline_color() const { return outline_color_; }
  void set_shadow(Color color, Vector2 offset, float outline_size = 0);
  Color get_shadow_color() const { return shadow_color_; }
  Vector2 get_shadow_offset() const { return shadow_offset_; }
  float get_shadow_outline_size() const { return shadow_outline_; }
  void set_horizontal_alignment(HorizontalAlignment alignment);
  void set_vertical_alignment(VerticalAlignment alignment);
  void set_autowrap(bool wrap);
  void set_clip_text(bool clip);
  void set_text_overrun(TextOverrun overrun);
  void set_uppercase(bool upper);
  bool is_uppercase() const { return uppercase_; }
  void set_line_spacing(float extra);

  Vector2 get_minimum_size() const override;
  // Lines after wrapping at the current width.
  std::vector<std::string> layout_lines() const;
  // The outline widths its glyphs are drawn with (0 for the fill), each once, in its style now.
  std::vector<float> glyph_outlines() const;

 protected:
  void _draw() override;
  // Wrapped text gets taller or shorter with its width.
  void _size_changed() override {
    if (autowrap_) minimum_size_changed.emit();
  }

 private:
  // One drawing of the text: shadow, outline or fill.
  struct Pass {
    Vector2 offset;
    Color color;
    float outline = 0;
  };
  std::vector<Pass> passes() const;

  std::string text_;
  float font_size_ = 16;
  Color font_color_{1, 1, 1, 1};
  float outline_size_ = 0;
  Color outline_color_{0, 0, 0, 1};
  Color shadow_color_{0, 0, 0, 0};
  Vector2 shadow_offset_{1, 1};
  float shadow_outline_ = 0;
  HorizontalAlignment h_align_ = HorizontalAlignment::Left;
  VerticalAlignment v_align_ = VerticalAlignment::Top;
  bool autowrap_ = false;
  bool clip_ = false;
  TextOverrun overrun_ = TextOverrun::None;
  bool uppercase_ = false;
  float line_spacing_ = 0;
};

// Greedy word wrap of one paragraph; words longer than the width get a line of their own.
std::vector<std::string> wrap_words(const Font& font, std::string_view paragraph, float size,
                                    float width);
// The longest prefix of `text` that fits `width` with "…" appended (just "…" if none does).
std::string ellipsize(const Font& font, std::string_view text, float size, float width);

}  // namespace engine
