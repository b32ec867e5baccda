// What the viewport does when the GPU cannot give what it asks for, and what multisampling
// changes in the picture.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/core/log.hpp"
#include "log_counter.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

// A white square turned 30 degrees on black, seen from above: its edges cross pixels at every
// coverage.
std::unique_ptr<World> turned_square(int samples) {
  auto world =
      std::make_unique<World>(Vector2i{160, 280}, Vector3{0, 10, 0}, Vector3{}, 8.0f, samples);
  world->add_body(make_plane_mesh({3, 3}), material_3d("#pragma unshaded\nvoid fragment() {}"),
                  Transform3D(Basis::from_axis_angle({0, 1, 0}, 0.5236f), {}));
  return world;
}

int blended_pixels(const Image& image) {
  int blended = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 0 && image.pixels[i] != 255) ++blended;
  return blended;
}

TEST(Viewport3DLimits, EdgesBlendOnlyWithMultisampling) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  auto smooth = turned_square(2);
  auto hard = turned_square(1);
  const Image with = smooth->render(), without = hard->render();
  ASSERT_EQ(with.width, 160);
  EXPECT_EQ(smooth->viewport->effective_samples(), 2);
  EXPECT_GT(blended_pixels(with), 100);  // the square's outline is about 240 pixels long
  EXPECT_EQ(blended_pixels(without), 0);
  // Inside and outside the two pictures agree.
  EXPECT_EQ(pixel_at(with, 80, 140), Color(1, 1, 1, 1));
  EXPECT_EQ(pixel_at(with, 2, 2), pixel_at(without, 2, 2));
}

TEST(Viewport3DLimits, OversizedPictureIsShrunkWithOneWarning) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  World world({160, 280}, {0, 10, 0}, {}, 8.0f, 1);
  world.add_body(make_plane_mesh({3, 3}), material_3d("#pragma unshaded\nvoid fragment() {}"));
  world.viewport->set_size({8000, 8000});
  plinvor::test::LogCounter counter;
  renderer_3d()->render_viewport(*world.viewport);
  renderer_3d()->render_viewport(*world.viewport);
  EXPECT_EQ(counter.warnings(), 1);
  EXPECT_EQ(counter.errors() + counter.shader_errors(), 0);
  const Vector2i size = world.viewport->render_size();
  EXPECT_EQ(size.x, size.y);
  EXPECT_LE(static_cast<long long>(size.x) * size.y, kMaxViewport3DPixels);
  EXPECT_GT(static_cast<long long>(size.x) * size.y, kMaxViewport3DPixels * 99 / 100);
  EXPECT_EQ(world.viewport->texture()->width(), size.x);
  // The camera projects onto the picture that exists.
  EXPECT_NEAR(world.camera->project_position({}).x, size.x / 2.0f, 0.5f);
  world.viewport->set_size({160, 280});
  renderer_3d()->render_viewport(*world.viewport);
  EXPECT_EQ(world.viewport->render_size(), Vector2i(160, 280));
}

TEST(Viewport3DLimits, WithoutMultisamplingOneWarningAndASingleSampledPicture) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  force_max_samples_3d(0);
  auto world = turned_square(2);
  plinvor::test::LogCounter counter;
  const Image first = world->render();
  const Image second = world->render();
  force_max_samples_3d(std::nullopt);
  EXPECT_EQ(counter.warnings(), 1);
  EXPECT_EQ(world->viewport->effective_samples(), 1);
  ASSERT_EQ(second.width, 160);
  EXPECT_EQ(pixel_at(second, 80, 140), Color(1, 1, 1, 1));  // drawn, not black
  EXPECT_EQ(blended_pixels(second), 0);
}

// What an unchanged world costs: nothing but the look at it. A change of any input draws again.
TEST(Viewport3DPictures, AnUnchangedWorldKeepsItsPictureAndShadowMap) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  World world({160, 280}, {0, 10, 4}, {}, 8.0f);
  world.viewport->set_update_mode(Viewport3DUpdate::Always);
  DirectionalLight3D* lamp =
      world.add_lamp(Vector3(0.6f, -0.8f, 0).normalized(), Color(1, 1, 1), 1);
  lamp->shadow().enabled = true;
  world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"));
  MeshNode3D* tile = world.add_body(make_plane_mesh({1, 1}), material_3d("void fragment() {}"),
                                    Transform3D::from_translation({0, 1, 0}));
  r->render_viewports(world.root);
  const int full = r->stats().draw_calls;  // shadow pass and colour pass
  EXPECT_FALSE(r->needs_picture(world.root));
  r->render_viewports(world.root);
  EXPECT_EQ(r->stats().pictures_kept, 1);
  EXPECT_EQ(r->stats().draw_calls, 0);
  // Moving a caster draws the shadow map and the picture again.
  tile->set_position({0.5f, 1, 0});
  EXPECT_TRUE(r->needs_picture(world.root));
  r->render_viewports(world.root);
  EXPECT_EQ(r->stats().pictures_kept, 0);
  EXPECT_EQ(r->stats().draw_calls, full);
  // A value that only the colour pass reads keeps the shadow map; one the vertex stage reads
  // does not.
  auto tile_material = material_3d(
      "uniform float lift;\nuniform vec4 tint;\nvoid vertex() { VERTEX.y += lift; }\n"
      "void fragment() { ALBEDO = tint.rgb; }");
  tile->set_material(tile_material);
  r->render_viewports(world.root);
  tile_material->set_shader_parameter("tint", Color(1, 0, 0, 1));
  EXPECT_TRUE(r->needs_picture(world.root));
  r->render_viewports(world.root);
  EXPECT_EQ(r->stats().draw_calls, 2);  // colour pass only: the shadow map stood
  tile_material->set_shader_parameter("lift", 0.1f);
  r->render_viewports(world.root);
  EXPECT_EQ(r->stats().draw_calls, full);
  // A viewport switched off asks for nothing.
  world.viewport->set_update_mode(Viewport3DUpdate::Disabled);
  tile->set_position({0, 1, 0});
  EXPECT_FALSE(r->needs_picture(world.root));
}

}  // namespace
}  // namespace engine::testing
