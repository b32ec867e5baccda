#include "themes/graphit/toybox/toybox_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_parts.hpp"

namespace themes::toybox {

using engine::Rect2;
using engine::Vector2;

namespace {

// `box` shrunk to whole screen pixels: a cut along pixel edges leaves every pixel centre well
// inside one part, where it reads what the whole picture would read there.
Rect2 whole_pixels_inside(const Rect2& box, const engine::Transform2D& to_screen) {
  const Vector2 a = to_screen.xform(box.position), b = to_screen.xform(box.end());
  const Vector2 lo{std::ceil(std::min(a.x, b.x)), std::ceil(std::min(a.y, b.y))};
  const Vector2 hi{std::floor(std::max(a.x, b.x)), std::floor(std::max(a.y, b.y))};
  if (hi.x <= lo.x || hi.y <= lo.y) return {};
  const Vector2 p = to_screen.xform_inv(lo), q = to_screen.xform_inv(hi);
  return {p, q - p};
}

}  // namespace

void ToyboxBackdrop::set_hidden(std::vector<Rect2> hidden) {
  if (hidden == hidden_) return;
  hidden_ = std::move(hidden);
  queue_redraw();
}

void ToyboxBackdrop::set_half_picture(std::shared_ptr<engine::Texture> half) {
  if (half == half_) return;
  half_ = std::move(half);
  queue_redraw();
}

std::shared_ptr<engine::Texture> ToyboxBackdrop::picture_to_draw() const {
  const std::shared_ptr<engine::Texture>& texture = get_texture();
  if (!half_ || !texture || texture->width() <= 0) return texture;
  Rect2 dest, source;
  picture_rects(dest, source);
  const Vector2 scale = get_global_transform_with_canvas().get_scale();
  const Vector2 on_screen{std::abs(dest.size.x * scale.x), std::abs(dest.size.y * scale.y)};
  // The backdrop reaches a few pixels past the screen (for shakes): on a 720 x 1280 screen its
  // half picture is drawn 0.8 % larger than its texels, which moves no pixel by more than a
  // level or two.
  constexpr float kMostMagnified = 1.02f;
  const bool halved = source.size.x * kMostMagnified >= 2.0f * on_screen.x &&
                      source.size.y * kMostMagnified >= 2.0f * on_screen.y;
  return halved ? half_ : texture;
}

void ToyboxBackdrop::_draw() {
  const std::shared_ptr<engine::Texture>& texture = get_texture();
  if (!texture || texture->width() <= 0) {
    TextureRect::_draw();
    return;
  }
  const std::shared_ptr<engine::Texture> picture = picture_to_draw();
  // Texels of the picture drawn for each of the texture's.
  const float per_texel = picture == texture ? 1.0f : 0.5f;
  Rect2 dest, source;
  picture_rects(dest, source);
  const Rect2 whole(source.position * per_texel, source.size * per_texel);
  if (hidden_.empty()) {
    draw_texture_rect_region(picture, dest, whole);
    return;
  }
  // Each part reads only its own texels, half a texel in from its edges: where a pixel holds
  // less than a texel that would shift the reads beside a cut, so the picture is drawn whole.
  // (The half picture's 0.99 texels a pixel shift them by a 250th of a texel: it is cut too.)
  const Vector2 texels_per_pixel =
      dest.has_area() ? source.size / dest.size : Vector2{0.0f, 0.0f};
  if (texels_per_pixel.x < 1.0f || texels_per_pixel.y < 1.0f) {
    draw_texture_rect_region(picture, dest, whole);
    return;
  }
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  std::vector<Rect2> hidden;
  for (const Rect2& box : hidden_) hidden.push_back(whole_pixels_inside(box, to_screen));
  for (const Rect2& part : engine::uncovered_parts(dest, hidden)) {
    const Vector2 from = source.position + (part.position - dest.position) * texels_per_pixel;
    draw_texture_rect_region(picture, part,
                             Rect2(from * per_texel, part.size * texels_per_pixel * per_texel));
  }
}

}  // namespace themes::toybox
