#include "themes/art/shared/stage_materials.hpp"

#include "themes/art/relief/relief_art.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

namespace {

std::shared_ptr<engine::ShaderMaterial> load_material(std::string_view path) {
  auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(path));
  // Backdrops paint the screen as they are: no light or canvas tint on top, every pixel
  // opaque (so whatever a backdrop covers whole is not drawn).
  material->set_unshaded(true);
  material->set_blend_mode(engine::BlendMode::Opaque);
  return material;
}

}  // namespace

void LivingStageArt::prepare() {
  (void)surface();
}

const std::shared_ptr<engine::ShaderMaterial>& LivingStageArt::surface() {
  static const std::shared_ptr<engine::ShaderMaterial> material = load_material(SHADER);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> LivingStageArt::select(int look_id) {
  prepare();
  switch (living_material(look_id)) {
    case LivingMaterial::Neon:
      return neon_background_material();
    case LivingMaterial::Apricot:
      return apricot_background_material();
    case LivingMaterial::Holo:
      return holo_background_material();
    case LivingMaterial::Ceramic:
      return ceramic_background_material();
    case LivingMaterial::Clay:
      // The clay wall itself, not a copy: the stage sync feeds it every frame. Its open part:
      // the stage draws the board's well over it with `backdrop`.
      ClayArt::prepare();
      return ClayArt::open_wall();
    case LivingMaterial::Vezodarer:
      ButterArt::prepare();
      return ButterArt::backdrop();
    case LivingMaterial::Water:
      return WaterArt::background_material();
    // The relief studio, which the play screen shows as a layer of its own; the front end's
    // themed backgrounds take a copy of it.
    case LivingMaterial::Relief:
      ReliefArt::prepare();
      return ReliefArt::backdrop();
    // The Lumen room, which its weather writes into.
    case LivingMaterial::Lumen:
      return LumenArt::background_material();
    case LivingMaterial::Shared:
      break;
  }
  return surface();
}

std::shared_ptr<engine::ShaderMaterial> neon_background_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material =
      load_material(NeonTheme::BACKGROUND);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> apricot_background_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material =
      load_material(ApricotTheme::BACKGROUND);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> holo_background_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material =
      load_material(HoloTheme::BACKGROUND);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> ceramic_background_material() {
  // The wall's colours and strengths are the shader's own constants.
  static const std::shared_ptr<engine::ShaderMaterial> material =
      load_material(CeramicTheme::BACKGROUND);
  return material;
}

}  // namespace themes
