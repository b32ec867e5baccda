/*
 * Tests the 3D maths from the camera down to bounding boxes: an orthographic view that maps world
 * points to pixels and pixels to rays, ray and plane hits, rotations and inverses, clip space
 * projection and transformed boxes. Many checks are round trips, where an operation and its
 * inverse must return the starting value within a tolerance. The others use numbers derived by
 * hand. The camera tests build their board views through one helper, so they agree on its tilt and
 * size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/math3d.hpp"

namespace engine {
namespace {

// The camera test spells out results of this angle: 15.562833 and 3.714595 are 16 times its cosine
// and sine. Changing it means working out those literals again.
constexpr float kTilt = 0.2343f;

// The board camera: 16 units from the origin, tilted 0.2343 rad off the vertical.
OrthographicView board_view(Vector2 viewport) {
  OrthographicView view;
  // Cosine and sine form a unit vector, so the factor 16 is the camera's distance from the origin
  // at any tilt.
  view.camera = Transform3D::looking_at(Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f, {});
  // This is the height of the view in world units. At 1413 pixels high, one unit is 1413 /
  // 19.085405, or about 74 pixels.
  view.size = 19.085405f;
  view.near = 0.05f;
  view.far = 24.0f;
  view.viewport = viewport;
  return view;
}

TEST(Math3dCamera, TiltedBoardCameraLooksAlongItsAxis) {
  const OrthographicView view = board_view({824, 1413});
  EXPECT_TRUE(view.camera.origin.is_equal_approx({0, 15.562833f, 3.714595f}, 1e-6f));
  EXPECT_TRUE(view.forward().is_equal_approx({0, -0.972677f, -0.232162f}, 1e-6f));
  EXPECT_TRUE(view.camera.basis.x.is_equal_approx({1, 0, 0}, 1e-6f));
  // The camera's up axis leans towards -z, which is why +z runs down the screen in the checks
  // below.
  EXPECT_TRUE(
      view.camera.basis.y.is_equal_approx({0, std::sin(kTilt), -std::cos(kTilt)}, 1e-6f));
  // The origin sits in the middle of the picture; +x goes right, +z down the screen.
  const Vector2 centre = view.project({});
  EXPECT_NEAR(centre.x, 412.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 706.5f, 1e-3f);
  EXPECT_GT(view.project({1, 0, 0}).x, centre.x);
  EXPECT_GT(view.project({0, 0, 1}).y, centre.y);
  // One world unit across is viewport height / size pixels.
  EXPECT_NEAR(view.project({1, 0, 0}).x - centre.x, 1413.0f / 19.085405f, 1e-2f);
}

TEST(Math3dCamera, ProjectAndRayInvertEachOther) {
  // The fixed seed repeats the same samples on each run, so a failure can be reproduced.
  std::mt19937 rng(52);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<OrthographicView> views = {board_view({824, 1413}), board_view({160, 280})};
  // A camera turned about every axis and off the origin.
  OrthographicView odd;
  odd.camera = Transform3D::looking_at({7, 9, -5}, {1, -2, 4}, Vector3(0.3f, 1, 0.1f));
  odd.size = 7.5f;
  odd.viewport = {300, 200};
  views.push_back(odd);
  for (const OrthographicView& view : views) {
    for (int i = 0; i < 200; ++i) {
      const Vector2 pixel(unit(rng) * view.viewport.x, unit(rng) * view.viewport.y);
      const float height = -2.0f + 4.0f * unit(rng);
      const auto hit = Plane::horizontal(height).intersect_ray(view.ray(pixel));
      // Stops here when there is no hit, since the lines below dereference it.
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(hit->y, height, 1e-4f);
      const Vector2 back = view.project(*hit);
      EXPECT_NEAR(back.x, pixel.x, 2e-3f);
      EXPECT_NEAR(back.y, pixel.y, 2e-3f);

      // The other way: the ray through a point's pixel passes through the point.
      const Vector3 world(-5 + 10 * unit(rng), height, -5 + 10 * unit(rng));
      const Ray3 ray = view.ray(view.project(world));
      // The direction has unit length, so this dot product is the distance along the ray to the
      // point nearest to world. What remains between the two is the ray's error.
      const float along = (world - ray.origin).dot(ray.direction);
      EXPECT_LT(ray.at(along).distance_to(world), 1e-3f);
    }
  }
}

TEST(Math3dPlane, RaysParallelToOrAwayFromThePlaneMissIt) {
  const Plane floor = Plane::horizontal(0.015f);
  EXPECT_FALSE(floor.intersect_ray({{0, 1, 0}, {1, 0, 0}}).has_value());
  EXPECT_FALSE(floor.intersect_ray({{0, 1, 0}, Vector3(1, 1e-8f, 0).normalized()}).has_value());
  EXPECT_FALSE(floor.intersect_ray({{0, 1, 0}, {0, 1, 0}}).has_value());  // pointing away
  const auto hit = floor.intersect_ray({{0, 1, 0}, Vector3(1, -1, 0).normalized()});
  ASSERT_TRUE(hit.has_value());
  // The ray falls from height 1 to 0.015, a drop of 0.985, and at 45 degrees it moves just as far
  // along x.
  EXPECT_TRUE(hit->is_equal_approx({0.985f, 0.015f, 0}, 1e-5f));
  const Plane tilted = Plane::from_point_normal({1, 2, 3}, {0, 0, -2});
  // The normal of length 2 has to be normalised first. The point at z = 1 is 2 units from the
  // plane z = 3 along -z, and the raw normal would give 4.
  EXPECT_NEAR(tilted.distance_to({5, 5, 1}), 2.0f, 1e-6f);
}

TEST(Math3dBasis, RotationsAndInverses) {
  struct Case {
    Vector3 axis;
    float angle;
    Vector3 in, out;
  };
  // Turns are right-handed, so a quarter turn about y takes +x to -z. A third of a turn about (1,
  // 1, 1) moves each axis on to the next, and that axis also shows that callers need not pass unit
  // length.
  const Case cases[] = {
      {{0, 1, 0}, kPi / 2, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, kPi, {0, 1, 0}, {0, -1, 0}},
      {{1, 1, 1}, kTau / 3, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Basis r = Basis::from_axis_angle(c.axis, c.angle);
    EXPECT_TRUE(r.xform(c.in).is_equal_approx(c.out, 1e-5f));
    EXPECT_NEAR(r.determinant(), 1.0f, 1e-5f);
    // For a pure rotation the inverse equals the transpose.
    EXPECT_TRUE(r.inverse().is_equal_approx(r.transposed(), 1e-5f));
  }
  // The uneven scale means a transpose is no longer the inverse, so this exercises the full
  // inversion.
  const Transform3D t(Basis::from_axis_angle({0.2f, 1, -0.4f}, 0.7f).scaled({2, 0.5f, 3}),
                      {4, -1, 2});
  const Vector3 p(0.3f, -7, 11);
  EXPECT_TRUE(t.affine_inverse().xform(t.xform(p)).is_equal_approx(p, 1e-4f));
  EXPECT_TRUE((t * t.affine_inverse()).is_equal_approx(Transform3D(), 1e-5f));
  // A singular basis inverts to the identity rather than to infinities.
  EXPECT_EQ(Basis::from_scale({1, 0, 1}).inverse(), Basis());
}

TEST(Math3dBasis, LookingAlongUpStillGivesARotation) {
  // The first two directions are parallel to the up vector, where its cross product with forward
  // is zero and gives no sideways axis. The third has length 3, so it must be normalised.
  for (const Vector3 forward : {Vector3(0, -1, 0), Vector3(0, 1, 0), Vector3(0, 0, -3)}) {
    const Basis b = Basis::looking_at(forward, {0, 1, 0});
    EXPECT_NEAR(b.determinant(), 1.0f, 1e-5f);
    EXPECT_TRUE(b.xform({0, 0, -1}).is_equal_approx(forward.normalized(), 1e-5f));
    EXPECT_TRUE(b.orthonormalized().is_equal_approx(b, 1e-5f));
  }
}

TEST(Math3dProjection, OrthographicMapsItsBoxOntoClipSpace) {
  const Projection p = Projection::orthographic(-2, 6, -1, 3, 0.5f, 10.5f);
  // The view looks down -z, so the near distance 0.5 lies at z = -0.5 and maps to -1. The far
  // distance 10.5 maps to +1.
  const Vector4 lo = p.xform({-2, -1, -0.5f, 1});
  const Vector4 hi = p.xform({6, 3, -10.5f, 1});
  EXPECT_TRUE(Vector3(lo.x, lo.y, lo.z).is_equal_approx({-1, -1, -1}, 1e-5f));
  EXPECT_TRUE(Vector3(hi.x, hi.y, hi.z).is_equal_approx({1, 1, 1}, 1e-5f));
  const Projection round = p * p.inverse();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], Projection().m[i], 1e-5f);
  // Composition applies the right-hand side first, as transforms do.
  const Transform3D move = Transform3D::from_translation({1, 1, -1});
  // The move takes (-3, -2, 0.5) to (-2, -1, -0.5), the corner already projected as lo. Projecting
  // first and moving afterwards would give another result.
  const Vector4 moved = (p * Projection::from_transform(move)).xform({-3, -2, 0.5f, 1});
  EXPECT_TRUE(moved.xyz().is_equal_approx(lo.xyz(), 1e-5f));
}

TEST(Math3dBounds, TransformedBoxesHoldTheirCorners) {
  const AABB box({-1, 0, -2}, {2, 1, 4});
  const Transform3D t(Basis::from_axis_angle({0, 1, 0}, kPi / 4), {10, 0, 0});
  const AABB moved = box.transformed(t);
  // The small growth absorbs rounding, as some corners lie exactly on the faces of the new box.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(moved.grow(1e-4f).has_point(t.xform(box.get_corner(i))));
  // The box is 2 wide and 4 deep, so at 45 degrees its width is (2 + 4) / sqrt(2) = 3 * sqrt(2).
  EXPECT_NEAR(moved.size.x, 3.0f * std::sqrt(2.0f), 1e-4f);
  const std::vector<Vector3> points = {{1, 2, 3}, {-1, 5, 0}, {0, 0, 9}};
  const AABB around = AABB::enclosing(points);
  EXPECT_EQ(around, AABB({-1, 0, 0}, {2, 5, 9}));
  EXPECT_TRUE(around.intersects(AABB({1, 5, 9}, {1, 1, 1})));  // touching corners
  EXPECT_FALSE(around.intersects(AABB({1.1f, 0, 0}, {1, 1, 1})));
  // The far corner becomes (6, 6, 9). Measured from (-1, 0, 0), that is a size of (7, 6, 9).
  EXPECT_EQ(around.merge(AABB({5, 5, 5}, {1, 1, 1})), AABB({-1, 0, 0}, {7, 6, 9}));
}

}  // namespace
}  // namespace engine
