#pragma once
// `PencilHud`, the pencil look's hand-drawn heads-up kit, prepared once per run and shared by
// everything that borrows it (the play screen's display, the home page, menu glyphs, feedback
// lettering): the ink material `paint`, the score-ink material `score_paint` (both on the shader
// file `themes/bleistift/hud_ink`), the drawn crown and gear images and the slanted
// hand-lettering font. The pencil look's issue adds the panels and the drawn art loaders.

#include <memory>

#include "engine/render/font.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "themes/bleistift/pen_style.hpp"

namespace themes {

class PencilHud {
 public:
  static constexpr std::string_view INK_SHADER = "themes/bleistift/hud_ink";
  static constexpr float LETTERING_WEIGHT = 490.0f;
  static constexpr float LETTERING_WIDTH = 100.0f;
  static constexpr float LETTERING_SLANT = 0.16f;

  // Builds the kit the first time; later calls return at once. The lettering is `base_font`
  // at weight 490 and width 100, slanted (`base_font` itself when it is not a variable font).
  static void prepare(const std::shared_ptr<engine::Font>& base_font);
  static bool is_prepared();

  // Both ink materials follow the pencil style: graphite, or the blue ballpoint ink.
  static void set_ballpoint(bool ballpoint);

  static const std::shared_ptr<engine::ShaderMaterial>& paint();
  static const std::shared_ptr<engine::ShaderMaterial>& score_paint();
  static const std::shared_ptr<engine::Texture>& crown();
  static const std::shared_ptr<engine::Texture>& gear();
  static const std::shared_ptr<engine::Font>& lettering();

  // The drawn images as SVG text, 96 by 96 (exposed so a test can rasterise them itself).
  static std::string crown_svg();
  static std::string gear_svg();
};

}  // namespace themes
