#include "engine/render3d/shadow_reach.hpp"

#include <array>

namespace engine {

std::vector<Vector3> box_over_map_rect(const Projection& world_to_map, const AABB& box, float u0,
                                       float v0, float u1, float v1) {
  // The rectangle's four sides are planes along the lamp, so every corner of the piece lies on
  // a face of the box: clipping the six faces by the four sides finds them all.
  auto inside = [&](const Vector3& p, int side) {
    const Vector4 m = world_to_map.xform(Vector4(p.x, p.y, p.z, 1.0f));
    switch (side) {
      case 0: return m.x - u0;
      case 1: return u1 - m.x;
      case 2: return m.y - v0;
      default: return v1 - m.y;
    }
  };
  static constexpr std::array<std::array<int, 4>, 6> kFaces{{
      {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}}};
  std::vector<Vector3> corners;
  std::vector<Vector3> polygon, clipped;
  for (const auto& face : kFaces) {
    polygon.clear();
    for (const int corner : face) polygon.push_back(box.get_corner(corner));
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
      clipped.clear();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[(i + 1) % polygon.size()];
        const float da = inside(a, side), db = inside(b, side);
        if (da >= 0.0f) clipped.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) clipped.push_back(a + (b - a) * (da / (da - db)));
      }
      polygon.swap(clipped);
    }
    corners.insert(corners.end(), polygon.begin(), polygon.end());
  }
  return corners;
}

}  // namespace engine
