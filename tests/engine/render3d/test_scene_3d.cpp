// The 3D world without a GPU: transforms and visibility through the tree, the camera a
// viewport draws through and what it projects, instance data, the null renderer's bookkeeping
// and where the key lamp's shadow map goes and which world points read a part of it, and
// which pixels see a box all through.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/renderer_3d.hpp"
#include "engine/render3d/shadow_box.hpp"
#include "engine/render3d/shadow_reach.hpp"
#include "engine/render3d/unseen_pixels.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "log_counter.hpp"

namespace engine {
namespace {

constexpr float kTilt = 0.2343f;

TEST(Scene3D, TransformsAndVisibilityComposeThroughTheWorld) {
  Node root;
  auto* viewport = root.make_child<Viewport3D>();
  auto* arm = viewport->make_child<Node3D>("Arm");
  arm->set_transform(Transform3D(Basis::from_axis_angle({0, 1, 0}, kPi / 2), {1, 0, 0}));
  auto* plain = arm->make_child<Node>("Plain");  // passes the frame through
  auto* hand = plain->make_child<Node3D>("Hand");
  hand->set_position({0, 0, -2});
  EXPECT_TRUE(hand->get_global_position().is_equal_approx({-1, 0, 0}, 1e-5f));
  EXPECT_EQ(hand->get_parent_3d(), arm);
  EXPECT_EQ(arm->get_parent_3d(), nullptr);  // the viewport starts the world

  hand->set_global_transform(Transform3D::from_translation({5, 6, 7}));
  EXPECT_TRUE(hand->get_global_position().is_equal_approx({5, 6, 7}, 1e-5f));
  hand->set_basis(Basis::from_scale({2, 2, 2}));
  hand->look_at({5, 0, 7});
  EXPECT_TRUE(hand->get_global_position().is_equal_approx({5, 6, 7}, 1e-5f));
  const Basis turned = hand->get_global_transform().basis;
  EXPECT_TRUE((-turned.z).normalized().is_equal_approx({0, -1, 0}, 1e-5f));
  EXPECT_NEAR(turned.get_scale().x, 2.0f, 1e-5f);

  EXPECT_TRUE(hand->is_visible_in_tree());
  arm->hide();
  EXPECT_FALSE(hand->is_visible_in_tree());
  EXPECT_TRUE(hand->is_visible());
  arm->show();
  EXPECT_TRUE(hand->is_visible_in_tree());
}

TEST(Scene3D, CameraProjectsForTheViewportAsItIsNow) {
  Node root;
  auto* viewport = root.make_child<Viewport3D>();
  viewport->set_size({824, 1413});
  auto* rig = viewport->make_child<Node3D>();
  auto* camera = rig->make_child<Camera3D>();
  camera->set_size(19.085405f);
  camera->set_near(0.05f);
  camera->set_far(24.0f);
  camera->set_transform(
      Transform3D::looking_at(Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f, {}));
  EXPECT_EQ(viewport->get_camera(), camera);
  // A point of the well floor under a pixel, and back.
  const Vector2 pixel(412.1f, 685.8f);
  const auto hit = Plane::horizontal(0.015f).intersect_ray(camera->project_ray(pixel));
  ASSERT_TRUE(hit);
  EXPECT_LT(camera->project_position(*hit).distance_to(pixel), 1e-3f);
  // Lifted by h, the same pixel lies (h - 0.015) tan(tilt) further towards +z.
  const auto lifted = Plane::horizontal(0.695f).intersect_ray(camera->project_ray(pixel));
  ASSERT_TRUE(lifted);
  EXPECT_NEAR(lifted->z - hit->z, 0.68f * std::tan(kTilt), 1e-4f);
  // Moving the rig moves the view: the camera as last laid out.
  rig->set_position({1, 0, 0});
  EXPECT_NEAR(camera->project_position(*hit).x, pixel.x - 1413.0f / 19.085405f, 1e-2f);
  // A smaller picture scales the pixels.
  viewport->set_size({412, 706});
  EXPECT_NEAR(camera->project_position({1, 0.015f, 0}).x, 206.0f, 0.2f);
}

TEST(Scene3D, ViewportDrawsThroughTheCurrentCameraElseTheFirst) {
  Node root;
  auto* viewport = root.make_child<Viewport3D>();
  auto* first = viewport->make_child<Camera3D>("First");
  auto* nested = viewport->make_child<Viewport3D>();
  auto* inner = nested->make_child<Camera3D>("Inner");
  auto* second = viewport->make_child<Camera3D>("Second");
  EXPECT_EQ(viewport->get_camera(), first);
  EXPECT_EQ(nested->get_camera(), inner);
  second->make_current();
  EXPECT_TRUE(second->is_current());
  EXPECT_FALSE(first->is_current());
  viewport->remove_child(second);  // freed: the first camera takes over
  EXPECT_EQ(viewport->get_camera(), first);
  // A camera of another world is not this viewport's.
  viewport->set_camera(inner);
  EXPECT_EQ(viewport->get_camera(), first);
}

TEST(Scene3D, InstanceDataDefaultsBoundsAndRanges) {
  InstancedMeshNode3D crumbs;
  crumbs.set_mesh(make_sphere_mesh(0.5f, 1.0f, 8, 4));
  crumbs.set_instance_count(512);
  EXPECT_EQ(crumbs.instance_buffer().size(), 512u * InstancedMeshNode3D::kFloatsPerInstance);
  EXPECT_EQ(crumbs.get_instance_transform(7), Transform3D());
  EXPECT_EQ(crumbs.get_instance_color(7), Color(1, 1, 1, 1));
  const Transform3D pose(Basis::from_axis_angle({1, 2, 3}, 0.7f).scaled({0.1f, 0.07f, 0.12f}),
                         {1, 0.4f, -2});
  crumbs.set_instance_transform(3, pose);
  crumbs.set_instance_color(3, Color(0.9f, 0.2f, 0.3f, 0.5f));
  crumbs.set_instance_custom_data(3, {0.25f, 1, 0, 0});
  EXPECT_TRUE(crumbs.get_instance_transform(3).is_equal_approx(pose));
  EXPECT_EQ(crumbs.get_instance_color(3), Color(0.9f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(crumbs.get_instance_custom_data(3), Vector4(0.25f, 1, 0, 0));
  // The drawn count bounds what counts.
  crumbs.set_visible_instance_count(0);
  EXPECT_EQ(crumbs.drawn_instance_count(), 0);
  crumbs.set_visible_instance_count(4);
  const AABB four = crumbs.get_instances_aabb();
  EXPECT_TRUE(four.has_point({1, 0.4f, -2}));
  EXPECT_TRUE(four.has_point({0.5f, 0.5f, 0.5f}));
  crumbs.set_visible_instance_count(9999);
  EXPECT_EQ(crumbs.drawn_instance_count(), 512);
  crumbs.set_custom_aabb(AABB({-9, -9, -9}, {1, 1, 1}));
  EXPECT_EQ(crumbs.get_instances_aabb(), AABB({-9, -9, -9}, {1, 1, 1}));
  // Out of range is reported and changes nothing.
  const auto version = crumbs.version();
  plinvor::test::LogCounter errors;
  crumbs.set_instance_color(512, Color(0, 0, 0, 1));
  crumbs.set_instance_transform(-1, pose);
  EXPECT_EQ(errors.errors(), 2);
  EXPECT_EQ(crumbs.version(), version);
}

TEST(Scene3D, NullRendererKeepsTheUpdateModesWithoutAGpu) {
  Node root;
  auto* once = root.make_child<Viewport3D>("Once");
  auto* always = root.make_child<Viewport3D>("Always");
  auto* off = root.make_child<Viewport3D>("Off");
  once->set_update_mode(Viewport3DUpdate::Once);
  always->set_update_mode(Viewport3DUpdate::Always);
  off->set_update_mode(Viewport3DUpdate::Disabled);
  auto renderer = make_null_renderer_3d();
  EXPECT_EQ(renderer->renderer_name(), "none");
  for (int frame = 0; frame < 3; ++frame) renderer->render_viewports(root);
  EXPECT_EQ(once->frames_rendered(), 1u);
  EXPECT_EQ(once->get_update_mode(), Viewport3DUpdate::Disabled);
  EXPECT_EQ(always->frames_rendered(), 3u);
  EXPECT_EQ(off->frames_rendered(), 0u);
  EXPECT_FALSE(uses_compatibility_renderer());
}

TEST(ShadowBox, CoversWhatTheCameraSeesOfTheCasters) {
  OrthographicView view;
  view.camera = Transform3D::looking_at(Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f, {});
  view.size = 19.085405f;
  view.near = 0.05f;
  view.far = 24.0f;
  view.viewport = {824, 1413};
  const Vector3 light = (-Vector3(-1.2f, 7.0f, -4.9f)).normalized();
  const AABB casters({-4.2f, -0.2f, -4.3f}, {8.4f, 1.0f, 8.6f});  // the board and its bodies
  const auto box = fit_shadow_box(view, light, 24.0f, casters);
  ASSERT_TRUE(box);
  // Every caster corner lands inside the map, and nearer the lamp means smaller depth.
  for (int i = 0; i < 8; ++i) {
    const Vector4 m = box->world_to_map.xform({casters.get_corner(i), 1});
    EXPECT_GE(m.x, 0.0f);
    EXPECT_LE(m.x, 1.0f);
    EXPECT_GE(m.y, 0.0f);
    EXPECT_LE(m.y, 1.0f);
    EXPECT_GT(m.z, 0.0f);
    EXPECT_LT(m.z, 1.0f);
  }
  const Vector4 top = box->world_to_map.xform({Vector3(0, 1, 0), 1});
  const Vector4 bottom = box->world_to_map.xform({Vector3(0, 0, 0), 1});
  EXPECT_LT(top.z, bottom.z);
  // Only the casters' footprint gets texels: far less than the whole view.
  EXPECT_LT(box->side, 16.0f);
  // Casters wholly outside the view cast nothing into it.
  EXPECT_FALSE(fit_shadow_box(view, light, 24.0f, AABB({100, 0, 100}, {1, 1, 1})));
}

// Every point of a receiver whose lookup lands in a part of the map lies within the corners
// found for that part, and a receiver the part misses gives none: a flat floor under a map
// corner, a tall body the part cuts through, a body wholly inside it, one beside it.
TEST(ShadowReach, CornersBoundThePointsOverAPartOfTheMap) {
  OrthographicView view;
  view.camera = Transform3D::looking_at(Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f, {});
  view.size = 19.085405f;
  view.near = 0.05f;
  view.far = 24.0f;
  view.viewport = {824, 1413};
  const Vector3 light = (-Vector3(-1.2f, 7.0f, -4.9f)).normalized();
  const auto box = fit_shadow_box(view, light, 24.0f, AABB({-5, -1, -8}, {10, 3, 16}));
  ASSERT_TRUE(box);
  struct Case {
    const char* name;
    AABB receiver;
    float u0, v0, u1, v1;
    bool reached;
  };
  const Case cases[] = {
      {"floor under a corner", AABB({-6, -0.2f, -9}, {12, 0, 18}), 0.10f, 0.15f, 0.20f, 0.30f,
       true},
      {"tall body cut through", AABB({-0.5f, 0, -0.5f}, {1, 2, 1}), 0.48f, 0.0f, 0.52f, 1.0f,
       true},
      {"body wholly inside", AABB({-0.5f, 0, -0.5f}, {1, 1, 1}), 0.0f, 0.0f, 1.0f, 1.0f, true},
      {"body beside it", AABB({3, 0, 3}, {1, 1, 1}), 0.0f, 0.0f, 0.1f, 0.1f, false},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector3> corners =
        box_over_map_rect(box->world_to_map, c.receiver, c.u0, c.v0, c.u1, c.v1);
    EXPECT_EQ(!corners.empty(), c.reached);
    AABB around = corners.empty() ? AABB() : AABB::enclosing(corners);
    around = around.grow(1e-3f);
    int inside = 0;
    for (int k = 0; k < 20000; ++k) {
      const Vector3 p = c.receiver.position + c.receiver.size * Vector3(unit(random), unit(random),
                                                                        unit(random));
      const Vector4 m = box->world_to_map.xform({p, 1});
      if (m.x < c.u0 || m.x > c.u1 || m.y < c.v0 || m.y > c.v1) continue;
      ++inside;
      ASSERT_FALSE(corners.empty());
      EXPECT_TRUE(around.has_point(p)) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_EQ(inside > 0, c.reached);
    // Every corner is over the part of the map, and on the receiver.
    for (const Vector3& p : corners) {
      const Vector4 m = box->world_to_map.xform({p, 1});
      EXPECT_GE(m.x, c.u0 - 1e-4f);
      EXPECT_LE(m.x, c.u1 + 1e-4f);
      EXPECT_GE(m.y, c.v0 - 1e-4f);
      EXPECT_LE(m.y, c.v1 + 1e-4f);
      EXPECT_TRUE(c.receiver.grow(1e-3f).has_point(p));
    }
  }
}

// Seen from straight above at 10 pixels a unit, centred on pixel (100, 100).
TEST(UnseenPixels, ABoxSquareOnGivesItsCoverATurnedOneTheLargestRectangleInside) {
  OrthographicView view;
  view.camera = Transform3D::looking_at({0, 10, 0}, {}, {0, 0, -1});
  view.size = 20.0f;
  view.viewport = {200, 200};
  const AABB box({-2, -1, -2}, {4, 2, 4});
  struct Row {
    const char* what;
    float turn;
    int margin;
    PixelRect expected;
  };
  const Row rows[] = {
      {"square on", 0.0f, 0, {80, 80, 120, 120}},
      {"square on, two pixels in", 0.0f, 2, {82, 82, 118, 118}},
      // A diamond 28.3 pixels from centre to tip: the square inside it reaches 14.1.
      {"corner on", kPi / 4, 0, {86, 86, 114, 114}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Transform3D turned(Basis::from_axis_angle({0, 1, 0}, row.turn), {});
    const PixelRect r = pixels_inside_box(view, turned, box, {200, 200}, row.margin);
    EXPECT_NEAR(r.x0, row.expected.x0, 1);
    EXPECT_NEAR(r.y0, row.expected.y0, 1);
    EXPECT_NEAR(r.x1, row.expected.x1, 1);
    EXPECT_NEAR(r.y1, row.expected.y1, 1);
  }
  // Partly off the picture: clamped to it. Wholly off: nothing.
  const PixelRect edge =
      pixels_inside_box(view, Transform3D::from_translation({9, 0, 0}), box, {200, 200}, 0);
  EXPECT_EQ(edge.x1, 200);
  EXPECT_EQ(edge.x0, 170);
  EXPECT_TRUE(pixels_inside_box(view, Transform3D::from_translation({30, 0, 0}), box, {200, 200}, 0)
                  .empty());
}

}  // namespace
}  // namespace engine
