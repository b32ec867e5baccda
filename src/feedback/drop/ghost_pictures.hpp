#pragma once
// Pictures of the clear ghosts' blocks. A block of a look without a material of its own is a
// plate, four facets, a face with its gradient, an outline and a gleam: a dozen shapes with soft
// edges, and 64 of them fading and squashing at once cost the rasteriser more than a frame can
// spare. So each colour's block is drawn once, without its glow, into a slot of one offscreen
// canvas at the screen's scale, and a ghost shows that picture as one textured quad over its glow
// drawn live. A slot is held while a ghost shows it and only a free one is drawn anew.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/tile_look.hpp"

namespace engine {
class Node2D;
class OffscreenCanvas;
}  // namespace engine

namespace game {
class BoardTile;
}

namespace feedback {

class GhostPictures {
 public:
  static constexpr int COLUMNS = 4;
  static constexpr int ROWS = 4;
  // Transparent texels around a block, for its soft edge and the filtering of a moved quad.
  static constexpr int PAD = 2;

  explicit GhostPictures(engine::Node& host) : host_(host) {}

  // Blocks of looks that style them with materials of their own (or light them) are not drawn
  // from a picture.
  static bool suits(const game::TileLook& look);

  struct Picture {
    std::shared_ptr<engine::Texture> texture;
    engine::Rect2 source;  // texels of the slot
    engine::Rect2 rect;    // where it lies over the block, in the block's units
    int slot = -1;
  };
  // The picture of a solid block in `color`, drawn for `screen` pixels per unit, held until
  // `release`. Nothing when every slot is held by other colours or another scale is held.
  std::optional<Picture> hold(engine::Color color, const game::TileLook& look, float screen);
  void release(int slot);

  int held() const;

 private:
  struct Slot {
    engine::Color color;
    game::TileLook look;
    bool made = false;
    int holders = 0;
    std::uint64_t used = 0;  // when it was last taken, for giving up the oldest free slot
    engine::WeakRef<game::BoardTile> block;
  };
  bool prepare(float screen);
  Picture picture_of(int slot) const;

  engine::Node& host_;
  engine::WeakRef<engine::OffscreenCanvas> canvas_;
  engine::WeakRef<engine::Node2D> content_;
  float screen_ = 0.0f;
  int side_ = 0;  // texels of a slot's side
  std::vector<Slot> slots_;
  std::uint64_t clock_ = 0;
};

}  // namespace feedback
