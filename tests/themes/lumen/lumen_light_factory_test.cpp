/*
 * Checks the light factory at three levels: configuring a light, making lights and casters, and
 * painting the textures. Configuring runs on a plain struct with a light's accessors, so setter
 * calls can be counted without an engine node. The factory calls then run on a real stage node,
 * and the texture profiles are read back texel by texel. The first test is one running sequence:
 * each call starts from the state the one before left.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "themes/lumen/stage/light_factory.hpp"

namespace {

namespace lumen = themes::lumen;

// A light's accessors that count every write.
struct RecordingLight {
  engine::Vector2 position;
  float texture_scale = 1.0f;
  float energy = 1.0f;
  bool shadow = false;
  bool pcf5 = true;
  bool enabled = false;
  int writes = 0;

  engine::Vector2 get_position() const { return position; }
  // Assignment binds tighter than the comma, so the value is stored and then the write counted,
  // even when the value is the same as before.
  void set_position(engine::Vector2 p) { position = p, ++writes; }
  float get_texture_scale() const { return texture_scale; }
  void set_texture_scale(float s) { texture_scale = s, ++writes; }
  float get_energy() const { return energy; }
  void set_energy(float e) { energy = e, ++writes; }
  bool is_shadow_enabled() const { return shadow; }
  bool is_shadow_filter_pcf5() const { return pcf5; }
  void set_shadow_filter_pcf5(bool p) { pcf5 = p, ++writes; }
  bool is_enabled() const { return enabled; }
  void set_enabled(bool e) { enabled = e, ++writes; }
};

TEST(LumenLightFactory, ConfiguringWritesOnlyWhatChanged) {
  RecordingLight light;
  // Position, scale, energy and the enabled switch differ from the defaults, which makes four; the
  // filter is left out as the light has no shadow. The scale is the radius over 64, half the
  // texture's width: 217 / 64 = 3.390625.
  EXPECT_EQ(lumen::configure_light(light, {100, 200}, 217.0f, 0.8f, true), 4);
  EXPECT_FLOAT_EQ(light.texture_scale, 3.390625f);
  EXPECT_FLOAT_EQ(lumen::radius_for_texture_scale(light.texture_scale), 217.0f);
  EXPECT_TRUE(light.enabled);
  const int before = light.writes;
  EXPECT_EQ(lumen::configure_light(light, {100, 200}, 217.0f, 0.8f, true), 0);
  // Within the float tolerance counts as the same.
  EXPECT_EQ(lumen::configure_light(light, {100, 200}, 217.0f, 0.800001f, true), 0);
  EXPECT_EQ(light.writes, before);
  EXPECT_TRUE(light.enabled);
  // Without shadows the filter is never written, whatever the switch says.
  EXPECT_EQ(lumen::configure_light(light, {100, 200}, 217.0f, 0.8f, false), 0);
  EXPECT_TRUE(light.pcf5);
  // A shadowed light follows the switch at its next configuration.
  light.shadow = true;
  EXPECT_EQ(lumen::configure_light(light, {100, 200}, 217.0f, 0.8f, false), 1);
  EXPECT_FALSE(light.pcf5);
  EXPECT_EQ(lumen::configure_light(light, {101, 200}, 217.0f, 0.8f, false), 1);
}

TEST(LumenLightFactory, LightsAndCastersAreMadeAsChildrenDisabledAndHidden) {
  engine::Node stage;
  engine::PointLight2D* shadowed = lumen::create_light(stage, true);
  engine::PointLight2D* plain = lumen::create_light(stage, false);
  engine::LightOccluder2D* caster = lumen::create_caster(stage);
  // Nothing here adds the returned nodes to the stage, so a count of 3 shows that each factory
  // call attached its own.
  ASSERT_EQ(stage.get_child_count(), 3);
  for (engine::PointLight2D* light : {shadowed, plain}) {
    EXPECT_EQ(light->get_parent(), &stage);
    EXPECT_FALSE(light->is_enabled());
    EXPECT_EQ(light->get_texture(), lumen::radial_texture());
    EXPECT_EQ(light->get_color(), lumen::LAMP_COLOR);
    EXPECT_FLOAT_EQ(light->get_height(), 54.0f);
    EXPECT_EQ(light->get_item_cull_mask(), lumen::ART_RECEIVER_MASK);
    EXPECT_EQ(light->get_shadow_color(), engine::Color(0, 0, 0, 0.72f));
    EXPECT_FLOAT_EQ(light->get_shadow_smooth(), 1.65f);
  }
  EXPECT_TRUE(shadowed->is_shadow_enabled());
  EXPECT_FALSE(plain->is_shadow_enabled());
  EXPECT_FALSE(caster->is_visible());
  EXPECT_EQ(caster->get_occluder_light_mask(), lumen::BOARD_SHADOW_MASK);
  EXPECT_EQ(caster->get_polygon(), lumen::occluder_shape());
  EXPECT_EQ(lumen::occluder_shape().size(), 4u);
}

float texel_alpha(const engine::Texture& texture, int x, int y) {
  const engine::Image& image = texture.image();
  // Four bytes a pixel, row by row, alpha last: (96, 64) in a 128-wide image is byte (64 * 128 +
  // 96) * 4 + 3 = 33155. Nothing checks the bounds, so x and y must lie inside the image.
  return float(image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3]) /
         255.0f;
}

TEST(LumenLightFactory, TheTexturesAreBuiltOnceWithTheirProfiles) {
  const auto& radial = lumen::radial_texture();
  EXPECT_EQ(&radial, &lumen::radial_texture());
  ASSERT_EQ(radial->width(), 128);
  ASSERT_EQ(radial->height(), 128);
  EXPECT_GT(texel_alpha(*radial, 64, 64), 0.98f);
  EXPECT_EQ(texel_alpha(*radial, 0, 0), 0.0f);
  EXPECT_EQ(texel_alpha(*radial, 127, 127), 0.0f);
  // Half-way out along a row (position about 0.5).
  EXPECT_NEAR(texel_alpha(*radial, 96, 64), 0.4443f, 0.02f);
  const auto& overhead = lumen::overhead_texture();
  EXPECT_NEAR(texel_alpha(*overhead, 96, 64), 0.5092f, 0.02f);
  // The centre of pixel 0 lies 63.5 / 64 = 0.992 of the way out, where so little alpha is left
  // that it rounds to a zero byte.
  EXPECT_EQ(texel_alpha(*overhead, 0, 64), 0.0f);
  const engine::Image& image = radial->image();
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    ASSERT_EQ(image.pixels[i], 255);
    ASSERT_EQ(image.pixels[i + 1], 255);
    ASSERT_EQ(image.pixels[i + 2], 255);
  }
}

}  // namespace
