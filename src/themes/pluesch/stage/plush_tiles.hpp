#pragma once
// The plush look's pictures and tiles: one class-wide cache of the look's pictures (each loaded
// at most once, on its first request, and kept for the process), which the stage, the felt
// clear and the home page share; and the fabric tiles, every solid tile cut from the fabric of
// its nearest palette colour, lighter or darker by the tint's value, with fully rounded corners
// whatever its neighbours.

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes::plush {

// The four fabrics two by two in one picture: tiles of every colour then go to the screen in one
// draw instead of one for each change of fabric from tile to tile. A tile reads its fabric's
// cell, its linear reads kept inside the cell as the fabric's own edges keep them.
struct FabricSheet {
  std::shared_ptr<engine::Texture> texture;  // its pixels made from the fabrics' when first read
  std::array<engine::Rect2, 4> cells;        // in texels, by palette slot
};

struct PlushArt {
  // The named picture from the look's assets. A picture that cannot be loaded reports one
  // engine error and yields the engine's placeholder, asked for no second time.
  static std::shared_ptr<engine::Texture> texture(std::string_view asset);
  // The same picture at half its size, its pixels made from the picture's when first read (see
  // reads_half_picture); cached as the pictures are, the placeholder for one that failed.
  static std::shared_ptr<engine::Texture> half_texture(std::string_view asset);
  // Loads the pictures not asked for yet side by side (a set takes as long as its largest), so
  // the stage's first frame does not decode them one after the other.
  static void preload(std::span<const std::string_view> assets);
  // Starts making the pixels of `assets`, of the half-size copies of `halved` and of the fabric
  // sheet on a worker, once; whatever asks for a picture first waits for it to finish.
  static void prefetch(std::span<const std::string_view> assets,
                       std::span<const std::string_view> halved);

  // The fabric sheet of the four fabrics (loaded if not yet), made once.
  static const FabricSheet& fabric_sheet();

  // Cut from its fabric's cell of the sheet; a fabric that cannot be loaded leaves the flat tint.
  static void style_tile(game::BoardTile& tile, engine::Color tint);
  // The same with the fabric given: without a loadable fabric the face is filled flat in the
  // tint, so a placed piece never vanishes.
  static void style_fabric(game::BoardTile& tile, engine::Color tint,
                           const std::shared_ptr<engine::Texture>& fabric);
  static void style_geometry(game::BoardTile& tile, bool solid);
};

}  // namespace themes::plush
