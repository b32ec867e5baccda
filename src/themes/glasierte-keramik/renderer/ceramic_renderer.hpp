#pragma once
// `CeramicRenderer`: the glazed ceramic look's materials and what feeds them. Every tile
// carries one of 64 glaze variations (the column of the variant texture its face shows), which
// stays with the block from the tray to the board; the board tray knows which cells are
// occupied; the board cells' glaze mirrors the held piece; a light runs out from the centre of
// every line clear. The materials and textures are made once for the whole run and shared by
// every renderer; what was last sent (tray mask, mirror image, running light) is the renderer's.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "engine/time/tween.hpp"

namespace engine {
class Control;
}
namespace game {
class BoardTile;
}

namespace themes {

class CeramicRenderer {
 public:
  static constexpr std::string_view TILE = "themes/glasierte-keramik/tile";
  // The board cells while they mirror the held piece or show a clear's light: it reads the
  // screen, so they are drawn directly then; at rest they wear TILE and show their pictures.
  static constexpr std::string_view BOARD_TILE = "themes/glasierte-keramik/board_tile";
  static constexpr std::string_view TRAY = "themes/glasierte-keramik/tray";
  static constexpr int MAX_REFLECTION_CELLS = 12;
  static constexpr int VARIANTS = 64;
  static constexpr double CLEAR_LIGHT_TIME = 0.66;
  static constexpr float BEVEL_INSET = 7.0f;

  // Game-node coordinates to screen coordinates (0 to 1 across the viewport); empty while the
  // viewport has no area.
  using ScreenPoint = std::function<std::optional<engine::Vector2>(engine::Vector2)>;

  // --- the shared materials ---
  // Builds the materials and textures on the first call; later calls return at once.
  static void prepare();
  static bool is_prepared();
  // Tray pieces and the held piece: a program without the fracture, as they never break.
  static const std::shared_ptr<engine::ShaderMaterial>& glaze();
  // A clear ghost's own copy of the pieces' glaze: with `breakable` 1 it breaks along its
  // cracks as `fracture` rises.
  static std::shared_ptr<engine::ShaderMaterial> ghost_glaze();
  // The 64 board cells: the glaze that mirrors the held piece and shows the clear light.
  static const std::shared_ptr<engine::ShaderMaterial>& board_glaze();
  // The board cells the mirror does not reach: the board glaze that never mirrors, lit as it is.
  static const std::shared_ptr<engine::ShaderMaterial>& resting_board_glaze();
  // Puts the board glaze in the program its `mirrors` and `lit` call for: the pieces' one
  // while both are 0, BOARD_TILE otherwise.
  static void choose_board_program(engine::ShaderMaterial& board_glaze);
  // The board tray under the cells.
  static const std::shared_ptr<engine::ShaderMaterial>& well();
  // 64 white texels in a row; a tile's face shows the one of its variation.
  static const std::shared_ptr<engine::Texture>& variant_texture();
  static engine::Rect2 variant_region(int variation);

  // A tile's glaze variation, 0 to 63, from its material variant and clay seed.
  static int variation(int material_variant, int clay_seed);
  // Styles every tile of the look, solid or empty: an empty one draws nothing (the tray's well
  // shows), a solid one wears its glaze 5 units beyond the tile on every side.
  static void style_tile(game::BoardTile& square, engine::Color tint, bool solid,
                         float bevel_inset = BEVEL_INSET);

  // --- what this renderer sends ---
  // The board's occupancy to the tray; sent again only when it changed.
  void sync_tray(board::BoardMask mask);
  // A line clear's light from `origin` (screen coordinates), driven by `tween`, which replaces
  // a light still running.
  void clear_light(engine::Vector2 origin, float strength, std::shared_ptr<engine::Tween> tween);

  // The held piece the board glaze mirrors; without one (`piece` null) the image is cleared.
  struct Reflection {
    const engine::Control* piece = nullptr;
    const board::Shape* offsets = nullptr;  // whole-number column and row offsets
    engine::Color tint{1, 1, 1, 1};
    double progress = 0.0;  // the pickup, 0 to 1
    float cell_size = 72.0f;
    float step = 74.0f;
    engine::Vector2 held_center;  // game-node coordinates
  };
  void sync_reflection(const Reflection& reflection, const ScreenPoint& screen_point);

  // Dresses the board cells (children of `board`, whose position is the board's origin in
  // game-node coordinates) for this frame: the cells a held piece's mirror can reach wear the
  // board glaze; the others a copy that never mirrors, which draws the same there and, between
  // clears, never changes, so they keep their pictures.
  void dress_board_cells(const engine::Control& board, std::span<game::BoardTile* const> cells,
                         const ScreenPoint& screen_point) const;

  int reflection_count() const { return reflection_count_; }
  const std::array<engine::Vector2, MAX_REFLECTION_CELLS>& reflection_centers() const {
    return reflection_centers_;
  }
  bool shadow_ready() const { return shadow_ready_; }
  board::BoardMask shadow_board() const { return shadow_board_; }

 private:
  // Where the first `count` mirrored squares of `half_cell` can darken the glaze, their
  // softening at `height` included: left, top, right, bottom in cells.
  engine::ShaderVec4 mirror_bounds(int count, float half_cell, float height) const;

  int reflection_count_ = 0;
  // Where the mirror can darken the glaze, in cells (as the shader measures them): none while
  // nothing is mirrored.
  std::optional<engine::ShaderVec4> mirror_reach_;
  engine::Vector2 cell_uv_;
  std::array<engine::Vector2, MAX_REFLECTION_CELLS> reflection_centers_{};
  board::BoardMask shadow_board_ = 0;
  bool shadow_ready_ = false;
  std::shared_ptr<engine::Tween> light_tween_;
};

}  // namespace themes
