#pragma once
// `PencilHud`, the pencil look's hand-drawn heads-up kit, prepared once per run and shared by
// everything that borrows it (the play screen's display, the home page, menu glyphs, feedback
// lettering): the ink material `paint`, the score-ink material `score_paint` (both on the shader
// file `themes/bleistift/hud_ink`), the drawn crown and gear images and the slanted
// hand-lettering font; the sketched panels of the achievement toast, one texture per colour
// pair; and the loaders of the drawn wordmarks, home-page icons and result-screen art, each
// image loaded once per process.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/font.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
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

  // --- the sketched panel ---
  static constexpr float PANEL_TEXTURE_MARGIN = 23.0f;
  static constexpr float PANEL_CONTENT_MARGIN = 8.0f;
  // A new nine-patch of the panel drawing in these colours; its texture is made once per pair
  // (both with their alpha), so only a new pair renders the drawing again.
  static std::shared_ptr<engine::StyleBoxTexture> panel(engine::Color fill, engine::Color ink);
  // The panel drawing, 108 by 96, rendered at scale 1.
  static std::string panel_svg(engine::Color fill, engine::Color ink);
  static int panel_textures_made();

  // --- the drawn art, loaded once per asset ---
  static constexpr std::string_view ART_FOLDER = "themes/bleistift";
  static constexpr std::string_view RESULT_ART_NAME = "PaperResultArt";
  static constexpr std::string_view RESULT_CUTOUT_SHADER = "themes/bleistift/result_cutout";
  // "themes/bleistift/logo-ballpoint.png" or "logo-pencil.png".
  static const std::shared_ptr<engine::Texture>& wordmark(bool ballpoint);
  // "home-<icon>-ballpoint.png" or "home-<icon>-pencil.png" in the look's folder.
  static const std::shared_ptr<engine::Texture>& home_texture(std::string_view icon, bool ballpoint);
  // The result screen's drawn `icon` ("record", "replay") as a mouse-transparent picture named
  // "PaperResultArt" at `rect` inside `parent`, its image fitted into it, centred.
  static engine::TextureRect* add_result_art(engine::Control& parent, std::string_view icon,
                                             bool ballpoint, const engine::Rect2& rect);
  // The one result-cutout material, shared by every drawn result button.
  static const std::shared_ptr<engine::ShaderMaterial>& result_button_paint();
  // The asset path of a home or result image, and how many such images were loaded so far.
  static std::string art_path(std::string_view kind, std::string_view icon, bool ballpoint);
  static int art_loads();
};

}  // namespace themes
