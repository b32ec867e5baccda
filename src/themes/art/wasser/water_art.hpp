#pragma once
// `WaterArt`: the water look's materials, class-level only, each made on first use and kept
// for the run: the tile material (shared by every water tile of every variant), the board floor
// and the backdrop. It also styles a solid water tile after the shared glass styling: its face
// widened by 10 units on every side, given the tile material and its variant's column of the
// variant texture.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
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

  // The material of every water tile. A tile's variant is the column of `variant_texture()`
  // its face shows, so tiles of every variant draw together.
  static std::shared_ptr<engine::ShaderMaterial> tile_material();
  // White, one texel per variant: the shader reads only which column a face shows.
  static const std::shared_ptr<engine::Texture>& variant_texture();
  // The texels of `variant_texture()` a tile of `variant` (modulo 8, non-negative) shows.
  static engine::Rect2 variant_region(int variant);
  // The board floor without the ripples, and with them: each part of the board that ripples
  // reach (`water::ripple_reach` of `ripple_entries()`) is drawn over it with a rippled floor
  // of its own that reads only the entries reaching it, the same pixels at the cost of those
  // rings' work only there.
  static std::shared_ptr<engine::ShaderMaterial> get_floor_material();
  static const std::shared_ptr<engine::ShaderMaterial>& rippled_floor_material(std::size_t part);
  // `rippled_floor_material(part)` given the entries of the `entries` bits.
  static const std::shared_ptr<engine::ShaderMaterial>& floor_part_material(std::size_t part,
                                                                           unsigned entries);
  // The calm floor, then every part's.
  static std::vector<std::shared_ptr<engine::ShaderMaterial>> floor_materials();
  static std::shared_ptr<engine::ShaderMaterial> background_material();
  // Whether the tile materials have been made.
  static bool tiles_made();

  // A solid tile of the look (board cell, tray piece, clear ghost, home mosaic tile), after the
  // glass styling has put the tinted face on it.
  static void style_tile(game::BoardTile& square);

  // "ripple_events" on the tile material: the started events' entries (`water::ripple_entries`),
  // kept for `ripple_entries()` and the floor's parts.
  static void sync_ripples(const std::array<water::RippleEvent, water::WaterRipples::LIMIT>& events);
  static const std::array<water::RippleEntry, water::WaterRipples::LIMIT>& ripple_entries() {
    return entries_;
  }
  // "caustic_drift" on both floors: how far their caustics have drifted, the same for every
  // pixel, worked out once a frame rather than by two sines at every pixel of the board.
  static void sync_floor_drift(float clock, float motion);

 private:
  static inline std::array<water::RippleEntry, water::WaterRipples::LIMIT> entries_{};
};

}  // namespace themes
