/*
 * Bakes the two light textures from their alpha stops on first use, and builds lights and casters
 * with shared settings that start switched off. The stage takes ownership of each new node; the
 * caller gets the pointer add_child returns, to place and enable it later.
 */
#include "themes/lumen/stage/light_factory.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/image.hpp"

namespace themes::lumen {

namespace {

std::shared_ptr<engine::Texture> bake(std::span<const AlphaStop> stops) {
  engine::Image image = engine::Image::filled(LIGHT_TEXTURE_SIZE, LIGHT_TEXTURE_SIZE, 0xFFFFFF00u);
  for (int y = 0; y < LIGHT_TEXTURE_SIZE; ++y) {
    for (int x = 0; x < LIGHT_TEXTURE_SIZE; ++x) {
      const float alpha = gradient_alpha(stops, radial_position(x, y, LIGHT_TEXTURE_SIZE));
      // Four bytes per pixel with alpha last: x 1, y 0 gives (0 + 1) * 4 + 3 = 7. The other three
      // bytes keep the white of the fill.
      const std::size_t at = (std::size_t(y) * LIGHT_TEXTURE_SIZE + std::size_t(x)) * 4 + 3;
      // The clamp keeps the rounded value within a byte; alpha 0.5 becomes 127.5 and rounds to
      // 128.
      image.pixels[at] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    }
  }
  return engine::Texture::from_image(std::move(image));
}

}  // namespace

const std::shared_ptr<engine::Texture>& radial_texture() {
  static const std::shared_ptr<engine::Texture> texture = bake(radial_stops());
  return texture;
}

const std::shared_ptr<engine::Texture>& overhead_texture() {
  static const std::shared_ptr<engine::Texture> texture = bake(overhead_stops());
  return texture;
}

const std::vector<engine::Vector2>& occluder_shape() {
  // With sides of length 1, a caster's scale is its size in its parent's units: scale 76 gives a
  // square 76 wide.
  static const std::vector<engine::Vector2> square{
      {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  return square;
}

engine::PointLight2D* create_light(engine::Node& stage, bool shadows) {
  auto light = std::make_unique<engine::PointLight2D>();
  light->set_texture(radial_texture());
  light->set_color(LAMP_COLOR);
  light->set_height(FACTORY_LIGHT_HEIGHT);
  light->set_item_cull_mask(ART_RECEIVER_MASK);
  light->set_shadow_enabled(shadows);
  light->set_shadow_color({0.0f, 0.0f, 0.0f, 0.72f});
  light->set_shadow_smooth(1.65f);
  // Keeps the light dark until configure_light has given it a position, radius and energy, since
  // that call enables it last.
  light->set_enabled(false);
  return stage.add_child(std::move(light));
}

engine::LightOccluder2D* create_caster(engine::Node& stage) {
  auto caster = std::make_unique<engine::LightOccluder2D>();
  caster->set_polygon(occluder_shape());
  caster->set_occluder_light_mask(BOARD_SHADOW_MASK);
  caster->set_visible(false);
  return stage.add_child(std::move(caster));
}

}  // namespace themes::lumen
