#include "themes/vezodarer/materials/butter_art.hpp"

#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

struct Materials {
  std::shared_ptr<engine::ShaderMaterial> backdrop;
  std::shared_ptr<engine::ShaderMaterial> band_free_backdrop;
  std::shared_ptr<engine::ShaderMaterial> floor;
  std::shared_ptr<engine::Shader> button;
  std::shared_ptr<engine::ShaderMaterial> tile;
};

Materials& materials() {
  static Materials m;
  return m;
}

// The floor is opaque inside its 590-unit square's rounding of 20 (edge 1 either way): the
// share of the square on each side outside the largest rectangle it paints at full alpha
// there, a unit to spare.
constexpr float kFloorOpaqueMargin = (20.0f - (20.0f - 1.0f) * 0.70710678f + 1.0f) / 590.0f;

// A candy face is opaque where its body is whole (TILE_CODE: distance to the 37.1-unit box of
// rounding 9.3 at most -0.6 on the 88-unit face; its shadow is nothing there): the square round
// the centre that keeps inside it at the corners, a unit to spare, as a share of the face on
// each side. What lies under that core is never seen.
constexpr float kTileOpaqueMargin =
    (44.0f - (37.1f - 9.3f) - (9.3f - 0.6f) * 0.70710678f + 1.0f) / 88.0f;

std::shared_ptr<engine::ShaderMaterial> unlit(std::string_view code, const char* name) {
  auto material = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_source(std::string(code), name));
  material->set_unshaded(true);
  return material;
}

}  // namespace

void ButterArt::prepare() {
  Materials& m = materials();
  if (m.backdrop) return;
  m.backdrop = unlit(BACKDROP_CODE, "vezodarer/backdrop");
  // Every pixel it paints is opaque: drawn so, the rasteriser writes it without reading the
  // screen, and what it covers whole need not be drawn.
  m.backdrop->set_blend_mode(engine::BlendMode::Opaque);
  m.band_free_backdrop = std::make_shared<engine::ShaderMaterial>(m.backdrop->get_shader());
  m.band_free_backdrop->set_unshaded(true);
  m.band_free_backdrop->set_blend_mode(m.backdrop->get_blend_mode());
  m.band_free_backdrop->set_shader_parameter("above_band", 1);
  m.floor = unlit(FLOOR_CODE, "vezodarer/floor");
  // The board frame, the breath and the depth layers under it are never seen there.
  m.floor->set_opaque_inset(
      engine::ShaderMaterial::OpaqueInset{{kFloorOpaqueMargin, kFloorOpaqueMargin}});
  m.button = engine::Shader::from_source(std::string(BUTTON_CODE), "vezodarer/button");
  m.tile = unlit(TILE_CODE, "vezodarer/tile");
  m.tile->set_opaque_inset(
      engine::ShaderMaterial::OpaqueInset{{kTileOpaqueMargin, kTileOpaqueMargin}});
}

bool ButterArt::is_prepared() {
  return materials().backdrop != nullptr;
}

const std::shared_ptr<engine::ShaderMaterial>& ButterArt::backdrop() {
  return materials().backdrop;
}

const std::shared_ptr<engine::ShaderMaterial>& ButterArt::band_free_backdrop() {
  return materials().band_free_backdrop;
}

const std::shared_ptr<engine::ShaderMaterial>& ButterArt::floor_material() {
  return materials().floor;
}

const std::shared_ptr<engine::Shader>& ButterArt::ui_shader() {
  return materials().button;
}

const std::shared_ptr<engine::ShaderMaterial>& ButterArt::tile_material() {
  return materials().tile;
}

void ButterArt::style_tile(game::BoardTile& square, engine::Color tint) {
  prepare();
  square.show_face_only();
  // The face keeps its standard texture; the candy is drawn from the face's coordinates alone.
  square.gradient_face()->set_material(tile_material());
  square.gradient_face()->set_modulate_color(tint);
  square.queue_redraw();
  square.face()->queue_redraw();
}

}  // namespace themes
