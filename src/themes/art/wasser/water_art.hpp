#pragma once
// `WaterArt`: the water look's materials, class-level only, each made on first use and kept
// for the run: eight tile materials (one per variant, shared by every water tile, so the
// ripple events are set nine times a frame in all), the board floor and the backdrop. It also
// styles a solid water tile after the shared glass styling: its face widened by 10 units on
// every side and given the material of its variant.

#include <array>
#include <memory>
#include <string_view>

#include "engine/render/shader_material.hpp"
#include "themes/wasser/water_ripples.hpp"

namespace game {
class BoardTile;
}

namespace themes {

struct WaterArt {
  static constexpr std::string_view TILE = "themes/wasser/tile";
  static constexpr std::string_view FLOOR = "themes/wasser/floor";
  static constexpr std::string_view BACKGROUND = "themes/wasser/background";
  static constexpr std::string_view FRAME = "themes/wasser/frame";
  static constexpr std::string_view BUBBLE = "themes/wasser/bubble";
  static constexpr std::string_view BURST = "themes/wasser/burst";
  static constexpr float FACE_MARGIN = 10.0f;
  static constexpr int VARIANTS = 8;

  // The tile material of `variant` modulo 8 (non-negative); makes all eight on the first call.
  static std::shared_ptr<engine::ShaderMaterial> tile_material(int variant = 0);
  static std::shared_ptr<engine::ShaderMaterial> get_floor_material();
  static std::shared_ptr<engine::ShaderMaterial> background_material();
  // Whether the tile materials have been made.
  static bool tiles_made();

  // A solid tile of the look (board cell, tray piece, clear ghost, home mosaic tile), after the
  // glass styling has put the tinted face on it.
  static void style_tile(game::BoardTile& square);

  // "ripple_events" on the eight tile materials and the floor: the stored events, then zero
  // entries up to four.
  static void sync_ripples(const std::array<water::RippleEvent, water::WaterRipples::LIMIT>& events);
  // "caustic_drift" on the floor: how far its caustics have drifted, the same for every pixel,
  // worked out once a frame rather than by two sines at every pixel of the board.
  static void sync_floor_drift(float clock, float motion);
};

}  // namespace themes
