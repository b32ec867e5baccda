// What the renderer holds for a viewport: its targets, kept layers, ground buffers and sky cube
// live as long as the viewport and go with it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/gl_functions.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

// A world that makes every kind of object a viewport can hold: multisampled and resolve
// targets, a shadow map and the ground casters' own, the ground layer's float buffers, the kept
// layer of still bodies and, with `sky`, the sky cube.
struct FullWorld {
  World world;
  MeshNode3D* mover = nullptr;  // moved each picture, so that pictures are drawn at all
  explicit FullWorld(bool sky) : world({160, 280}, {0, 10, 4}, {}, 8.0f, 2) {
    world.viewport->set_update_mode(Viewport3DUpdate::Always);
    world.viewport->set_keep_still_bodies(true);
    world.add_lamp(Vector3(0.6f, -0.8f, -0.3f).normalized(), Color(1, 1, 1), 1)->shadow().enabled =
        true;
    if (sky) {
      auto cube = std::make_shared<Sky>();
      cube->shader = Shader::from_source("vec3 sky(vec3 d) { return vec3(0.3); }", "grey sky");
      world.environment->environment().sky = cube;
    }
    const auto lump = make_sphere_mesh(0.5f, 1.0f, 12, 6);
    mover = world.add_body(lump, material_3d("void fragment() {}"));
    world.add_body(lump, material_3d("void fragment() {}"),
                   Transform3D::from_translation({0.5f, 0.5f, -1}));
    world
        .add_body(lump, material_3d("void fragment() {}"),
                  Transform3D::from_translation({-1.5f, 0.5f, 1}))
        ->set_ground(true);
    world.add_body(make_plane_mesh({10, 10}), material_3d("void fragment() {}"))->set_ground(true);
  }
};

TEST(Viewport3DLife, AViewportThatWentAwayLeavesNothingHeld) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  FullWorld stays(false);
  stays.world.render();
  const std::size_t before = r->viewports_held();
  for (const bool sky : {false, true}) {
    SCOPED_TRACE(sky);
    {
      FullWorld goes(sky);
      for (int frame = 0; frame < 4; ++frame) {
        goes.mover->set_position({0.2f * frame, 1.5f, 1});
        goes.world.render();
      }
      // The ground's layer is kept and the still bodies' made by now.
      EXPECT_EQ(r->stats().grounds_kept, 1);
      EXPECT_EQ(r->viewports_held(), before + 1);
    }
    // The next picture of any viewport frees what the one that went held.
    stays.world.render();
    EXPECT_EQ(r->viewports_held(), before);
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
}  // namespace engine::testing
