#include "themes/graphit/toybox/toybox_backdrop.hpp"

#include <algorithm>
#include <cmath>

namespace themes::toybox {

using engine::Rect2;
using engine::Vector2;

std::vector<Rect2> uncovered_parts(const Rect2& area, std::span<const Rect2> hidden) {
  const float left = area.position.x, right = area.end().x;
  const float top = area.position.y, bottom = area.end().y;
  std::vector<Rect2> holes;
  for (const Rect2& h : hidden) {
    const float x0 = std::max(h.position.x, left), x1 = std::min(h.end().x, right);
    const float y0 = std::max(h.position.y, top), y1 = std::min(h.end().y, bottom);
    if (x1 > x0 && y1 > y0) holes.emplace_back(x0, y0, x1 - x0, y1 - y0);
  }
  std::vector<float> cuts{top, bottom};
  for (const Rect2& h : holes) {
    cuts.push_back(h.position.y);
    cuts.push_back(h.end().y);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Rect2> parts;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float y0 = cuts[i], y1 = cuts[i + 1];
    std::vector<std::pair<float, float>> spans;
    for (const Rect2& h : holes) {
      if (h.position.y <= y0 && h.end().y >= y1) spans.emplace_back(h.position.x, h.end().x);
    }
    std::sort(spans.begin(), spans.end());
    float x = left;
    for (const auto& [x0, x1] : spans) {
      if (x0 > x) parts.emplace_back(x, y0, x0 - x, y1 - y0);
      x = std::max(x, x1);
    }
    if (right > x) parts.emplace_back(x, y0, right - x, y1 - y0);
  }
  return parts;
}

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
  for (const Rect2& part : uncovered_parts(dest, hidden)) {
    const Vector2 from = source.position + (part.position - dest.position) * texels_per_pixel;
    draw_texture_rect_region(picture, part,
                             Rect2(from * per_texel, part.size * texels_per_pixel * per_texel));
  }
}

}  // namespace themes::toybox
