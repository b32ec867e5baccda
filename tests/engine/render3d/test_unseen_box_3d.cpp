// A body's box that is never seen: the colour pass draws around its pixels, and the picture
// stays the one drawing the body whole gives.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

struct Case {
  const char* what;
  int samples;
  float turn;  // of the hidden box about y, radians
};

// A lit floor with a white slab over its middle, seen tilted; the floor's box under the slab is
// hidden (from the camera at (0, 10, 4) the slab's shadow of it falls 0.4 further back).
struct FloorUnderSlab {
  World world;
  MeshNode3D* floor = nullptr;
  MeshNode3D* slab = nullptr;
  FloorUnderSlab(int samples, bool with_slab) : world({160, 280}, {0, 10, 4}, {}, 14.0f, samples) {
    world.environment->environment().background = Color(0.1f, 0.2f, 0.9f, 1.0f);
    world.add_lamp({-0.3f, -1.0f, -0.2f}, Color(1, 0.95f, 0.9f), 1.0f, 0.6f);
    floor = world.add_body(make_plane_mesh({14, 14}, 9, 9),
                           material_3d("void fragment() { ALBEDO = vec3(0.8, 0.6, 0.4) * "
                                       "(0.8 + 0.2 * sin(UV.x * 40.0)); ROUGHNESS = 0.5; }"));
    floor->set_cast_shadows(false);
    if (with_slab)
      slab = world.add_body(make_plane_mesh({8, 8}),
                            material_3d("#pragma unshaded\nvoid fragment() {}"),
                            Transform3D::from_translation({0, 1, 0}));
  }
};

class UnseenBox : public ::testing::TestWithParam<Case> {};

TEST_P(UnseenBox, ThePictureIsTheOneTheWholeBodyGives) {
  GlRenderer3D* r = renderer_3d();
  if (!r) GTEST_SKIP() << "no GL context";
  const Case c = GetParam();
  FloorUnderSlab whole(c.samples, true), cut(c.samples, true);
  // Turned about y with the slab, the box is seen as a slanted outline whose bounding
  // rectangle reaches past the slab's corners: only a rectangle inside the outline is left out.
  const Basis turn = Basis::from_axis_angle({0, 1, 0}, c.turn);
  for (FloorUnderSlab* s : {&whole, &cut}) {
    s->floor->set_basis(turn);
    s->slab->set_basis(turn);
  }
  cut.floor->set_unseen_box(AABB({-2.5f, -0.2f, -2.5f}, {5.0f, 0.4f, 5.0f}));
  const Image expected = whole.world.render();
  const int whole_calls = r->stats().draw_calls;
  const Image picture = cut.world.render();
  // Multisampled, four pieces around the hidden pixels; single-sampled, the body whole.
  EXPECT_EQ(r->stats().draw_calls, whole_calls + (c.samples > 1 ? 3 : 0));
  ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
  int apart = 0;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    apart += picture.pixels[i] != expected.pixels[i];
  EXPECT_EQ(apart, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnseenBox,
                         ::testing::Values(Case{"square_single_sampled", 1, 0.0f},
                                           Case{"square_multisampled", 2, 0.0f},
                                           Case{"turned_multisampled", 2, 0.5f}),
                         [](const auto& info) { return std::string(info.param.what); });

// Claimed unseen but seen: the background shows there, so those pixels were not drawn; the
// floor just past the box is.
TEST(UnseenBox, AClaimWithNothingOverItLeavesTheBackground) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  FloorUnderSlab s(2, false);
  s.floor->set_unseen_box(AABB({-2.5f, -0.2f, -2.5f}, {5.0f, 0.4f, 5.0f}));
  const Image picture = s.world.render();
  const Color background = pixel_at(picture, 2, 2);  // the floor does not reach the corner
  const Vector2 centre = s.world.camera->project_position({});
  const Vector2 past = s.world.camera->project_position({3.0f, 0, 0});
  EXPECT_EQ(pixel_at(picture, int(centre.x), int(centre.y)), background);
  EXPECT_NE(pixel_at(picture, int(past.x), int(past.y)), background);
}

}  // namespace
}  // namespace engine::testing
