/*
 * Turns a convex outline into a fan with one textured triangle per side, whose alpha ramp makes
 * the soft edge. draw_ramp_dot builds a ring of points and passes it to the one-colour
 * draw_ramp_convex, which wraps the colour for the span overload where the mesh is made. That
 * overload sets the vertices' ramp coordinates with coverage_ramp_u and draws with the texture of
 * coverage_ramp, so the texel layout and the formula must change together.
 */
#include "feedback/line_clears/lettering/ramp_fill.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"

namespace line_clears {

using engine::Vector2;

const std::shared_ptr<engine::Texture>& coverage_ramp() {
  static const std::shared_ptr<engine::Texture> ramp = [] {
    engine::Image image = engine::Image::filled(2, 1, 0);
    // Both texels are white and differ in alpha alone, so a read between them changes the coverage
    // without darkening the colour.
    image.pixels = {255, 255, 255, 0, 255, 255, 255, 255};
    return engine::Texture::from_image(std::move(image));
  }();
  return ramp;
}

float coverage_ramp_u(float pixels) {
  // 0 pixels gives 0.25 and 1 pixel gives 0.75, the centres of the two texels; longer distances
  // run past 1 and count on a clamped read.
  return (0.5f + pixels) * 0.5f;
}

void draw_ramp_convex(engine::CanvasItem& item, std::span<const Vector2> points,
                      engine::Color color) {
  const engine::Color one[1] = {color};
  draw_ramp_convex(item, points, one);
}

void draw_ramp_convex(engine::CanvasItem& item, std::span<const Vector2> points,
                      std::span<const engine::Color> colors) {
  const std::size_t n = points.size();
  const bool per_point = colors.size() == n;
  if (n < 3 || (colors.size() != 1 && !per_point)) return;
  const engine::Transform2D to_screen =
      item.get_global_transform_with_canvas() * item.draw_transform();
  const Vector2 scale = to_screen.get_scale();
  // The fringe is a pixel wide on screen: without one scale for both axes it is no ring.
  if (!(scale.x > 0.0f) || std::abs(scale.x - scale.y) > 1e-4f * scale.x) {
    item.draw_polygon(points, colors);
    return;
  }
  float area = 0.0f;
  Vector2 inside;
  for (std::size_t i = 0; i < n; ++i) {
    area += points[i].cross(points[(i + 1) % n]);
    inside += points[i];
  }
  // This sum is twice the signed area; near zero the outline has no usable winding to tell outside
  // from inside.
  if (std::abs(area) < 1e-6f) return;
  inside /= float(n);
  engine::Color middle = colors[0];
  if (per_point) {
    inside = (points[0] + points[n / 2]) * 0.5f;
    middle = colors[0].lerp(colors[n / 2], 0.5f);
  }
  const float sign = area >= 0.0f ? 1.0f : -1.0f;
  const float half = 0.5f / scale.x;  // half a pixel in the drawing frame's units
  std::vector<Vector2> normals(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 e = (points[(i + 1) % n] - points[i]).normalized();
    normals[i] = Vector2(e.y, -e.x) * sign;
  }
  // The fringe's outer contour half a pixel beyond every side, its corners mitred as the
  // canvas mitres them.
  std::vector<Vector2> outer(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 n0 = normals[(i + n - 1) % n], n1 = normals[i];
    Vector2 m = (n0 + n1).normalized();
    if (m == Vector2()) m = n0;
    // At a right angle the dot is 0.71, so the corner moves out 1.41 half pixels; the 0.35 floor
    // caps a sharp corner at about 2.9.
    outer[i] = points[i] + m * (half / std::max(0.35f, m.dot(n1)));
  }
  std::vector<Vector2> mesh, uvs;
  std::vector<engine::Color> shades;
  std::vector<int> indices;
  mesh.reserve(3 * n);
  uvs.reserve(3 * n);
  indices.reserve(3 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // Pixels from the inner point to this side's outer edge. It differs per side, so the inner
    // vertex is repeated in each triangle instead of shared.
    const float reach = ((points[i] - inside).dot(normals[i]) + half) * scale.x;
    const int at = int(mesh.size());
    mesh.insert(mesh.end(), {inside, outer[i], outer[(i + 1) % n]});
    uvs.insert(uvs.end(), {{coverage_ramp_u(reach), 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}});
    indices.insert(indices.end(), {at, at + 1, at + 2});
    if (per_point) shades.insert(shades.end(), {middle, colors[i], colors[(i + 1) % n]});
  }
  if (!per_point) shades.push_back(colors[0]);
  item.draw_mesh(mesh, uvs, shades, indices, coverage_ramp());
}

void draw_ramp_dot(engine::CanvasItem& item, Vector2 center, float radius, engine::Color color) {
  if (radius <= 0.0f) return;
  // Radius 42 gives 34 sides; small dots keep 16 and huge ones stop at 128.
  const int n = std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 16, 128);
  std::vector<Vector2> points(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    points[std::size_t(i)] =
        center + Vector2::from_angle(engine::kTau * float(i) / float(n)) * radius;
  draw_ramp_convex(item, points, color);
}

}  // namespace line_clears
