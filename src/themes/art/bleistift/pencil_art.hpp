#pragma once
// The pencil look's drawing kit, shared for the whole process: the mask atlases and the debris
// strip, the shaders of the paper, the tiles, the graphite shapes, the eraser and the margin
// snake, and the static tile styling that turns a block into a hand-drawn square (board cells,
// tray pieces, home and celebration tiles). Everything is loaded or made on first use.

#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/bleistift/pen_style.hpp"

namespace themes {

class PencilArt {
 public:
  static constexpr std::string_view GRAPHITE_MASKS = "themes/bleistift/graphite_masks.png";
  static constexpr std::string_view BALLPOINT_MASKS = "themes/bleistift/ballpoint_masks.png";
  static constexpr std::string_view ERASER_CONTACTS = "themes/bleistift/eraser_contacts.png";
  static constexpr std::string_view ERASER_DEBRIS = "themes/bleistift/eraser_debris.png";
  static constexpr std::string_view PAPER = "themes/bleistift/paper";
  static constexpr std::string_view TILE = "themes/bleistift/tile";
  static constexpr std::string_view GRAPHITE = "themes/bleistift/graphite";
  static constexpr std::string_view ERASE_LAYER = "themes/bleistift/erase_layer";
  static constexpr std::string_view ERASE_DEBRIS = "themes/bleistift/erase_debris";
  static constexpr std::string_view SNAKE = "themes/bleistift/snake";
  static constexpr float TILE_BLEED = 10.0f;
  static constexpr int REWARD_SIDE = 512;

  // Starts decoding the current style's masks and the eraser's contacts on a worker, once, so
  // the round that brings the look in does not decode them in its loading frame.
  static void prefetch();
  static const std::shared_ptr<engine::Texture>& graphite_masks();
  // The ballpoint drawings (its fill is their blue).
  static const std::shared_ptr<engine::Texture>& pen_masks();
  static const std::shared_ptr<engine::Texture>& eraser_contacts();
  static const std::shared_ptr<engine::Texture>& eraser_debris();
  // A small white picture for the instanced layers: a quad drawn without a texture has no UV
  // across it, and the eraser and snake shaders find their atlas cell by UV.
  static const std::shared_ptr<engine::Texture>& blank();
  // The atlas of a style: outlines, shading and (in graphite) hatching.
  static const std::shared_ptr<engine::Texture>& masks_for(int style);

  // The part of an atlas cell (0 to 1 on each side) that holds its drawing, or for the
  // eraser's contacts its smudge and rubber edge: nothing is drawn outside it. The whole cell
  // for an atlas not made here.
  static engine::Rect2 drawn_part(const engine::Texture& atlas, int cell);
  // The part of an eraser contacts cell where its smudge shows.
  static engine::Rect2 smudge_part(int cell);

  // A new graphite material in `ink`; callers add "heart" and more.
  static std::shared_ptr<engine::ShaderMaterial> graphite(engine::Color ink, int seed);
  static engine::ShaderTexture sampled(const std::shared_ptr<engine::Texture>& texture);

  // The pencil style the tiles are drawn in; the pencil view sets it on every style switch.
  static void set_current_style(int style);
  static int current_style();

  // 0 to 31: which drawing a tile shows, from its marks, so it keeps its drawing from tray to
  // board.
  static int tile_seed(const game::BoardTile& tile);
  // The tile as a hand-drawn square in `ink` (nothing but paper when not filled).
  static void apply_tile(game::BoardTile& tile, engine::Color ink, bool filled, int style);
  // The celebration's large tile, after apply_tile: its drawing cut out of the atlas and
  // resized to 512 by 512 once per atlas and cell, the bleed widened to its size.
  static void apply_reward_resolution(game::BoardTile& tile);
  // How many reward cut-outs were made so far (each atlas cell at most once).
  static int reward_cutouts_made();
  // A tile's outline progress (1 when its material was never given one).
  static float outline_progress(const game::BoardTile& tile);
  static void set_outline_progress(game::BoardTile& tile, float progress);
};

}  // namespace themes
