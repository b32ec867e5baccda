#pragma once
// The tile: every square block on screen (board cells, tray piece cells, clear ghosts, the
// game-over fill). A 72 by 72 panel whose own style is the base plate, with the named sub-parts
// TopBevel, RightBevel, BottomBevel, LeftBevel, Face (holding GradientFace), Outline and Gleam,
// which look stylers find by name.
//
//   auto tile = make_square(color, /*solid=*/false, look);   // caller adds it to a parent
//   set_square_geometry(*tile, true, board_neighbor_flags(mask, i), look);
//   set_square_visual(*tile, color, true, look);
//
// Both setters cache their inputs on the tile and do nothing when called again with the same
// inputs; clearing `geometry_key` (or `visual_key`) forces the next call to rebuild.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/tile_geometry.hpp"
#include "game/tiles/tile_look.hpp"
#include "game/tiles/tile_parts.hpp"
#include "game/tiles/tile_shading.hpp"

namespace engine {
class ShaderMaterial;
}

namespace game {

class TileFace;

inline constexpr std::string_view TILE_TOP_BEVEL = "TopBevel";
inline constexpr std::string_view TILE_RIGHT_BEVEL = "RightBevel";
inline constexpr std::string_view TILE_BOTTOM_BEVEL = "BottomBevel";
inline constexpr std::string_view TILE_LEFT_BEVEL = "LeftBevel";
inline constexpr std::string_view TILE_FACE = "Face";
inline constexpr std::string_view TILE_GRADIENT_FACE = "GradientFace";
inline constexpr std::string_view TILE_OUTLINE = "Outline";
inline constexpr std::string_view TILE_GLEAM = "Gleam";

// Inputs of the last visual applied; `visual_theme_index` -100 matches no look.
struct TileVisualKey {
  engine::Color visual_color;
  bool visual_solid = false;
  bool visual_toybox = false;
  bool visual_plush = false;
  bool visual_glass = false;
  int visual_lux = 0;
  int visual_material_variant = 0;
  int visual_theme_index = -100;
  bool operator==(const TileVisualKey&) const = default;
};

class BoardTile : public engine::Panel {
 public:
  BoardTile();

  // --- marks ---
  int material_variant = 0;                 // 0..7, per-tile material of looks that have one
  bool relief_accent = false;               // shows the accent colour on the Relief look
  int clay_seed = 0;                        // 0..22
  // The clay look's own material of this tile (`clay_paint`): made at its first clay styling and
  // kept for the tile's life, so what other code sets on it (press, lift) survives restyling.
  std::shared_ptr<engine::ShaderMaterial> clay_paint;
  // The pencil look's drawing of this tile (`pencil_material`), made at its first pencil styling
  // and kept for the tile's life, so its outline progress survives restyling.
  std::shared_ptr<engine::ShaderMaterial> pencil_material;
  std::optional<int> board_index;           // only on the 64 board tiles
  std::optional<int> geometry_key;          // cache of the last geometry
  int neighbors = 0;                        // joins in effect after the last geometry
  std::optional<TileVisualKey> visual_key;  // cache of the last visual

  // What the last geometry and visual produced (for stylers, tests and the look switch).
  const TileGeometry& geometry() const { return geometry_; }
  const TileShades& shades() const { return shades_; }
  bool is_solid_visual() const { return visual_key && visual_key->visual_solid; }

  engine::StyleBoxFlat& plate_style() { return *plate_; }
  TileFacet* top_bevel() const { return top_; }
  TileFacet* right_bevel() const { return right_; }
  TileFacet* bottom_bevel() const { return bottom_; }
  TileFacet* left_bevel() const { return left_; }
  engine::Panel* face() const { return face_; }
  engine::StyleBoxFlat& face_style() { return *face_style_; }
  engine::TextureRect* gradient_face() const { return gradient_face_; }
  engine::Panel* outline() const { return outline_; }
  engine::StyleBoxFlat& outline_style() { return *outline_style_; }
  TileGleam* gleam() const { return gleam_; }

  // Looks that paint the whole block with a material of their own keep only the gradient face:
  // `hide_block_parts` hides the bevels, gleam and outline; `show_face_only` also empties the
  // plate (colour, shadow, border) and the face's own colour.
  void hide_block_parts();
  void show_face_only();

  // The plate leaves out of its solid core the area the face paints over (its opaque gradient):
  // the rasteriser then colours only the frame the bevels and edges show. The rect (tile units)
  // and corner radii recorded last, if any.
  struct PlateCover {
    engine::Rect2 rect;
    std::array<float, 4> radii{};
    bool operator==(const PlateCover&) const = default;
  };
  const std::optional<PlateCover>& plate_cover() const { return plate_cover_; }
  // Records the plate again when the face no longer covers it as recorded (or now does).
  void refresh_plate_cover();

 protected:
  // Inline, so that code which only looks tiles up needs no link to the tile code.
  void _draw() override { draw_plate(); }

 private:
  void draw_plate();
  std::optional<PlateCover> face_cover() const;

  friend void set_square_geometry(BoardTile&, bool, int, const TileLook&);
  friend void set_square_visual(BoardTile&, engine::Color, bool, const TileLook&);

  std::shared_ptr<engine::StyleBoxFlat> plate_;
  std::shared_ptr<engine::StyleBoxFlat> face_style_;
  std::shared_ptr<engine::StyleBoxFlat> outline_style_;
  TileFacet* top_ = nullptr;
  TileFacet* right_ = nullptr;
  TileFacet* bottom_ = nullptr;
  TileFacet* left_ = nullptr;
  engine::Panel* face_ = nullptr;
  TileFace* face_part_ = nullptr;
  std::optional<PlateCover> plate_cover_;
  engine::TextureRect* gradient_face_ = nullptr;
  engine::Panel* outline_ = nullptr;
  TileGleam* gleam_ = nullptr;
  TileGeometry geometry_;
  TileShades shades_;
};

// The shared face gradient (white at the top to 0.92 grey at the bottom, 8 by 32 texels),
// built on first use.
const std::shared_ptr<engine::Texture>& face_gradient_texture();

// Builds a tile: increments `material_shape_serial`, sets the marks, then applies geometry
// without joins and the visual. `relief_roll` is a uniform draw in [0, 1) of the visual random
// generator; below 0.045 the tile carries the Relief accent.
std::unique_ptr<BoardTile> make_square(engine::Color color, bool solid, const TileLook& look,
                                       float relief_roll = 1.0f);
void set_square_geometry(BoardTile& tile, bool solid, int neighbors, const TileLook& look);
void set_square_visual(BoardTile& tile, engine::Color color, bool solid, const TileLook& look);

// Tiles made so far in this program: every game node counts on from the last, nothing resets it.
std::int64_t material_shape_serial();

// A landing piece tile's marks pass to the board tile of its cell: material variant, relief
// accent and clay seed, so a block keeps its material on the board. On a clay look the cell is
// rebuilt at its next colouring, so its paint takes the new seed.
void transfer_material_variant(const BoardTile& from, BoardTile& to, const TileLook& look);

// Looks with materials of their own register a styler here; it runs after the common work,
// with the look the tile was laid out or coloured for. Unregistered stylers leave the plain
// bevelled block.
struct TileStylers {
  std::function<void(BoardTile&, bool solid, TileGeometryStyler, const TileLook&)> geometry;
  std::function<void(BoardTile&, engine::Color, bool solid, TileVisualStyler, const TileLook&)>
      visual;
};
void set_tile_stylers(TileStylers stylers);

// The colour a solid tile is painted in (`_tile_render_color`): a relief accent tile in a relief
// look takes the orange accent ink at the brightness of its colour.
engine::Color tile_render_color(const BoardTile& tile, engine::Color color, const TileLook& look);

}  // namespace game
