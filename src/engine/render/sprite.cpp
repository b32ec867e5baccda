/*
 * Records what a textured item shows and draws it as a single quad. The setters store a value and
 * queue a redraw, and _draw reads the stored state later. The drawn rectangle comes from get_rect,
 * so callers asking for it see the area that is painted.
 */
#include "engine/render/sprite.hpp"

namespace engine {

void Sprite::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  queue_redraw();
}
void Sprite::set_centered(bool centered) {
  centered_ = centered;
  queue_redraw();
}
void Sprite::set_offset(Vector2 offset) {
  offset_ = offset;
  queue_redraw();
}
void Sprite::set_region_rect(const Rect2& region) {
  region_ = region;
  queue_redraw();
}
void Sprite::set_flip_h(bool flip) {
  flip_h_ = flip;
  queue_redraw();
}
void Sprite::set_flip_v(bool flip) {
  flip_v_ = flip;
  queue_redraw();
}

Rect2 Sprite::get_rect() const {
  if (!texture_) return {};
  const Vector2 size = region_.has_area() ? region_.size
                                          : Vector2(static_cast<float>(texture_->width()),
                                                    static_cast<float>(texture_->height()));
  Vector2 position = offset_;
  // The half size is floored so that an odd size stays on whole pixels: 5 x 3 moves the position
  // by (2, 1), not (2.5, 1.5).
  if (centered_) position -= (size * 0.5f).floor();
  return {position, size};
}

void Sprite::_draw() {
  if (!texture_) return;
  const Rect2 rect = get_rect();
  if (flip_h_ || flip_v_) {
    // Mirror around the drawn rect's centre.
    const Vector2 c = rect.get_center();
    // Applied right to left: centre to the origin, mirror, back again. With c.x = 12, x = 10
    // becomes -2, then 2, then 14.
    draw_set_transform_matrix(
        Transform2D::from_translation(c) *
        Transform2D::from_scale({flip_h_ ? -1.0f : 1.0f, flip_v_ ? -1.0f : 1.0f}) *
        Transform2D::from_translation(-c));
  }
  draw_texture_rect_region(texture_, rect, region_, {1, 1, 1, 1}, false, true);
}

}  // namespace engine
