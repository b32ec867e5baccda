#pragma once
// `ClayArt`: the clay look's material factory in 2D, class-level only. On first use it builds,
// once per process, what the clay tile and wall programs need: the grain noise, the relief and
// its normal map (from the relief image compiled into the program), the two programs, the shared
// wall material `backdrop`, its open part `open_wall` and the floor material on the same wall
// program. Then it hands out a new tile material per board tile, particle pool or warm-up
// sample (`paint`), and styles block tiles as clay (`style_geometry`, `style_tile`).
//
// The crumb and pebble pools are made at every start, whatever the look, but paint their
// material only when they first show clay: the preparation waits for the clay look, and the
// theme warm-up does it before a switch to that look.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace game {
class BoardTile;
}

namespace themes {

// Everything the preparation makes.
struct ClayMaterials {
  std::shared_ptr<engine::Shader> shader;       // the tile program, shared by every tile material
  std::shared_ptr<engine::Shader> wall_shader;  // the one wall program of `backdrop` and the floor
  std::shared_ptr<engine::Texture> grain;       // 256 x 256 seamless noise, mipmapped
  std::shared_ptr<engine::Texture> relief;      // the relief's heights (grey), mipmapped
  // The relief's normal map with the relief's heights in its alpha, mipmapped.
  std::shared_ptr<engine::Texture> grain_normal;
  std::shared_ptr<engine::ShaderMaterial> backdrop;
  // The wall program specialised for the wall beyond WELL_REACH of the board, which it never
  // sculpts: the stage draws it there and `backdrop` only over the board's well.
  std::shared_ptr<engine::ShaderMaterial> open_wall;
  std::shared_ptr<engine::ShaderMaterial> floor_material;
  bool relief_decoded = false;  // false: the flat stand-in relief after an engine error
};

struct ClayArt {
  static const std::string_view SURFACE_CODE;   // the tile program
  static const std::string_view BACKDROP_CODE;  // the wall program
  static const std::string_view FLOOR_CODE;     // the same text as BACKDROP_CODE

  static constexpr int IDENTITIES = 23;  // a lump's identity is 0 to 22
  static constexpr float QUAD = 88.0f;   // every lump's quad, in layout units
  static constexpr int RELIEF_WIDTH = 512;
  static constexpr int RELIEF_HEIGHT = 910;
  static constexpr int GRAIN_SIZE = 256;
  static constexpr std::uint32_t GRAIN_SEED = 53617;
  static constexpr float GRAIN_FREQUENCY = 0.018f;
  static constexpr float BUMP_STRENGTH = 6.0f;
  // How far beyond the board the wall's well and its slopes reach, with a margin: 12 units of
  // well, 10 of its rim and the 1.5 of the slope taps.
  static constexpr float WELL_REACH = 26.0f;
  // The wall program's hollows: one under every cell, on a grid of HOLLOW_PITCH units from the
  // board's corner, the middle of each HOLLOW_CENTRE units into its square.
  static constexpr float HOLLOW_PITCH = 74.0f;
  static constexpr float HOLLOW_CENTRE = 36.0f;
  // Half the side of the square round a hollow's middle where the wall program's sculpture is
  // flat at the hollow's depth: every sculpt its slopes tap there, whatever the hollow's corner
  // and wobble, lies 5 units inside the hollow's outline, where the hollow is at full depth.
  static constexpr float HOLLOW_FLOOR_HALF = 24.0f;
  // An undecodable relief is replaced by this flat height and a flat normal map.
  static constexpr float FLAT_RELIEF = 0.6f;

  // The flat floors of the 64 hollows of a board whose corner stands at `board_corner` (wall
  // units, row by row): squares of HOLLOW_FLOOR_HALF round each hollow's middle.
  static std::array<engine::Rect2, 64> hollow_floors(engine::Vector2 board_corner);

  // The wall program's `lamp` for the ambient clock, whether the stage moves and the combo's
  // energy: worked out once a frame here rather than at every pixel.
  static engine::ShaderVec3 wall_lamp(float clock, bool moving, float energy);

  // Builds the fields on the first call; every later call returns at once.
  static void prepare();
  // As `prepare`, from this relief (Base64 text of a PNG) in place of the one compiled in: tests
  // start a game on a corrupted one.
  static void prepare(std::string_view relief_base64);
  static bool is_prepared();
  // The work of `prepare`, from a relief image given as Base64 text of a PNG. An undecodable
  // one reports one engine error and yields a flat relief of FLAT_RELIEF with a (0.5, 0.5, 1)
  // normal map of the relief's size; nothing else can fail.
  static ClayMaterials build(std::string_view relief_base64);

  // A new tile material (prepares first): its identity, `press` 0, `instanced` 1 or 0, the
  // three shared textures and the heights read from the normal map's alpha.
  static std::shared_ptr<engine::ShaderMaterial> paint(float identity, bool instanced = false);

  // Gives a tile material (not a pool's) its identity: `seed` and the shape the tile program
  // reads from it.
  static void set_identity(engine::ShaderMaterial& material, float identity);

  // The fields; empty until `prepare`.
  static const std::shared_ptr<engine::Shader>& shader();
  static const std::shared_ptr<engine::Shader>& wall_shader();
  static const std::shared_ptr<engine::Texture>& grain();
  static const std::shared_ptr<engine::Texture>& relief();
  static const std::shared_ptr<engine::Texture>& grain_normal();
  static const std::shared_ptr<engine::ShaderMaterial>& backdrop();
  static const std::shared_ptr<engine::ShaderMaterial>& open_wall();
  static const std::shared_ptr<engine::ShaderMaterial>& floor_material();

  // --- the clay tile styling ---
  // A solid tile stops clipping its children, is `cell_size` square again (no widening towards
  // joined neighbours) and gets the 88-unit face at (-8, -8), where the material draws the
  // lump with its shadow; an empty tile is left alone.
  static void style_geometry(game::BoardTile& square, bool solid, float cell_size);
  // Turns a block tile into a clay tile: bevels, gleam and outline hidden, plate and face
  // transparent, and the tile's own material (made once, kept as its `clay_paint`) on the face
  // tinted `tint`, with the tile's identity, the plastic flag and the receiver's shadow colour.
  static void style_tile(game::BoardTile& square, engine::Color tint, bool plastic,
                         engine::Color receiver_shadow);
};

}  // namespace themes
