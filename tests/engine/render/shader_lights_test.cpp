// 2D lights, occluder shadows, light masks and the canvas modulation.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/light_2d.hpp"
#include "golden_support.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

float red_at(const Image& image, int x, int y) {
  return pixel(image, x, y).r;
}

// A dim 96 x 32 strip and the shadow-casting light at its centre.
PointLight2D* lit_strip(Node2D& root) {
  root.make_child<CanvasModulate>()->set_color(Color(0.1f, 0.1f, 0.1f, 1));
  add_rect(root, {0, 0}, {96, 32});
  auto* light = root.make_child<PointLight2D>();
  light->set_position({48, 16});
  light->set_energy(1.5f);
  light->set_shadow_enabled(true);
  return light;
}

TEST(Lights, OccluderShadowsAndMasks) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  auto* modulate = root.make_child<CanvasModulate>();
  modulate->set_color(Color(0.1f, 0.1f, 0.1f, 1));
  add_rect(root, {0, 0}, {64, 32});                  // lit floor, mask 1
  Node2D* unlit = add_rect(root, {0, 40}, {64, 8});  // mask 2 only
  unlit->set_light_mask(2);
  auto* light = root.make_child<PointLight2D>();
  light->set_position({32, 24});
  light->set_energy(1.5f);
  light->set_shadow_enabled(true);
  light->set_shadow_smooth(2);
  auto* occluder = root.make_child<LightOccluder2D>();
  occluder->set_polygon({{16, 20}, {20, 20}, {20, 28}, {16, 28}});  // left of the light
  const Image image = render_with(root, 64, 48);
  ASSERT_FALSE(image.empty());
  const float shadowed = red_at(image, 8, 24);  // behind the occluder
  const float lit = red_at(image, 56, 24);      // the same distance on the open side
  EXPECT_GT(lit, 0.3f) << "shadowed " << shadowed;
  EXPECT_LT(shadowed, 0.3f * lit);
  EXPECT_NEAR(red_at(image, 32, 44), 0.1f, 2.5 / 255);  // no mask bit: canvas modulation only
}

// Occluders the ray's box misses are skipped whole: the ones after them still cast their
// shadows.
TEST(Lights, EveryOccluderInARowCastsItsShadow) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  lit_strip(root);
  // Far above and below the light, then one on each side, then a triangle.
  for (const std::vector<Vector2>& polygon :
       std::vector<std::vector<Vector2>>{{{40, 0}, {44, 0}, {44, 2}, {40, 2}},
                                         {{52, 30}, {56, 30}, {56, 32}, {52, 32}},
                                         {{30, 12}, {34, 12}, {34, 20}, {30, 20}},
                                         {{62, 12}, {66, 12}, {66, 20}, {62, 20}},
                                         {{48, 26}, {44, 30}, {52, 30}}}) {
    root.make_child<LightOccluder2D>()->set_polygon(polygon);
  }
  const Image image = render_with(root, 96, 32);
  ASSERT_FALSE(image.empty());
  const float open = red_at(image, 48, 6);  // above the light, nothing between
  EXPECT_GT(open, 0.3f);
  EXPECT_LT(red_at(image, 24, 16), 0.3f * open);  // behind the left block
  EXPECT_LT(red_at(image, 72, 16), 0.3f * open);  // behind the right block
}

// The renderer may walk the occluders in any order (it puts those nearest the light first): the
// picture, soft shadow edges and overlapping shadows included, is that of the order given.
TEST(Lights, ShadowsDoNotDependOnTheOrderOfTheOccluders) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  // Far right, near left, between them on the right, and a triangle below the light.
  const std::vector<std::vector<Vector2>> occluders{{{80, 10}, {84, 10}, {84, 22}, {80, 22}},
                                                    {{38, 12}, {41, 12}, {41, 20}, {38, 20}},
                                                    {{60, 14}, {63, 14}, {63, 19}, {60, 19}},
                                                    {{48, 24}, {44, 28}, {52, 28}}};
  auto render = [&](bool reversed) {
    Node2D root;
    lit_strip(root)->set_shadow_smooth(3);
    std::vector<std::vector<Vector2>> order = occluders;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const std::vector<Vector2>& polygon : order)
      root.make_child<LightOccluder2D>()->set_polygon(polygon);
    return render_with(root, 96, 32);
  };
  const Image given = render(false);
  ASSERT_FALSE(given.empty());
  const float open = red_at(given, 48, 4);
  EXPECT_GT(open, 0.3f);
  EXPECT_LT(red_at(given, 30, 16), 0.3f * open);  // behind the near block
  EXPECT_LT(red_at(given, 70, 17), 0.3f * open);  // behind the middle one
  EXPECT_LT(red_at(given, 90, 12), 0.3f * open);  // behind the far one and the middle one
  EXPECT_LT(red_at(given, 48, 31), 0.3f * open);  // under the triangle
  EXPECT_EQ(render(true).pixels, given.pixels);
}

// A shadow is traced once while its light and occluders stand still; an occluder moved, or the
// light moved, draws it again where it now falls, and a light only brighter, or reaching a
// little less far, keeps it.
TEST(Lights, AStillShadowIsKeptAndTracedAgainOnceItCanChange) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Node2D root;
  PointLight2D* light = lit_strip(root);
  light->set_position({47, 15});  // a light no other test traced
  auto* occluder = root.make_child<LightOccluder2D>();
  occluder->set_polygon({{30, 10}, {34, 10}, {34, 22}, {30, 22}});  // left of the light
  const Image first = render_with(root, 96, 32);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 1);
  const float open = red_at(first, 76, 16);
  EXPECT_LT(red_at(first, 18, 16), 0.3f * open);

  EXPECT_EQ(render_with(root, 96, 32).pixels, first.pixels);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 0);

  occluder->set_position({32, 0});  // now right of the light
  const Image moved = render_with(root, 96, 32);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 1);
  EXPECT_GT(red_at(moved, 18, 16), 0.9f * open);
  EXPECT_LT(red_at(moved, 84, 16), 0.3f * open);

  light->set_position({47, 17});
  const Image lower = render_with(root, 96, 32);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 1);
  EXPECT_NE(lower.pixels, moved.pixels);

  light->set_energy(2.0f);
  const Image brighter = render_with(root, 96, 32);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 0);
  EXPECT_GT(red_at(brighter, 18, 16), red_at(lower, 18, 16));
  EXPECT_LT(red_at(brighter, 84, 16), 0.3f * open);

  // A reach a little narrower keeps the map; one twice as wide traces it again.
  light->set_texture_scale(0.95f);
  const Image narrower = render_with(root, 96, 32);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 0);
  EXPECT_LT(red_at(narrower, 84, 16), 0.3f * open);
  light->set_texture_scale(2.0f);
  ASSERT_FALSE(render_with(root, 96, 32).empty());
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 1);
  light->set_texture_scale(1.0f);

  // With nothing in its reach to cast a shadow a light needs no map, and adds what it would
  // without shadows.
  occluder->hide();
  const Image open_strip = render_with(root, 96, 32);
  EXPECT_EQ(renderer->stats().shadow_maps_traced, 0);
  light->set_shadow_enabled(false);
  EXPECT_EQ(render_with(root, 96, 32).pixels, open_strip.pixels);
}

// An occluder that moves past a still light and a still occluder is traced again only where
// its shadow was and now is, and the picture is the one a renderer tracing the whole map draws.
TEST(Lights, AMovedOccluderIsTracedAgainOnlyWhereItsShadowCanChange) {
  CanvasRenderer* renderer = shader_test_renderer();
  Window* window = shared_gl_window();
  if (!renderer || !window) GTEST_SKIP() << "no GL context";
  Node2D root;
  root.make_child<CanvasModulate>()->set_color(Color(0.1f, 0.1f, 0.1f, 1));
  add_rect(root, {0, 0}, {160, 96});
  auto* light = root.make_child<PointLight2D>();
  light->set_position({81, 47});  // a light no other test traced
  light->set_texture_scale(1.5f);
  light->set_energy(1.5f);
  light->set_shadow_enabled(true);
  light->set_shadow_smooth(3);
  auto* still = root.make_child<LightOccluder2D>();
  still->set_polygon({{40, 30}, {46, 30}, {46, 60}, {40, 60}});
  auto* moving = root.make_child<LightOccluder2D>();
  moving->set_polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  auto whole_trace = [&] {
    auto fresh = CanvasRenderer::create(window->shader_version_line());
    auto target = fresh ? RenderTarget::create(160, 96) : nullptr;
    if (!target) return Image{};
    target->bind();
    fresh->render(root, 160, 96);
    EXPECT_EQ(fresh->stats().shadow_maps_traced, 1);
    return target->read_pixels();
  };
  moving->set_position({110, 44});
  ASSERT_FALSE(render_with(root, 160, 96).empty());
  const long long whole = renderer->stats().shadow_texels_traced;
  EXPECT_GT(whole, 0);
  struct Step {
    const char* where;
    Vector2 at;
    bool in_part;  // whether tracing where it changed saves anything (not over the light)
  };
  const Step steps[] = {
      {"a little right", {114, 46}, true},   {"up and right", {120, 10}, true},
      {"above", {78, 12}, true},             {"below, cut by the edge", {70, 90}, true},
      {"on the light", {77, 43}, false},     {"off the light, left", {30, 40}, false},
      {"by the still one", {26, 36}, true},  {"back right", {110, 44}, true},
  };
  for (const Step& step : steps) {
    moving->set_position(step.at);
    const Image image = render_with(root, 160, 96);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(renderer->stats().shadow_maps_traced, 1) << step.where;
    if (step.in_part) {
      EXPECT_LT(renderer->stats().shadow_texels_traced, whole) << step.where;
    }
    const Image reference = whole_trace();
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(image.pixels, reference.pixels) << step.where;
  }
}

TEST(Lights, TexturedLightAndPartialShadowStrength) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  root.make_child<CanvasModulate>()->set_color(Color(0, 0, 0, 1));
  add_rect(root, {0, 0}, {64, 32}, Color(1, 1, 1, 1));
  auto* light = root.make_child<PointLight2D>();
  light->set_position({32, 16});
  light->set_texture(Texture::from_image(Image::filled(8, 8, 0xFFFFFFFFu)));
  light->set_texture_scale(6);  // 48 x 48 pixels of full light
  light->set_energy(0.5f);
  light->set_shadow_enabled(true);
  light->set_shadow_color(Color(0, 0, 0, 0.72f));  // a shadow takes 72 % of the light away
  auto* occluder = root.make_child<LightOccluder2D>();
  occluder->set_polygon({{40, 4}, {44, 4}, {44, 28}, {40, 28}});
  const Image image = render_with(root, 64, 32);
  ASSERT_FALSE(image.empty());
  EXPECT_NEAR(red_at(image, 20, 16), 0.5f, 2.5 / 255);          // inside the picture
  EXPECT_NEAR(red_at(image, 4, 16), 0.0f, 1.0 / 255);           // beyond it
  EXPECT_NEAR(red_at(image, 50, 16), 0.5f * 0.28f, 2.5 / 255);  // behind the occluder
}

// A program holds only as many light pictures as its batch's lights use: with one, two or more
// of them in use, each light still shows its own picture, and one without a picture its round
// falloff.
// Pictures of one size are read as layers of one array, others one by one; a picture changed
// in place shows its new pixels.
TEST(Lights, EachLightShowsItsOwnPicture) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  std::array<std::uint32_t, 5> rgba{0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu,
                                    0xFF00FFFFu};
  std::array<std::shared_ptr<Texture>, 5> pictures;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i] = Texture::from_image(Image::filled(i < 4 ? 8 : 4, i < 4 ? 8 : 4, rgba[i]));
  // The picture of each light from the left; -1: none. Picture 4 is of another size.
  for (const std::vector<int>& uses : std::vector<std::vector<int>>{
           {0}, {0, 0, -1}, {1, 0}, {-1, 1, 0, 1}, {2, 0, 1}, {3, 1, 0, 2}, {4, 0}, {0, 1},
           {2, 4, 1}, {0, 0}}) {
    if (uses == std::vector<int>{0, 0}) {
      rgba[0] = 0x00FFFFFFu;
      pictures[0]->edit_image() = Image::filled(8, 8, rgba[0]);
    }
    SCOPED_TRACE(::testing::PrintToString(uses));
    Node2D root;
    root.make_child<CanvasModulate>()->set_color(Color(0, 0, 0, 1));
    const int width = 32 * static_cast<int>(uses.size());
    add_rect(root, {0, 0}, {float(width), 32});
    for (std::size_t i = 0; i < uses.size(); ++i) {
      auto* light = root.make_child<PointLight2D>();
      light->set_position({16.5f + 32.0f * float(i), 16.5f});  // on a pixel centre
      if (uses[i] >= 0) {
        light->set_texture(pictures[std::size_t(uses[i])]);
        light->set_texture_scale(2);  // 16 x 16 pixels
      } else {
        light->set_texture_scale(0.25f);  // falloff 32 pixels across
      }
    }
    const Image image = render_with(root, width, 32);
    ASSERT_FALSE(image.empty());
    for (std::size_t i = 0; i < uses.size(); ++i) {
      const std::uint32_t want = uses[i] >= 0 ? rgba[std::size_t(uses[i])] : 0xFFFFFFFFu;
      const Color got = pixel(image, 16 + 32 * int(i), 16);
      EXPECT_NEAR(got.r, float(want >> 24) / 255, 2.5 / 255) << "light " << i;
      EXPECT_NEAR(got.g, float((want >> 16) & 0xFF) / 255, 2.5 / 255) << "light " << i;
      EXPECT_NEAR(got.b, float((want >> 8) & 0xFF) / 255, 2.5 / 255) << "light " << i;
    }
  }
}

// A large item with a light in two of its corners is drawn in pieces, each with the lights
// that reach it: a half-transparent one shows every pixel drawn once, and each light's own
// picture or falloff where it shines.
TEST(Lights, AnItemCutByItsLightsDrawsEachPixelOnceWithItsLights) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Node2D root;
  root.make_child<CanvasModulate>()->set_color(Color(0.5f, 0.5f, 0.5f, 1));
  add_rect(root, {0, 0}, {256, 128}, Color(1, 1, 1, 0.5f));
  auto* round = root.make_child<PointLight2D>();
  round->set_position({32, 32});
  round->set_texture_scale(0.5f);  // falloff 64 pixels across
  auto* pictured = root.make_child<PointLight2D>();
  pictured->set_position({200, 96});
  pictured->set_texture(Texture::from_image(Image::filled(8, 8, 0x00FF00FFu)));
  pictured->set_texture_scale(8);  // 64 x 64 pixels
  const Image image = render_with(root, 256, 128);
  ASSERT_FALSE(image.empty());
  EXPECT_GT(renderer->stats().draw_calls, 1);  // it was cut
  const int worst = worst_difference(image, 0, 0, 256, 128, [](float x, float y) {
    const float falloff = std::max(0.0f, 1.0f - Vector2(x - 32, y - 32).length() / 32);
    const float green = std::abs(x - 200) <= 32 && std::abs(y - 96) <= 32 ? 1.0f : 0.0f;
    // Half the lit colour (clamped to 1 before blending) over black: the modulation plus what
    // the lights add.
    const float grey = std::min(1.0f, 0.5f + falloff);
    return Color(0.5f * grey, 0.5f * std::min(1.0f, grey + green), 0.5f * grey, 1);
  });
  EXPECT_LE(worst, 2);
}

TEST(Lights, CanvasModulationIsNotClampedAndUnshadedOptsOut) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  for (const float factor : {1.05f, 0.62f}) {
    Node2D root;
    root.make_child<CanvasModulate>()->set_color(Color(factor, factor, factor, 1));
    add_rect(root, {0, 0}, {16, 8}, Color(0.5f, 0.5f, 0.5f, 1));
    Node2D* hud = add_rect(root, {16, 0}, {16, 8}, Color(0.5f, 0.5f, 0.5f, 1));
    auto unshaded = std::make_shared<ShaderMaterial>();
    unshaded->set_unshaded(true);
    hud->set_material(unshaded);
    const Image image = render_with(root, 32, 8);
    ASSERT_FALSE(image.empty());
    EXPECT_NEAR(red_at(image, 8, 4), 0.5f * factor, 2.5 / 255) << factor;
    EXPECT_NEAR(red_at(image, 24, 4), 0.5f, 2.5 / 255) << factor;
  }
}

TEST(Lights, CustomShadersReceiveTheLightsOfTheirMask) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  root.make_child<CanvasModulate>()->set_color(Color(0, 0, 0, 1));
  Node2D* tile = add_rect(root, {0, 0}, {32, 32}, Color(1, 1, 1, 1));
  tile->set_light_mask(4);
  tile->set_material(material_from("void fragment() { COLOR = vec4(1.0, 0.5, 0.0, 1.0); }"));
  auto* light = root.make_child<PointLight2D>();
  light->set_position({16, 16});
  light->set_item_cull_mask(4);
  light->set_color(Color(1, 1, 1, 1));
  const Image image = render_with(root, 32, 32);
  ASSERT_FALSE(image.empty());
  // Round falloff 64 px across scale 1: at the centre the full light.
  const Color centre = pixel(image, 16, 16);
  EXPECT_GT(centre.r, 0.95f);
  EXPECT_NEAR(centre.g, 0.5f * centre.r, 3.0 / 255);
}

}  // namespace
}  // namespace engine::testing
