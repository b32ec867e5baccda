#include "feedback/energy/mesh_clip.hpp"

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
      const float t = side[std::size_t(a)] / (side[std::size_t(a)] - side[std::size_t(b)]);
      const engine::Vector2 pa = points[std::size_t(a)], pb = points[std::size_t(b)];
      points.push_back(pa + (pb - pa) * t);
    }
    return it->second;
  };
  std::vector<int> kept;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    int polygon[4];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const int a = indices[t + std::size_t(k)], b = indices[t + std::size_t((k + 1) % 3)];
      const bool in_a = side[std::size_t(a)] <= 0.0f, in_b = side[std::size_t(b)] <= 0.0f;
      if (in_a) polygon[count++] = a;
      if (in_a != in_b) polygon[count++] = cut(a, b);
    }
    for (int k = 1; k + 1 < count; ++k) {
      for (const int v : {polygon[0], polygon[k], polygon[k + 1]}) kept.push_back(v);
    }
  }
  indices = std::move(kept);
}

}  // namespace feedback::energy
