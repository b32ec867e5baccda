/*
 * Paints a control's whole rectangle with a style box, a flat colour or a picture. Setters store
 * the new value, then ask for a new minimum size, a redraw or both, depending on what the value
 * affects. For pictures, the draw step turns the stretch mode into a destination and a source
 * rectangle, except when tiling.
 */
#include "engine/render/simple_controls.hpp"

#include <algorithm>

namespace engine {

void Panel::set_style(std::shared_ptr<StyleBox> style) {
  style_ = std::move(style);
  update_minimum_size();
}
Vector2 Panel::get_minimum_size() const {
  return style_ ? style_->get_minimum_size() : Vector2();
}
void Panel::_draw() {
  if (style_) draw_style_box(*style_, {{}, get_size()});
}

ColorRect::ColorRect() = default;
ColorRect::ColorRect(Color color) : color_(color) {}
void ColorRect::set_color(Color color) {
  color_ = color;
  queue_redraw();
}
void ColorRect::_draw() {
  draw_rect({{}, get_size()}, color_);
}

TextureRect::TextureRect() {
  set_mouse_filter(MouseFilter::Pass);
}
void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  // A region is in pixels of the texture it was set for, so it goes with the old one: call
  // set_region after set_texture.
  region_.reset();
  update_minimum_size();
}
void TextureRect::set_region(std::optional<Rect2> region) {
  region_ = region;
  update_minimum_size();
  queue_redraw();
}
void TextureRect::set_stretch_mode(StretchMode mode) {
  stretch_ = mode;
  queue_redraw();
}
void TextureRect::set_expand_mode(ExpandMode mode) {
  expand_ = mode;
  update_minimum_size();
}

Vector2 TextureRect::get_minimum_size() const {
  if (!texture_ || expand_ == ExpandMode::IgnoreSize) return {};
  if (region_) return region_->size;
  return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

// Reads texture_ unchecked when no region is set; _draw rules out null first.
void TextureRect::picture_rects(Rect2& dest, Rect2& source) const {
  const Vector2 tex = region_ ? region_->size
                              : Vector2(static_cast<float>(texture_->width()),
                                        static_cast<float>(texture_->height()));
  const Vector2 origin = region_ ? region_->position : Vector2();
  const Vector2 size = get_size();
  dest = Rect2({}, size);
  source = Rect2(origin, tex);
  switch (stretch_) {
    case StretchMode::Keep:
      dest = Rect2({}, tex);
      break;
    case StretchMode::KeepCentered:
      // Floored to start on a whole pixel: 101 wide with a 64 wide picture gives 18, not 18.5.
      dest = Rect2(((size - tex) * 0.5f).floor(), tex);
      break;
    case StretchMode::KeepAspect:
    case StretchMode::KeepAspectCentered: {
      // The smaller ratio fits both axes: 50x50 in 200x100 gives k = 2, so 100x100, centred at x =
      // 50.
      const float k = std::min(size.x / tex.x, size.y / tex.y);
      const Vector2 fitted = tex * k;
      dest = Rect2(stretch_ == StretchMode::KeepAspectCentered ? (size - fitted) * 0.5f : Vector2(),
                   fitted);
      break;
    }
    case StretchMode::KeepAspectCovered: {
      // Fill the control and crop the texture's overflow evenly.
      const float k = std::max(size.x / tex.x, size.y / tex.y);
      // The control's size in texture pixels: 50x50 over 200x100 gives k = 4, so 50x25 is shown,
      // from y = 12.5.
      const Vector2 visible = size / k;
      source = Rect2(origin + (tex - visible) * 0.5f, visible);
      break;
    }
    default:
      break;
  }
}

void TextureRect::_draw() {
  if (!texture_ || texture_->width() <= 0) return;
  // Tiling ignores region_, though the region still sets the minimum size.
  if (stretch_ == StretchMode::Tile) {
    draw_texture_rect(texture_, {{}, get_size()}, true);
    return;
  }
  Rect2 dest, source;
  picture_rects(dest, source);
  draw_texture_rect_region(texture_, dest, source);
}

}  // namespace engine
