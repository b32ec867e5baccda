#include "game/tiles/line_glow.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/geometry.hpp"

namespace game {

namespace {

constexpr float LINE_CORNER = 6.0f;
constexpr int CORNER_SEGMENTS = 4;
// Distances from the line's edge (negative inside) at which the glow profile is sampled.
constexpr std::array<float, 13> RING_DISTANCES{-30, -10, -3, 0, 2, 5, 10, 17, 26, 37, 50, 62, 72};

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The glow's opacity at signed distance d from the line, before pulse and strength.
float glow_profile(float d) {
  const float o = std::max(d, 0.0f);
  const float f = std::max(1.0f - o / GLOW_PADDING, 0.0f);
  const float halo =
      (0.60f * std::pow(f, 1.55f) + 0.14f * std::exp(-o / 26.0f) * f) * smoothstep(-3.0f, 2.0f, d);
  const float rim = 0.30f * std::exp(-(d / 4.8f) * (d / 4.8f));
  const float inner = 0.055f * (1.0f - smoothstep(-10.0f, 3.0f, d));
  return halo + rim + inner;
}

}  // namespace

LineGlow::LineGlow(engine::Rect2 line, bool horizontal) : horizontal_(horizontal) {
  set_name(horizontal ? "RowGlow" : "ColumnGlow");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(Z_PREVIEW_GLOW);
  set_line(line);
  hide();
}

void LineGlow::set_line(engine::Rect2 line) {
  line_ = line;
  set_position(line.position - engine::Vector2(GLOW_PADDING, GLOW_PADDING));
  set_size(line.size + engine::Vector2(2 * GLOW_PADDING, 2 * GLOW_PADDING));
  queue_redraw();
}

void LineGlow::set_glow_color(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  queue_redraw();
}

void LineGlow::set_strength(float strength) {
  if (strength == strength_) return;
  strength_ = strength;
  queue_redraw();
}

void LineGlow::set_time(double seconds) {
  time_ = seconds;
  queue_redraw();
}

void LineGlow::_process(double delta) {
  if (!is_visible()) return;
  time_ += delta;
  queue_redraw();
}

// STAND-IN for the glow shader: the same profile sampled on rings around the line and blended
// normally (the shader adds); the travelling glint is a soft spot on the rim.
void LineGlow::_draw() {
  const engine::Rect2 line({GLOW_PADDING, GLOW_PADDING}, line_.size);
  const float pulse = 0.90f + 0.10f * std::sin(static_cast<float>(time_) * GLOW_PULSE_SPEED);
  const float scale = pulse * strength_;

  std::vector<engine::Vector2> points;
  std::vector<engine::Color> colors;
  std::vector<int> indices;
  int per_ring = 0;
  for (float d : RING_DISTANCES) {
    const float radius = std::max(0.0f, LINE_CORNER + d);
    const auto contour = engine::rounded_rect_contour(
        line.grow(d), {radius, radius, radius, radius}, CORNER_SEGMENTS);
    per_ring = static_cast<int>(contour.size());
    const float alpha = std::clamp(glow_profile(d) * scale, 0.0f, 1.0f);
    for (const engine::Vector2& p : contour) {
      points.push_back(p);
      colors.push_back(color_.with_alpha(alpha));
    }
  }
  if (per_ring == 0) return;
  const int rings = static_cast<int>(RING_DISTANCES.size());
  for (int k = 0; k + 1 < rings; ++k) {
    for (int i = 0; i < per_ring; ++i) {
      const int a = k * per_ring + i;
      const int b = k * per_ring + (i + 1) % per_ring;
      const int c = (k + 1) * per_ring + (i + 1) % per_ring;
      const int e = (k + 1) * per_ring + i;
      indices.insert(indices.end(), {a, b, c, a, c, e});
    }
  }
  // The innermost ring is filled with a fan from the line's centre.
  const int centre = static_cast<int>(points.size());
  points.push_back(line.get_center());
  colors.push_back(colors.front());
  for (int i = 0; i < per_ring; ++i) indices.insert(indices.end(), {centre, i, (i + 1) % per_ring});
  draw_mesh(points, {}, colors, indices);

  // Glint: enters 65 units before the start and leaves 65 after the end.
  const float length = horizontal_ ? line_.size.x : line_.size.y;
  const float centre_along =
      std::fmod(static_cast<float>(time_) * GLOW_SWEEP_SPEED, length + 130.0f) - 65.0f;
  const engine::Color glint = color_.lerp({1, 1, 1, 1}, 0.55f);
  const float glint_alpha = std::clamp(0.38f * scale, 0.0f, 1.0f);
  for (float side : {0.0f, 1.0f}) {
    const engine::Vector2 at =
        horizontal_
            ? engine::Vector2(line.position.x + centre_along, line.position.y + side * line.size.y)
            : engine::Vector2(line.position.x + side * line.size.x, line.position.y + centre_along);
    draw_soft_spot(at, 36.0f, glint.with_alpha(glint_alpha));
  }
}

CompletionGlows::CompletionGlows(engine::Node& parent) {
  for (int i = 0; i < 8; ++i) {
    const float at = 74.0f * static_cast<float>(i);
    row_glows_[static_cast<std::size_t>(i)] =
        parent.add_child(std::make_unique<LineGlow>(engine::Rect2(0, at, 590, 72), true));
    column_glows_[static_cast<std::size_t>(i)] =
        parent.add_child(std::make_unique<LineGlow>(engine::Rect2(at, 0, 72, 590), false));
  }
}

void CompletionGlows::set_board_origin(engine::Vector2 origin) {
  for (int i = 0; i < 8; ++i) {
    const float at = 74.0f * static_cast<float>(i);
    row_glows_[static_cast<std::size_t>(i)]->set_line({origin + engine::Vector2(0, at), {590, 72}});
    column_glows_[static_cast<std::size_t>(i)]->set_line(
        {origin + engine::Vector2(at, 0), {72, 590}});
  }
}

void CompletionGlows::apply(const CompletionPreview& preview, engine::Color held_color,
                            const TileLook& look) {
  if (look.toybox) {
    hide_all();
    return;
  }
  const engine::Color color = held_color.lightened(0.22f);
  for (int i = 0; i < 8; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    for (auto [glow, visible] : {std::pair{row_glows_[k], preview.row_glow_visible[k]},
                                 std::pair{column_glows_[k], preview.column_glow_visible[k]}}) {
      if (visible) glow->set_glow_color(color);
      glow->set_visible(visible);
      if (!look.is_lumen()) glow->set_strength(preview.glow_strength);
    }
  }
}

void CompletionGlows::hide_all() {
  for (LineGlow* glow : row_glows_) glow->hide();
  for (LineGlow* glow : column_glows_) glow->hide();
}

}  // namespace game
