/*
 * Puts one material rectangle under the board and, on each sync, picks its material, place and
 * size from the current look. A null material is the signal to hide it.
 */
#include "themes/stage/board_floor_underlay.hpp"

#include "themes/glasierte-keramik/theme.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {

namespace {
constexpr float kBoard = 590.0f;
// The tray spans -12 to 602 across (614 - 12) and -12 to 608 down (620 - 12), around a board of 0
// to 590.
constexpr engine::Vector2 kTrayOffset{-12.0f, -12.0f};
constexpr engine::Vector2 kTraySize{614.0f, 620.0f};

}  // namespace

BoardFloorUnderlay::BoardFloorUnderlay(MaterialSource ceramic_well)
    : ceramic_well_(std::move(ceramic_well)) {
  set_name("MaterialBoardUnderlay");
  set_texture(engine::white_texture());
  set_stretch_mode(engine::StretchMode::Scale);
  set_mouse_filter(engine::MouseFilter::Ignore);
  hide();
}

void BoardFloorUnderlay::wear(const std::shared_ptr<engine::ShaderMaterial>& material) {
  if (get_material() != material) set_material(material);
}

void BoardFloorUnderlay::sync(int look_id, const BoardLook& look) {
  std::shared_ptr<engine::ShaderMaterial> material;
  if (look_id == CeramicTheme::ID) {
    // With no source, or a source that returns null, `material` stays null and the floor is
    // hidden; the butter branch is not tried for this look.
    if (ceramic_well_) material = ceramic_well_();
    if (material) {
      set_position(kTrayOffset);
      set_size(kTraySize);
    }
  } else if (look.butter) {
    ButterArt::prepare();
    material = ButterArt::floor_material();
    material->set_shader_parameter("clay_tint", look.empty);
    set_position({0.0f, 0.0f});
    set_size({kBoard, kBoard});
  }
  if (material) wear(material);
  if (is_visible() != (material != nullptr)) set_visible(material != nullptr);
}

}  // namespace themes
