#pragma once
// Every Lumen light and caster comes from here: lights start disabled with the radial texture,
// the lamp colour and the receiver mask, casters share one unit square. `configure_light`
// writes only what changed, so a light that holds still costs nothing per frame. The two light
// textures and the occluder polygon are built once for the run and shared by every stage.
//
// Our lights keep no signed-distance field of the canvas, so a caster has nothing to opt out
// of: the casters simply never feed one.

#include <memory>
#include <vector>

#include "engine/render/light_2d.hpp"
#include "engine/render/texture.hpp"
#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

inline constexpr std::uint32_t ART_RECEIVER_MASK = 1u << 10;
inline constexpr std::uint32_t BOARD_SHADOW_MASK = 1u << 11;
inline constexpr engine::Color LAMP_COLOR{1.0f, 0.941f, 0.855f, 1.0f};
inline constexpr float FACTORY_LIGHT_HEIGHT = 54.0f;

// 128 × 128, white, alpha along the radial stops (past the edge middle the last stop holds).
const std::shared_ptr<engine::Texture>& radial_texture();
const std::shared_ptr<engine::Texture>& overhead_texture();
// The closed unit square centred on the caster's origin.
const std::vector<engine::Vector2>& occluder_shape();

// A new, disabled light, already a child of `stage`.
engine::PointLight2D* create_light(engine::Node& stage, bool shadows);
// A new, hidden caster with the board-shadow mask, already a child of `stage`.
engine::LightOccluder2D* create_caster(engine::Node& stage);

// Places, sizes, powers and enables a light, writing each value only when it differs (position
// exactly, scale and energy within the platform's float tolerance). Colour, height, texture,
// masks and the shadow switch are the owner's and never touched. Works on anything with a
// light's accessors, so a recording light can count the writes. Returns the writes made.
template <class Light>
int configure_light(Light& light, engine::Vector2 point, float radius, float energy,
                    bool pcf5_enabled) {
  int writes = 0;
  if (!(light.get_position() == point)) {
    light.set_position(point);
    ++writes;
  }
  const float scale = texture_scale_for_radius(radius);
  if (!approx_equal(light.get_texture_scale(), scale)) {
    light.set_texture_scale(scale);
    ++writes;
  }
  if (!approx_equal(light.get_energy(), energy)) {
    light.set_energy(energy);
    ++writes;
  }
  if (light.is_shadow_enabled() && light.is_shadow_filter_pcf5() != pcf5_enabled) {
    light.set_shadow_filter_pcf5(pcf5_enabled);
    ++writes;
  }
  if (!light.is_enabled()) {
    light.set_enabled(true);
    ++writes;
  }
  return writes;
}

}  // namespace themes::lumen
