#include "themes/retro-handheld/stage/retro_tiles.hpp"

#include <array>
#include <string_view>

#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

namespace {
// In the order of the look's palette.
constexpr std::array<std::string_view, 5> TILE_KEYS = {"blue", "yellow", "purple", "green", "red"};
}  // namespace

void style_tile(game::BoardTile& tile, engine::Color color) {
  tile.show_face_only();
  tile.face()->queue_redraw();
  engine::TextureRect* art = tile.gradient_face();
  const int slot = nearest_tile_slot(RetroTheme::LOOK.palette.colors(), color);
  art->set_texture(RetroStage::texture(TILE_KEYS[std::size_t(slot)]));
  art->set_material(nullptr);
  art->set_texture_filter(engine::TextureFilter::Nearest);
  art->set_modulate_color({1, 1, 1, 1});
}

}  // namespace themes::retro
