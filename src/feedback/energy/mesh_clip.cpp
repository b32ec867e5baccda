/*
 * Clips triangles against a half-plane, and cuts around a rectangle by running that clip on copies
 * of the index list, one per part, then joining what is left. Points are only appended, never
 * moved or removed: old indices stay valid, and points no triangle uses any more remain in the
 * list.
 */
#include "feedback/energy/mesh_clip.hpp"

#include <initializer_list>
#include <map>
#include <utility>

namespace feedback::energy {

void clip_mesh(std::vector<engine::Vector2>& points, std::vector<int>& indices,
               engine::Vector2 gradient, float offset) {
  std::vector<float> side;
  side.reserve(points.size());
  for (const engine::Vector2 p : points) side.push_back(gradient.dot(p) + offset);
  // One point per cut edge, worked out from its ends in the same order whichever triangle asks.
  std::map<std::pair<int, int>, int> cuts;
  const auto cut = [&](int a, int b) {
    if (a > b) std::swap(a, b);
    const auto [it, made] = cuts.try_emplace({a, b}, int(points.size()));
    if (made) {
      // The two ends lie on different sides here, so the divisor is not zero: sides of -1 and 3
      // give t = -1 / (-1 - 3) = 0.25, a quarter of the way from a to b.
      const float t = side[std::size_t(a)] / (side[std::size_t(a)] - side[std::size_t(b)]);
      const engine::Vector2 pa = points[std::size_t(a)], pb = points[std::size_t(b)];
      points.push_back(pa + (pb - pa) * t);
    }
    return it->second;
  };
  std::vector<int> kept;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    // At most two corners are kept beside two cut points, so four places are enough.
    int polygon[4];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const int a = indices[t + std::size_t(k)], b = indices[t + std::size_t((k + 1) % 3)];
      const bool in_a = side[std::size_t(a)] <= 0.0f, in_b = side[std::size_t(b)] <= 0.0f;
      if (in_a) polygon[count++] = a;
      if (in_a != in_b) polygon[count++] = cut(a, b);
    }
    // A fan from the first corner keeps the winding: four corners give two triangles, none gives
    // none.
    for (int k = 1; k + 1 < count; ++k) {
      for (const int v : {polygon[0], polygon[k], polygon[k + 1]}) kept.push_back(v);
    }
  }
  indices = std::move(kept);
}

void cut_out_rect(std::vector<engine::Vector2>& points, std::vector<int>& indices,
                  engine::Rect2 hole) {
  const float x0 = hole.position.x, x1 = hole.position.x + hole.size.x;
  const float y0 = hole.position.y, y1 = hole.position.y + hole.size.y;
  struct Side {
    engine::Vector2 gradient;
    float offset;
  };
  // Each side's line as both half-planes: the negated function cuts every edge at the very
  // same point, so neighbouring parts still share their points.
  const Side left_of{{1, 0}, -x0}, right_of_left{{-1, 0}, x0};
  const Side right_of{{-1, 0}, x1}, left_of_right{{1, 0}, -x1};
  const Side above{{0, 1}, -y0}, below{{0, -1}, y1};
  std::vector<int> kept;
  const auto part = [&](std::initializer_list<Side> sides) {
    std::vector<int> part_indices = indices;
    for (const Side& side : sides) clip_mesh(points, part_indices, side.gradient, side.offset);
    kept.insert(kept.end(), part_indices.begin(), part_indices.end());
  };
  part({left_of});
  part({right_of});
  // Above and below take only the strip between x0 and x1; over the full width they would draw the
  // corner areas twice.
  part({right_of_left, left_of_right, above});
  part({right_of_left, left_of_right, below});
  indices = std::move(kept);
}

}  // namespace feedback::energy
