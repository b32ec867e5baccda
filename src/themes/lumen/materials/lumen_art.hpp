#pragma once
// The Lumen look's shared materials and its tile styling. One material per shader and kind
// serves every tile of that kind (the board's matte, lamp and floor, the dry pair for every
// block off the board), so a weather change is a handful of writes, never one per tile. Each is
// made on its accessor's first call and kept for the rest of the run; nothing frees or replaces
// one. Users that need state of their own (the score heart, the home heart) take copies.
// Main thread only.

#include <memory>
#include <string_view>

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/lumen/art.hpp"

namespace themes {

class LumenArt {
 public:
  static constexpr std::string_view TILE = "themes/lumen/matte";
  static constexpr std::string_view LAMP = "themes/lumen/lamp";
  static constexpr std::string_view FLOOR = "themes/lumen/floor";
  static constexpr std::string_view BACKGROUND = "themes/lumen/background";
  static constexpr std::string_view HEART = "themes/lumen/heart";
  static constexpr std::string_view LETTERING = "themes/lumen/lettering";
  static constexpr std::string_view HOME_BACKGROUND = "themes/lumen/home_background";

  // The board's materials and the backdrop's; the weather writes into these four alone.
  static const std::shared_ptr<engine::ShaderMaterial>& matte_material();
  static const std::shared_ptr<engine::ShaderMaterial>& lamp_material();
  static const std::shared_ptr<engine::ShaderMaterial>& floor_material();
  static const std::shared_ptr<engine::ShaderMaterial>& background_material();
  // The template of the hearts' copies; drawn unlit, it glows by itself.
  static const std::shared_ptr<engine::ShaderMaterial>& heart_material();
  static const std::shared_ptr<engine::ShaderMaterial>& lettering_material();
  // The dry pair of every block tile off the board (tray pieces, held and landing pieces, the
  // game-over fill): no weather ever reaches them. The first call makes both.
  static const std::shared_ptr<engine::ShaderMaterial>& dry_material(bool lit);
  // The home page's backdrop makes its own material of this shader.
  static std::shared_ptr<engine::Shader> home_background_shader();

  // A solid block of the Lumen look: a lamp or a dark block in the encoded face colour, on the
  // board's materials for the 64 board cells and on the dry pair elsewhere.
  static void style_tile(game::BoardTile& square, Color tint, bool on_board);
  // An empty board cell: its face shows the floor in the empty colour unchanged.
  static void style_empty(game::BoardTile& square, Color tint);

  // Whether the accessor's slot holds a material yet (tests, the warm-up).
  static bool has_dry_materials();

 private:
  static void _style_face(game::BoardTile& square, Color tint,
                          const std::shared_ptr<engine::ShaderMaterial>& paint);
  static std::shared_ptr<engine::ShaderMaterial> _make_material(std::string_view shader);
};

}  // namespace themes
