#include "feedback/line_clears/felt/felt_dot.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/ramp_fill.hpp"

namespace line_clears::felt {

namespace {

// As many sides as draw_circle gives a circle of this radius.
int circle_sides(float radius) {
  return std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 16, 128);
}

}  // namespace

void draw_felt_dot(engine::CanvasItem& item, engine::Vector2 center, float radius,
                   engine::Color color) {
  if (radius <= 0.0f) return;
  const engine::Transform2D to_screen = item.get_global_transform_with_canvas() * item.draw_transform();
  const engine::Vector2 scale = to_screen.get_scale();
  // The fringe is a pixel wide on screen: without one scale for both axes it is no ring.
  if (!(scale.x > 0.0f) || std::abs(scale.x - scale.y) > 1e-4f * scale.x) {
    item.draw_circle(center, radius, color, true, -1, true);
    return;
  }
  const int n = circle_sides(radius);
  const float apothem = std::cos(engine::kPi / float(n));
  // The fringe's outer edge lies half a pixel beyond each side; the core's half a pixel within.
  const float outer = radius + 0.5f / (scale.x * apothem);
  const float centre_reach = radius * scale.x * apothem + 0.5f;  // pixels to the outer edge
  std::vector<engine::Vector2> points, uvs;
  points.reserve(std::size_t(n) + 1);
  uvs.reserve(std::size_t(n) + 1);
  points.push_back(center);
  uvs.push_back({coverage_ramp_u(centre_reach), 0.5f});
  for (int i = 0; i < n; ++i) {
    points.push_back(center + engine::Vector2::from_angle(engine::kTau * float(i) / float(n)) * outer);
    uvs.push_back({0.25f, 0.5f});
  }
  std::vector<int> indices;
  indices.reserve(std::size_t(n) * 3);
  for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
  const engine::Color colors[1] = {color};
  item.draw_mesh(points, uvs, colors, indices, coverage_ramp());
}

}  // namespace line_clears::felt
