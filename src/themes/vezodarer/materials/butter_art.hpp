#pragma once
// `ButterArt`: the Vezodarer look's materials, class-level only. On first need it builds, once
// per process, the warm backdrop with its glow and drifting puffs, the board floor of rounded
// wells, the raised candy button shader and the candy tile material; one tile material serves
// every tile of the look and the candies of its line clear, the tint arriving as the vertex
// colour. All of them are unlit.

#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"

namespace game {
class BoardTile;
}

namespace themes {

struct ButterArt {
  static const std::string_view BACKDROP_CODE;
  static const std::string_view FLOOR_CODE;
  static const std::string_view BUTTON_CODE;
  static const std::string_view TILE_CODE;

  // The face every candy tile draws on: 88 units, 8 beyond the 72-unit tile on every side.
  static constexpr float FACE = 88.0f;

  // Builds the four on the first call; every later call returns at once.
  static void prepare();
  static bool is_prepared();

  // Empty until `prepare`, then alive for the whole run.
  static const std::shared_ptr<engine::ShaderMaterial>& backdrop();
  // The backdrop's program for the rows above its clarity band, which the stage draws apart:
  // for the warm-up, so a switch to the look compiles no program.
  static const std::shared_ptr<engine::ShaderMaterial>& band_free_backdrop();
  static const std::shared_ptr<engine::ShaderMaterial>& floor_material();
  static const std::shared_ptr<engine::Shader>& ui_shader();
  static const std::shared_ptr<engine::ShaderMaterial>& tile_material();

  // A solid tile as candy: bevels, gleam and outline hidden, plate and face clear, the shared
  // tile material on the face in `tint`.
  static void style_tile(game::BoardTile& square, engine::Color tint);
};

}  // namespace themes
