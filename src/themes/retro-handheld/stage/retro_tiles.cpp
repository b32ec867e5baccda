#include "themes/retro-handheld/stage/retro_tiles.hpp"

#include <array>
#include <string_view>

#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"
#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

namespace {

// In the order of the look's palette.
constexpr std::array<std::string_view, 5> TILE_KEYS = {"blue", "yellow", "purple", "green", "red"};

}  // namespace

const std::shared_ptr<engine::ShaderMaterial>& lcd_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto made = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(LCD_TILE));
    made->set_shader_parameter("lcd_strength", 0.0f);
    made->set_shader_parameter("lcd_pitch", float(lcd_pitch(DEFAULT_LCD_DOTS)));
    return made;
  }();
  return material;
}

void show_tile_picture(engine::TextureRect& face, std::shared_ptr<engine::Texture> picture,
                       engine::Color color) {
  // The loader has said once that the picture is missing.
  const bool missing = !picture || picture->is_placeholder();
  // A missing tile picture becomes the flat tile in its tint through one white texel.
  face.set_texture(missing ? engine::white_texture() : std::move(picture));
  face.set_texture_filter(engine::TextureFilter::Nearest);
  face.set_modulate_color(missing ? color : engine::Color{1, 1, 1, 1});
}

void style_tile(game::BoardTile& tile, engine::Color color) {
  tile.show_face_only();
  tile.face()->queue_redraw();
  engine::TextureRect* art = tile.gradient_face();
  const int slot = nearest_tile_slot(RetroTheme::LOOK.palette.colors(), color);
  show_tile_picture(*art, RetroStage::texture(TILE_KEYS[std::size_t(slot)]), color);
  // Only the 64 board cells carry a board index: they sit in the LCD.
  art->set_material(tile.board_index.has_value() ? lcd_material() : nullptr);
}

}  // namespace themes::retro
