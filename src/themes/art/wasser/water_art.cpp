#include "themes/art/wasser/water_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/image.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

std::shared_ptr<engine::ShaderMaterial> load(std::string_view path) {
  auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(path));
  material->set_unshaded(true);
  return material;
}

std::shared_ptr<engine::ShaderMaterial>& tile() {
  static std::shared_ptr<engine::ShaderMaterial> material;
  return material;
}

}  // namespace

std::shared_ptr<engine::ShaderMaterial> WaterArt::tile_material() {
  auto& material = tile();
  if (!material) {
    material = load(TILE);
    std::vector<float> gloss;
    for (int i = 0; i < VARIANTS; ++i) gloss.push_back(-0.25f + 0.12f * std::sin(float(i) * 0.785398f * 1.3f));
    material->set_shader_parameter("gloss_xs", std::move(gloss));
  }
  return material;
}

const std::shared_ptr<engine::Texture>& WaterArt::variant_texture() {
  static const std::shared_ptr<engine::Texture> texture =
      engine::Texture::from_image(engine::Image::filled(VARIANTS, 1, 0xFFFFFFFFu));
  return texture;
}

engine::Rect2 WaterArt::variant_region(int variant) {
  return {float(((variant % VARIANTS) + VARIANTS) % VARIANTS), 0.0f, 1.0f, 1.0f};
}

bool WaterArt::tiles_made() { return tile() != nullptr; }

std::shared_ptr<engine::ShaderMaterial> WaterArt::get_floor_material() {
  // The floor paints every pixel of the board's square opaque: what lies under it is not drawn.
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto floor = load(FLOOR);
    floor->set_blend_mode(engine::BlendMode::Opaque);
    return floor;
  }();
  return material;
}

std::shared_ptr<engine::ShaderMaterial> WaterArt::background_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = load(BACKGROUND);
  return material;
}

void WaterArt::style_tile(game::BoardTile& square) {
  engine::TextureRect* face = square.gradient_face();
  const engine::Vector2 size = square.face()->get_size();
  face->set_position({-FACE_MARGIN, -FACE_MARGIN});
  face->set_size(size + engine::Vector2(2 * FACE_MARGIN, 2 * FACE_MARGIN));
  face->set_texture(variant_texture());
  face->set_region(variant_region(square.material_variant));
  face->set_material(tile_material());
}

void WaterArt::sync_ripples(
    const std::array<water::RippleEvent, water::WaterRipples::LIMIT>& events) {
  std::vector<engine::ShaderVec4> buffer;
  buffer.reserve(events.size());
  // The front's reach and the strength left at its age, the same for every pixel: the shaders
  // need neither work them out nor test whether an event has started.
  constexpr float kRingWidth = 0.045f;  // screen widths, as the shaders have it
  for (const water::RippleEvent& e : events) {
    if (e.strength <= 0.0f || e.age < 0.0f) {
      buffer.push_back({0.0f, 0.0f, 0.0f, 0.0f});
      continue;
    }
    buffer.push_back({e.x, e.y, (0.05f + e.age * 0.34f) / kRingWidth, e.strength * std::exp(-e.age * 1.3f)});
  }
  if (tiles_made()) tile()->set_shader_parameter("ripple_events", buffer);
  get_floor_material()->set_shader_parameter("ripple_events", std::move(buffer));
}

void WaterArt::sync_floor_drift(float clock, float motion) {
  const float t = clock * motion;
  get_floor_material()->set_shader_parameter(
      "caustic_drift", engine::Vector2{std::sin(t * 0.31f) * 0.6f, std::cos(t * 0.27f) * 0.6f});
}

}  // namespace themes
