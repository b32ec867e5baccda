/*
 * Makes the water look's shader materials lazily and hands out the same shared objects from then
 * on, then feeds them the values that change while playing. Ripple data comes in through
 * `sync_ripples`, which stores the entries and passes them to the tile material;
 * `floor_part_material` later picks from those stored entries by bit mask, so it sees whatever the
 * latest sync left. The calm floor and each rippled part are separate materials of one shader, and
 * `sync_floor_drift` gives them all the same drift so that their caustics line up.
 */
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

// Holds the tile material, null until `tile_material` fills it. Keeping the slot apart from the
// making lets `tiles_made` and `sync_ripples` look at it without loading the shader.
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
    // One gloss offset per variant, between -0.37 and -0.13: variant 0 gets -0.25, variant 1 about
    // -0.15.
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
  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
  // then 7, and 9 gives 1.
  return {float(((variant % VARIANTS) + VARIANTS) % VARIANTS), 0.0f, 1.0f, 1.0f};
}

bool WaterArt::tiles_made() { return tile() != nullptr; }

std::shared_ptr<engine::ShaderMaterial> WaterArt::get_floor_material() {
  // The floor paints every pixel of the board's square opaque: what lies under it is not drawn.
  // Its program leaves the ripples out: where they reach, the rippled floor covers it.
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto floor = load(FLOOR);
    floor->set_blend_mode(engine::BlendMode::Opaque);
    floor->set_shader_parameter("live_ripples", 0);
    return floor;
  }();
  return material;
}

const std::shared_ptr<engine::ShaderMaterial>& WaterArt::rippled_floor_material(std::size_t part) {
  // Each part needs a material of its own because its ripple parameters differ; with a shared one,
  // the last part set would decide the rings of them all.
  static const std::array<std::shared_ptr<engine::ShaderMaterial>, water::REACH_PARTS> materials = [] {
    std::array<std::shared_ptr<engine::ShaderMaterial>, water::REACH_PARTS> out;
    for (auto& material : out) {
      material = load(FLOOR);
      material->set_blend_mode(engine::BlendMode::Opaque);
    }
    return out;
  }();
  return materials[part % materials.size()];
}

const std::shared_ptr<engine::ShaderMaterial>& WaterArt::floor_part_material(std::size_t part,
                                                                            unsigned entries) {
  const std::shared_ptr<engine::ShaderMaterial>& material = rippled_floor_material(part);
  std::vector<engine::ShaderVec4> buffer;
  // Bit i stands for `entries_[i]`, and the chosen entries are packed to the front: mask 5 puts
  // entries 0 and 2 in slots 0 and 1, with a count of 2.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const water::RippleEntry& e = entries_[i];
    if ((entries >> i) & 1u) buffer.push_back({e.x, e.y, e.front, e.strength});
  }
  // Counted before the padding below, which would otherwise make unused slots count as live
  // ripples.
  const int count = int(buffer.size());
  // Padding to the full length keeps the array parameter one size and overwrites entries left from
  // an earlier call.
  buffer.resize(entries_.size(), engine::ShaderVec4{0.0f, 0.0f, 0.0f, 0.0f});
  material->set_shader_parameter("live_ripples", count);
  material->set_shader_parameter("ripple_events", std::move(buffer));
  return material;
}

std::vector<std::shared_ptr<engine::ShaderMaterial>> WaterArt::floor_materials() {
  std::vector<std::shared_ptr<engine::ShaderMaterial>> out{get_floor_material()};
  for (std::size_t i = 0; i < water::REACH_PARTS; ++i) out.push_back(rippled_floor_material(i));
  return out;
}

std::shared_ptr<engine::ShaderMaterial> WaterArt::background_material() {
  // Every pixel of the water is opaque, as the other looks' backdrops: drawn without blending,
  // and whatever it covers whole (the round's floor under the home page) is not drawn.
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto water = load(BACKGROUND);
    water->set_blend_mode(engine::BlendMode::Opaque);
    return water;
  }();
  return material;
}

void WaterArt::style_tile(game::BoardTile& square) {
  engine::TextureRect* face = square.gradient_face();
  const engine::Vector2 size = square.face()->get_size();
  face->set_position({-FACE_MARGIN, -FACE_MARGIN});
  // The margin is added twice because the position has moved back by one margin: a size of 72
  // becomes 92 from -10 to 82, still centred.
  face->set_size(size + engine::Vector2(2 * FACE_MARGIN, 2 * FACE_MARGIN));
  face->set_texture(variant_texture());
  face->set_region(variant_region(square.material_variant));
  face->set_material(tile_material());
}

void WaterArt::sync_ripples(
    const std::array<water::RippleEvent, water::WaterRipples::LIMIT>& events) {
  // Stored before the early return, since the floor's parts need the entries even when no tile
  // material exists yet.
  entries_ = water::ripple_entries(events);
  if (!tiles_made()) return;
  std::vector<engine::ShaderVec4> buffer;
  for (const water::RippleEntry& e : entries_) buffer.push_back({e.x, e.y, e.front, e.strength});
  tile()->set_shader_parameter("ripple_events", std::move(buffer));
}

void WaterArt::sync_floor_drift(float clock, float motion) {
  const float t = clock * motion;
  // Each axis swings within 0.6 at its own rate, so the path does not soon repeat. With `motion`
  // at 0 the drift rests at (0, 0.6).
  const engine::Vector2 drift{std::sin(t * 0.31f) * 0.6f, std::cos(t * 0.27f) * 0.6f};
  for (const auto& floor : floor_materials()) floor->set_shader_parameter("caustic_drift", drift);
}

}  // namespace themes
