#include "themes/art/wasser/water_art.hpp"

#include <cmath>
#include <vector>

#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

std::shared_ptr<engine::ShaderMaterial> load(std::string_view path) {
  auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(path));
  material->set_unshaded(true);
  return material;
}

std::array<std::shared_ptr<engine::ShaderMaterial>, WaterArt::VARIANTS>& tiles() {
  static std::array<std::shared_ptr<engine::ShaderMaterial>, WaterArt::VARIANTS> materials;
  return materials;
}

}  // namespace

std::shared_ptr<engine::ShaderMaterial> WaterArt::tile_material(int variant) {
  auto& all = tiles();
  if (!all[0]) {
    for (int i = 0; i < VARIANTS; ++i) {
      all[std::size_t(i)] = load(TILE);
      all[std::size_t(i)]->set_shader_parameter("variant", float(i));
      all[std::size_t(i)]->set_shader_parameter("gloss_x",
                                                -0.25f + 0.12f * std::sin(float(i) * 0.785398f * 1.3f));
    }
  }
  return all[std::size_t(((variant % VARIANTS) + VARIANTS) % VARIANTS)];
}

bool WaterArt::tiles_made() { return tiles()[0] != nullptr; }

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
  face->set_material(tile_material(square.material_variant));
}

void WaterArt::sync_ripples(
    const std::array<water::RippleEvent, water::WaterRipples::LIMIT>& events) {
  std::vector<engine::ShaderVec4> buffer;
  buffer.reserve(events.size());
  for (const water::RippleEvent& e : events) buffer.push_back({e.x, e.y, e.age, e.strength});
  if (tiles_made()) {
    for (const auto& m : tiles()) m->set_shader_parameter("ripple_events", buffer);
  }
  get_floor_material()->set_shader_parameter("ripple_events", std::move(buffer));
}

void WaterArt::sync_floor_drift(float clock, float motion) {
  const float t = clock * motion;
  get_floor_material()->set_shader_parameter(
      "caustic_drift", engine::Vector2{std::sin(t * 0.31f) * 0.6f, std::cos(t * 0.27f) * 0.6f});
}

}  // namespace themes
