#pragma once
// `LuxArt`: the cache of the lux family's materials (Chrome, Holo and Glitch tiles, their board
// underlays and clear fragments), class-level only. Every material runs the shared lux shader
// with its creation parameters fixed; entries are made on first request and live for the run.

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/shader_material.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

struct LuxArt {
  static constexpr std::string_view SHADER = "themes/shared/lux";

  // The material of a kind, mode and variant (see `lux_material_key`); made on first request.
  static std::shared_ptr<engine::ShaderMaterial> get_material(int kind, bool floor_mode = false,
                                                              bool fragments = false,
                                                              int variant = 0, bool dimple = true);
  // The Chrome underlay for where its mirrored picture is known to be clear: the same floor
  // without the mirror's read, a good part of its cost on a software rasteriser (see
  // GlassLuxLayers::show_floor_mirror). Made on first request; listed with the others.
  static std::shared_ptr<engine::ShaderMaterial> clear_mirror_floor();
  // A Chrome face clipped to the board's rounded corner, as the corner cells wear (see
  // ChromeReflection::corner_paint): for the warm-up, which makes its program. Made on first
  // request; listed with the others.
  static std::shared_ptr<engine::ShaderMaterial> clipped_face_sample();
  // A Glitch tube face in the program that works the flicker out per pixel and in that of its
  // steady frames (see settle_tube_flicker), which keep them: for the warm-up. Made on first
  // request; listed with the others.
  static std::array<std::shared_ptr<engine::ShaderMaterial>, 2> tube_samples();
  // Once a frame, after the tube faces' clock and motion are set: each picks the program of a
  // steady frame with its brightness where steady_tube_live can tell it, else the one that
  // works the flicker out per pixel.
  static void settle_tube_flicker();
  // Every material made so far, by key.
  static const std::map<int, std::shared_ptr<engine::ShaderMaterial>>& materials();
};

// The glass and lux materials a warm-up renders for a look (the glass surface and floor for a
// look with `glass`; the tile and underlay material of lux kinds 1 to 3, Chrome's other
// underlay and corner face and Glitch's steady tube), preparing their caches;
// empty for every other look. Callable at any time, with or without a round.
std::vector<std::shared_ptr<engine::ShaderMaterial>> glass_and_lux_samples(const BoardLook& look);

}  // namespace themes
