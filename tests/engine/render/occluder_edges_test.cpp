// Leaving out the edges a light sees from their inner side never changes whether a shadow ray
// is blocked: checked ray by ray, with the shader's own crossing test, around shapes that are
// not convex, for hard and soft lights.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/render/occluder_edges.hpp"

namespace engine {
namespace {

// The canvas shader's test: the ray from p to l crosses edge a..b.
bool crosses(Vector2 p, Vector2 l, Vector2 a, Vector2 b) {
  auto cross = [](Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; };
  const Vector2 r = l - p, s = b - a;
  const float d = cross(r, s);
  if (std::abs(d) < 1e-6f) return false;
  const float t = cross(a - p, s) / d, u = cross(a - p, r) / d;
  return t > 0 && t < 1 && u >= 0 && u <= 1;
}

bool blocked(const std::vector<Vector2>& shape, const std::vector<bool>& use, Vector2 p,
             Vector2 l) {
  for (std::size_t e = 0; e < shape.size(); ++e)
    if (use[e] && crosses(p, l, shape[e], shape[(e + 1) % shape.size()])) return true;
  return false;
}

TEST(OccluderEdges, LeftOutEdgesNeverDecideAShadow) {
  struct Case {
    std::string what;
    std::vector<Vector2> shape;
    Vector2 light;
    float softness;
    bool some_left_out;
  };
  const std::vector<Vector2> u_shape = {{0, 0},   {30, 0},  {30, 40}, {20, 40},
                                        {20, 10}, {10, 10}, {10, 40}, {0, 40}};
  const std::vector<Vector2> square = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  std::vector<Vector2> clockwise(square.rbegin(), square.rend());
  const Case cases[] = {
      {"a square, a hard light", square, {60, 45}, 0, true},
      {"the same square wound the other way", clockwise, {60, 45}, 0, true},
      {"a U, a soft light above its opening", u_shape, {15, 90}, 12, true},
      {"a U, a light beside it", u_shape, {-40, 20}, 6, true},
      {"a light inside the U's notch", u_shape, {15, 30}, 4, true},
      {"a light inside the shape keeps every edge", square, {10, 10}, 0, false},
      {"a soft light whose taps reach the outline keeps every edge", square, {24, 10}, 10, false},
      {"a shape that crosses itself keeps every edge",
       {{0, 0}, {20, 20}, {20, 0}, {0, 20}},
       {60, 45},
       0,
       false},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-60.0f, 100.0f), tap(-0.5f, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<bool> needed = edges_a_light_can_need(c.shape, c.light, c.softness);
    const std::vector<bool> all(c.shape.size(), true);
    EXPECT_EQ(std::find(needed.begin(), needed.end(), false) != needed.end(), c.some_left_out);
    int differ = 0, shadowed = 0;
    for (int i = 0; i < 4000; ++i) {
      const Vector2 p(coordinate(random), coordinate(random));
      // A soft light's taps lie along a line through it, up to half its softness away.
      const Vector2 l = c.light + Vector2(tap(random), tap(random)) * c.softness;
      const bool by_all = blocked(c.shape, all, p, l);
      shadowed += by_all ? 1 : 0;
      differ += by_all != blocked(c.shape, needed, p, l) ? 1 : 0;
    }
    EXPECT_GT(shadowed, 40);  // the shape really stands in the light's way
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
}  // namespace engine
