// What the viewport does when the GPU cannot give what it asks for, and what multisampling
// changes in the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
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

// A renderer of its own, which keeps nothing from earlier pictures: what a kept picture must equal.
auto whole_renderer() {
  Window* window = gl_window_3d();
  auto whole = GlRenderer3D::create(window->shader_version_line(), window->gl_renderer());
  whole->set_time(1.5f);
  return whole;
}

// The viewport as a new renderer, keeping nothing from earlier frames, draws it.
Image whole_picture(Viewport3D& viewport) {
  auto whole = whole_renderer();
  whole->render_viewport(viewport);
  return whole->read_pixels(viewport);
}

// Pixels of two same-sized pictures whose colour channels lie more than `tolerance` apart.
int pixels_apart(const Image& a, const Image& b, int tolerance) {
  int apart = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    apart += worst > tolerance;
  }
  return apart;
}

TEST(Viewport3DLimits, EdgesBlendOnlyWithMultisampling) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  auto smooth = turned_square(2);
  auto hard = turned_square(1);
  const Image with = smooth->render(), without = hard->render();
  ASSERT_EQ(with.width, 160);
  EXPECT_GE(smooth->viewport->effective_samples(), 2);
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

// The samples a renderbuffer of `count` really gets on this GPU (Mesa's software rasteriser
// makes 4 of any count up to 4).
int samples_made(int count) {
  const auto& g = gl();
  GLuint buffer = 0;
  g.GenRenderbuffers(1, &buffer);
  g.BindRenderbuffer(GL_RENDERBUFFER, buffer);
  g.RenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, 16, 16);
  GLint made = 0;
  g.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
  g.DeleteRenderbuffers(1, &buffer);
  return made;
}

// A picture reports the samples it is drawn with, so its cost and look are not mistaken for
// those of the count asked for; fewer than asked are warned about once, more not at all.
TEST(Viewport3DLimits, ThePictureHasTheSamplesTheGpuMadeWithOneWarningWhenFewerThanAsked) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  GLint most = 0;
  gl().GetIntegerv(GL_MAX_SAMPLES, &most);
  if (most < 2) GTEST_SKIP() << "no multisampling";
  for (const int asked : {2, 3, 4, most + 4}) {
    SCOPED_TRACE(asked);
    auto world = turned_square(asked);
    plinvor::test::LogCounter counter;
    world->render();
    const Image second = world->render();
    const int made = samples_made(std::min(asked, most));
    EXPECT_EQ(world->viewport->effective_samples(), made);
    EXPECT_EQ(counter.warnings(), made < asked ? 1 : 0);
    EXPECT_GT(blended_pixels(second), 100);
  }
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

// A shadow map the GPU cannot make is told once; the pictures then go unshadowed, instead of
// drawing into and reading from the incomplete map every frame.
TEST(Viewport3DLimits, AShadowMapThatCannotBeMadeIsToldOnceAndThePicturesGoUnshadowed) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  World world({160, 280}, {0, 10, 4}, {}, 8.0f, 1);
  DirectionalLight3D* lamp =
      world.add_lamp(Vector3(0.6f, -0.8f, 0).normalized(), Color(1, 1, 1), 1);
  lamp->shadow().enabled = true;
  world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"));
  MeshNode3D* tile = world.add_body(make_plane_mesh({1, 1}), material_3d("void fragment() {}"),
                                    Transform3D::from_translation({0, 1, 0}));
  fail_shadow_maps_3d(true);
  plinvor::test::LogCounter counter;
  world.render();
  tile->set_position({0.5f, 1, 0});
  const Image failed = world.render();
  fail_shadow_maps_3d(false);
  EXPECT_EQ(counter.errors(), 1);
  lamp->shadow().enabled = false;
  EXPECT_EQ(pixels_apart(failed, whole_picture(*world.viewport), 1), 0);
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

// A few bodies moving among many that stand: the still ones come from the kept layer, and each
// picture is the one a renderer drawing everything gives (single-sampled, exactly; multisampled,
// but for edge pixels of still bodies that a moving one crosses); whatever changes next shows at
// once.
class KeptLayer : public ::testing::TestWithParam<int> {};

TEST_P(KeptLayer, StillBodiesComeFromItAndThePictureStays) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  const int samples = GetParam();
  struct Scene {
    World world;
    std::vector<MeshNode3D*> bodies;
    explicit Scene(int samples) : world({160, 280}, {0, 10, 4}, {}, 8.0f, samples) {
      world.viewport->set_update_mode(Viewport3DUpdate::Always);
      world.viewport->set_keep_still_bodies(true);
      DirectionalLight3D* lamp =
          world.add_lamp(Vector3(0.6f, -0.8f, -0.3f).normalized(), Color(1, 1, 1), 1);
      lamp->shadow().enabled = true;
      world.environment->environment().ambient_color = Color(0.4f, 0.4f, 0.5f);
      world.environment->environment().ambient_energy = 0.5f;
      const auto lump = make_sphere_mesh(0.5f, 1.0f, 12, 6);
      for (int k = 0; k < 6; ++k) {
        auto m = material_3d("uniform vec4 tint;\nvoid fragment() { ALBEDO = tint.rgb; }");
        m->set_shader_parameter("tint", Color(0.2f + 0.15f * k, 0.5f, 0.9f - 0.1f * k, 1));
        bodies.push_back(world.add_body(
            lump, m, Transform3D::from_translation({k % 3 - 1.0f, 0.5f, k / 3 - 0.5f})));
      }
      world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"));
      bodies[0]->set_cast_shadows(false);  // a caster moving would change every body's shadow
    }
  };
  Scene kept(samples), fresh(samples);  // the second is drawn whole, by a renderer of its own
  auto step = [](Scene& s, int frame) {
    // One body wanders through the others every frame.
    s.bodies[0]->set_position(
        {std::sin(frame * 0.5f) * 1.4f, 0.5f + 0.3f * std::cos(frame * 0.8f), 0.1f});
    if (frame == 6) s.bodies[3]->get_material()->set_shader_parameter("tint", Color(1, 0, 0, 1));
    if (frame == 11) s.bodies[4]->hide();
    if (frame == 16) s.world.camera->set_position(s.world.camera->get_position() + Vector3(0.3f, 0, 0));
    if (frame == 21) s.bodies[2]->set_position({0.9f, 0.5f, 1.0f});
  };
  int kept_frames = 0;
  for (int frame = 0; frame < 26; ++frame) {
    SCOPED_TRACE(frame);
    step(kept, frame);
    step(fresh, frame);
    const Image picture = kept.world.render();
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (r->stats().bodies_kept > 0) ++kept_frames;
    const Image expected = whole_picture(*fresh.world.viewport);
    ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
    const int differing = pixels_apart(picture, expected, samples > 1 ? 2 : 0);
    // Of 44800 pixels; a stale or missing layer differs in hundreds.
    EXPECT_LE(differing, samples > 1 ? 112 : 0);
  }
  // Two pictures after each change the still bodies are kept again.
  EXPECT_GE(kept_frames, 10);
  kept.world.viewport->set_keep_still_bodies(false);
  kept.world.render();
  EXPECT_EQ(r->stats().bodies_kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, KeptLayer, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

// Six still lumps on a floor and a wandering lump casting its shadow on them, under a lamp whose
// shadow map is fitted to `reach`.
struct LumpsUnderAWanderer {
  World world;
  MeshNode3D* wanderer = nullptr;
  LumpsUnderAWanderer(int samples, const AABB& reach)
      : world({160, 280}, {0, 10, 4}, {}, 8.0f, samples) {
    world.viewport->set_update_mode(Viewport3DUpdate::Always);
    world.viewport->set_keep_still_bodies(true);
    DirectionalLight3D* lamp =
        world.add_lamp(Vector3(0.6f, -0.8f, -0.3f).normalized(), Color(1, 1, 1), 1);
    lamp->shadow().enabled = true;
    lamp->shadow().map_size = 1024;
    lamp->shadow().reach = reach;
    world.environment->environment().ambient_color = Color(0.4f, 0.4f, 0.5f);
    world.environment->environment().ambient_energy = 0.5f;
    const auto lump = make_sphere_mesh(0.5f, 1.0f, 12, 6);
    for (int k = 0; k < 6; ++k) {
      auto m = material_3d("uniform vec4 tint;\nvoid fragment() { ALBEDO = tint.rgb; }");
      m->set_shader_parameter("tint", Color(0.2f + 0.15f * k, 0.5f, 0.9f - 0.1f * k, 1));
      world.add_body(lump, m,
                     Transform3D::from_translation({k % 3 * 1.2f - 1.2f, 0.5f, k / 3 - 0.5f}));
    }
    wanderer = world.add_body(lump, material_3d("void fragment() { ALBEDO = vec3(0.9); }"));
    world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"))
        ->set_cast_shadows(false);
  }
};

// With the shadow map fitted to where the casters can be, a caster moving among still bodies
// keeps the layer: the part its shadow left and reached is drawn again into it. Each picture is
// the one a renderer drawing everything gives, also in the frames where the caster strays out
// of that volume and the map is fitted wider.
class KeptLayerUnderAMovingShadow : public ::testing::TestWithParam<int> {};

TEST_P(KeptLayerUnderAMovingShadow, IsMendedWhereTheShadowMoved) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  const int samples = GetParam();
  const AABB reach({-2.5f, -0.1f, -2.0f}, {5.0f, 2.0f, 4.0f});
  LumpsUnderAWanderer kept(samples, reach), fresh(samples, reach);
  int kept_frames = 0;
  for (int frame = 0; frame < 16; ++frame) {
    SCOPED_TRACE(frame);
    // Above the others, out past the volume's side about one end of its swing.
    for (LumpsUnderAWanderer* s : {&kept, &fresh})
      s->wanderer->set_position({std::sin(frame * 0.3f) * 2.2f, 1.4f, 0.8f});
    const Image picture = kept.world.render();
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (r->stats().bodies_kept > 0) ++kept_frames;
    const Image expected = whole_picture(*fresh.world.viewport);
    ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
    const int differing = pixels_apart(picture, expected, samples > 1 ? 2 : 0);
    EXPECT_LE(differing, samples > 1 ? 112 : 0);
  }
  // Kept but in the first pictures and around the stray, where the map widens and narrows
  // (seven of the sixteen); a shadow moving every frame kept none before.
  EXPECT_GE(kept_frames, 6);
}

INSTANTIATE_TEST_SUITE_P(Samples, KeptLayerUnderAMovingShadow, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

// Where a shadow moved, the mended part of the kept layer is drawn sample by sample as a whole
// picture is, and the pixels just outside it stay as they were. With no body drawn over a
// still one's edge, every picture is exactly the whole one, multisampled too.
class KeptLayerMendedUnderAMovingShadow : public ::testing::TestWithParam<int> {};

TEST_P(KeptLayerMendedUnderAMovingShadow, IsTheWholePictureAlongThePatchEdges) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  const int samples = GetParam();
  // Room for the caster's whole swing: the map is never fitted anew. The caster goes above and
  // in front of the others on the screen; its shadow reaches the front ones, so the mended
  // parts' edges cross their outlines.
  const AABB reach({-3.0f, -0.1f, -2.0f}, {6.0f, 2.0f, 5.5f});
  LumpsUnderAWanderer kept(samples, reach), fresh(samples, reach);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    for (LumpsUnderAWanderer* s : {&kept, &fresh})
      s->wanderer->set_position({std::sin(frame * 0.6f) * 2.0f, 1.5f, 2.1f});
    const Image picture = kept.world.render();
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    // From the third picture on, the lumps and the floor come from the layer, mended.
    if (frame >= 3) {
      EXPECT_EQ(r->stats().bodies_kept, 7);
    }
    const Image expected = whole_picture(*fresh.world.viewport);
    ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
    EXPECT_EQ(pixels_apart(picture, expected, 0), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, KeptLayerMendedUnderAMovingShadow, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

// Lumps on a kept ground whose `glow` lights one spot of it (picture pixels) and nothing
// elsewhere: a value confined to where its owner says it shows.
struct LumpsOnAGlowingGround {
  static constexpr float kSpot[4] = {40, 150, 110, 200};
  LumpsUnderAWanderer scene;
  std::shared_ptr<Material3D> ground;
  std::vector<MeshNode3D*> bodies;  // six lumps, the wanderer, the plane
  LumpsOnAGlowingGround(int samples, const AABB& reach) : scene(samples, reach) {
    for (Node* child : scene.world.viewport->get_children())
      if (auto* body = dynamic_cast<MeshNode3D*>(child)) bodies.push_back(body);
    MeshNode3D* plane = bodies.back();
    ground = material_3d(
        "uniform vec4 spot;\nuniform float glow;\nvoid fragment() {\n"
        "  vec2 p = FRAGCOORD.xy;\n"
        "  bool inside = p.x > spot.x && p.y > spot.y && p.x < spot.z && p.y < spot.w;\n"
        "  ALBEDO = vec3(0.5) + (inside ? vec3(glow, 0.0, 0.0) : vec3(0.0));\n}");
    ground->set_shader_parameter("spot", ShaderVec4{kSpot[0], kSpot[1], kSpot[2], kSpot[3]});
    ground->set_shader_parameter("glow", 0.0f);
    plane->set_material(ground);
    plane->set_ground(true);
    scene.world.viewport->set_confined_ground_parameters({"glow"});
    scene.wanderer->set_position({-2.5f, 0.5f, 2.0f});  // still, at the side
  }
  void set_glow(float glow) {
    ground->set_shader_parameter("glow", glow);
    scene.world.viewport->set_fresh_ground_rects(
        {Rect2{{kSpot[0], kSpot[1]}, {kSpot[2] - kSpot[0], kSpot[3] - kSpot[1]}}});
  }
};

// A ground value confined to a spot that changes picture after picture keeps the ground layer
// and the still bodies: both are drawn again in the spot only, and each picture is the one a
// renderer drawing everything gives. A lump that changes leaves the kept bodies: the layer is
// drawn again where it lay, and it is drawn over the layer.
class KeptLayerOverAConfinedGround : public ::testing::TestWithParam<int> {};

TEST_P(KeptLayerOverAConfinedGround, IsMendedWhereTheGroundAndTheBodiesChanged) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  const int samples = GetParam();
  const AABB reach({-3.0f, -0.1f, -2.0f}, {6.0f, 2.0f, 5.5f});
  LumpsOnAGlowingGround kept(samples, reach), fresh(samples, reach);
  ASSERT_EQ(kept.bodies.size(), 8u);
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    for (LumpsOnAGlowingGround* s : {&kept, &fresh}) {
      s->set_glow(0.04f * frame);
      // The first lump is lifted from the sixth picture on.
      if (frame >= 6) s->bodies[0]->set_position({-1.2f, 0.5f + 0.05f * (frame - 5), -0.5f});
    }
    const Image picture = kept.scene.world.render();
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (frame >= 3) {
      EXPECT_EQ(r->stats().grounds_kept, 1);
      // Six lumps and the wanderer; one fewer once the lifted one has left.
      EXPECT_EQ(r->stats().bodies_kept, frame >= 6 ? 6 : 7);
    }
    const Image expected = whole_picture(*fresh.scene.world.viewport);
    ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
    EXPECT_LE(pixels_apart(picture, expected, 2), samples > 1 ? 45 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, KeptLayerOverAConfinedGround, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

// A caster that changes under the same lamp and shadow box draws only its part of the shadow
// map again, from the casters reaching it; the picture is the one a whole new map gives.
TEST(Viewport3DPictures, AChangedCasterRedrawsItsPartOfTheShadowMap) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  struct Scene {
    World world{{160, 280}, {0, 10, 4}, {}, 8.0f};
    std::shared_ptr<Material3D> pressed;
    Scene() {
      world.viewport->set_update_mode(Viewport3DUpdate::Always);
      world.add_lamp(Vector3(0.6f, -0.8f, -0.3f).normalized(), Color(1, 1, 1), 1)
          ->shadow()
          .enabled = true;
      world.environment->environment().ambient_color = Color(0.4f, 0.4f, 0.5f);
      world.environment->environment().ambient_energy = 0.5f;
      const auto lump = make_sphere_mesh(0.4f, 0.8f, 12, 6);
      const auto still = material_3d("void fragment() {}");
      pressed = material_3d("uniform float lift;\nvoid vertex() { VERTEX.y += lift; }");
      for (int k = 0; k < 9; ++k) {
        MeshNode3D* body = world.add_body(
            lump, k == 4 ? pressed : still,
            Transform3D::from_translation({k % 3 * 1.5f - 1.5f, 0.4f, k / 3 * 1.5f - 1.5f}));
        body->set_extra_cull_margin(0.1f);  // room for the lift
      }
      world.add_body(make_plane_mesh({10, 10}), still)->set_cast_shadows(false);
    }
  };
  Scene kept, fresh;
  int partial_maps = 0;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    for (Scene* s : {&kept, &fresh}) s->pressed->set_shader_parameter("lift", 0.02f * frame);
    const Image picture = kept.world.render();
    if (r->stats().shadow_casters > 0 && r->stats().shadow_casters < 9) ++partial_maps;
    auto whole = whole_renderer();
    whole->render_viewport(*fresh.world.viewport);
    EXPECT_EQ(whole->stats().shadow_casters, 9);
    const Image expected = whole->read_pixels(*fresh.world.viewport);
    ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
      differing += picture.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0);
  }
  EXPECT_EQ(partial_maps, 5);
}

// Only the shown part of a picture is drawn: there every pixel is the whole picture's, frame
// after frame with a shadow moving over kept bodies, the rest keeps the background, and a part
// that grows is drawn at once.
class ShownPart : public ::testing::TestWithParam<int> {};

TEST_P(ShownPart, IsThePictureThereAndBackgroundElsewhere) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  struct Scene {
    World world;
    MeshNode3D* wanderer = nullptr;
    explicit Scene(int samples) : world({160, 280}, {0, 10, 4}, {}, 8.0f, samples) {
      world.viewport->set_keep_still_bodies(true);
      world.environment->environment().background = Color(0.2f, 0.3f, 0.4f, 1);
      DirectionalLight3D* lamp =
          world.add_lamp(Vector3(0.6f, -0.8f, -0.3f).normalized(), Color(1, 1, 1), 1);
      lamp->shadow().enabled = true;
      const auto lump = make_sphere_mesh(0.5f, 1.0f, 12, 6);
      for (int k = 0; k < 4; ++k)
        world.add_body(lump, material_3d("void fragment() { ALBEDO = vec3(0.8, 0.5, 0.3); }"),
                       Transform3D::from_translation({k % 2 - 0.5f, 0.5f, k / 2 - 0.5f}));
      wanderer = world.add_body(lump, material_3d("void fragment() {}"));
      world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"));
    }
  };
  Scene part(GetParam()), whole(GetParam());
  part.world.viewport->set_shown_rect({{30, 50}, {90, 150}});
  // The floor covers the whole picture; outside the shown part only the clear is left.
  const Color background = pixel_at(part.world.render(), 0, 0);
  EXPECT_NEAR(background.b, 0.4f, 1.0f / 255);
  EXPECT_NE(pixel_at(whole.world.render(), 0, 0), background);
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    for (Scene* s : {&part, &whole})
      s->wanderer->set_position({std::sin(frame * 0.7f) * 1.5f, 1.2f, 0.3f});
    if (frame == 5) part.world.viewport->set_shown_rect({{10, 20}, {140, 240}});
    const Rect2 now = part.world.viewport->get_shown_rect();
    const Image picture = part.world.render(), expected = whole.world.render();
    int wrong_inside = 0, wrong_outside = 0;
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < 160; ++x) {
        const bool inside = x >= now.position.x && x < now.end().x && y >= now.position.y &&
                            y < now.end().y;
        if (inside) wrong_inside += pixel_at(picture, x, y) != pixel_at(expected, x, y);
        const bool far_out = x < now.position.x - 2 || x >= now.end().x + 2 ||
                             y < now.position.y - 2 || y >= now.end().y + 2;
        if (far_out) wrong_outside += pixel_at(picture, x, y) != background;
      }
    EXPECT_EQ(wrong_inside, 0);
    EXPECT_EQ(wrong_outside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, ShownPart, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

}  // namespace
}  // namespace engine::testing
