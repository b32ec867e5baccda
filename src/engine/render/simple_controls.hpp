#pragma once
// Panel (a box style), ColorRect (a flat colour, or a shader through the material slot) and
// TextureRect (a picture with stretch modes).

#include <optional>

#include "engine/render/control.hpp"

namespace engine {

class Panel : public Control {
 public:
  void set_style(std::shared_ptr<StyleBox> style);
  const std::shared_ptr<StyleBox>& get_style() const { return style_; }
  Vector2 get_minimum_size() const override;

 protected:
  void _draw() override;

 private:
  std::shared_ptr<StyleBox> style_;
};

class ColorRect : public Control {
 public:
  ColorRect();
  explicit ColorRect(Color color);
  void set_color(Color color);
  Color get_color() const { return color_; }

 protected:
  void _draw() override;

 private:
  Color color_{1, 1, 1, 1};
};

enum class StretchMode {
  Scale,
  Tile,
  Keep,
  KeepCentered,
  KeepAspect,
  KeepAspectCentered,
  KeepAspectCovered
};
enum class ExpandMode { KeepSize, IgnoreSize };

class TextureRect : public Control {
 public:
  TextureRect();
  // A new texture is shown whole: it clears the region.
  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  // The texels shown instead of the whole texture, taken as the picture by every stretch mode
  // but Tile.
  void set_region(std::optional<Rect2> region);
  const std::optional<Rect2>& get_region() const { return region_; }
  void set_stretch_mode(StretchMode mode);
  void set_expand_mode(ExpandMode mode);
  void set_modulate_color(Color color) { set_self_modulate(color); }
  Vector2 get_minimum_size() const override;
  // Where the picture lands inside the control and which texels it shows.
  void picture_rects(Rect2& dest, Rect2& source) const;

 protected:
  void _draw() override;

 private:
  std::shared_ptr<Texture> texture_;
  std::optional<Rect2> region_;
  StretchMode stretch_ = StretchMode::Scale;
  ExpandMode expand_ = ExpandMode::KeepSize;
};

}  // namespace engine
