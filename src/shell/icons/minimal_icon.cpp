/*
 * Draws one small icon, either from an image fitted into the control or from lines and polygons
 * about the origin, scaled by `icon_space`. The setters store a value and queue a redraw only when
 * it differs, and `_draw` reads everything afresh. An image, once set, wins over the kind.
 */
#include "shell/icons/minimal_icon.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "shell/icons/icon_space.hpp"

namespace shell {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<engine::Vector2> gear_outline() {
  std::vector<engine::Vector2> points;
  // Runs to 96 inclusive, so the last point falls on the first and the open polyline closes. The
  // radius swings between 8.6 and 11.8.
  for (int i = 0; i <= 96; ++i) {
    const float angle = 2.0f * kPi * float(i) / 96.0f;
    const float radius = 10.2f + 1.6f * std::cos(6.0f * angle);
    points.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  return points;
}

}  // namespace

MinimalIcon::MinimalIcon(std::string kind) : kind_(std::move(kind)) {
  set_name("MinimalIcon");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void MinimalIcon::set_kind(std::string kind) {
  if (kind == kind_) return;
  kind_ = std::move(kind);
  queue_redraw();
}

void MinimalIcon::set_tint(engine::Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  queue_redraw();
}

void MinimalIcon::set_drawn_crown(std::shared_ptr<engine::Texture> texture) {
  // Compares the pointers, not the pixels.
  if (texture == drawn_crown_) return;
  drawn_crown_ = std::move(texture);
  queue_redraw();
}

engine::Rect2 MinimalIcon::drawn_crown_rect() const {
  // A missing or zero-sized image gives an empty rectangle, which also keeps zero out of the
  // divisions below.
  if (!drawn_crown_ || drawn_crown_->width() <= 0 || drawn_crown_->height() <= 0) return {};
  const engine::Vector2 natural{float(drawn_crown_->width()), float(drawn_crown_->height())};
  const engine::Vector2 size = get_size();
  // The smaller ratio makes the whole image fit. A 200 by 100 image in a 50 by 50 control gets
  // 0.25, so it is drawn 50 by 25 at (0, 12.5).
  const float ratio = std::min(size.x / natural.x, size.y / natural.y);
  const engine::Vector2 drawn = natural * ratio;
  return {(size - drawn) * 0.5f, drawn};
}

void MinimalIcon::_draw() {
  // Returns before the icon transform is set, since the rectangle is already in the control's own
  // units.
  if (drawn_crown_) {
    draw_texture_rect(drawn_crown_, drawn_crown_rect());
    return;
  }
  draw_set_transform_matrix(icon_space(get_size()));
  const engine::Color ink = tint_;
  if (kind_ == "crown") {
    const std::array<engine::Vector2, 7> outline{
        {{-12, -7}, {-6, -1}, {0, -11}, {6, -1}, {12, -7}, {9, 7}, {-9, 7}}};
    // The fill replaces the tint's own opacity rather than multiplying it.
    draw_colored_polygon(outline, ink.with_alpha(0.23f));
    draw_closed_polyline(outline, ink, 2.1f, true);
    // The dots sit on the outline's three upper points, which are repeated here and must move with
    // them.
    for (const engine::Vector2 tip : {engine::Vector2{-12, -7}, {0, -11}, {12, -7}}) {
      draw_circle(tip, 1.65f, ink, true, -1, true);
    }
    draw_line({-8, 11.5f}, {8, 11.5f}, ink, 2.25f, true);
  } else if (kind_ == "gear") {
    draw_polyline(gear_outline(), ink, 2.7f, true);
    draw_arc({0, 0}, 3.6f, 0.0f, 2.0f * kPi, 37, ink, 2.0f, true);
  } else if (kind_ == "tools") {
    const std::array<engine::Vector2, 3> left{{{-5, -8}, {-12, 0}, {-5, 8}}};
    const std::array<engine::Vector2, 3> right{{{5, -8}, {12, 0}, {5, 8}}};
    draw_polyline(left, ink, 2.0f, true);
    draw_polyline(right, ink, 2.0f, true);
    draw_line({2, -10}, {-2, 10}, ink, 2.0f, true);
  } else {
    // The arc covers 290 degrees and leaves a gap of 70 on the right, centred on the x axis.
    const float start = 35.0f * kPi / 180.0f;
    const float end = 325.0f * kPi / 180.0f;
    draw_arc({0, 0}, 10.0f, start, end, 41, ink, 2.4f, true);
    const engine::Vector2 r{std::cos(end), std::sin(end)};
    // The tangent at the arc's end, pointing onwards into the gap. The head's tip lies 3.7 ahead
    // of the end and its base 3 behind, 3.7 to either side, so the tip comes to about (10.3,
    // -2.7).
    const engine::Vector2 t{-r.y, r.x};
    const engine::Vector2 e = r * 10.0f;
    const std::array<engine::Vector2, 3> head{e + t * 3.7f, e - t * 3.0f + r * 3.7f,
                                              e - t * 3.0f - r * 3.7f};
    draw_colored_polygon(head, ink);
  }
  // Undoes the icon transform so that it does not carry over to later drawing.
  draw_set_transform_matrix({});
}

}  // namespace shell
