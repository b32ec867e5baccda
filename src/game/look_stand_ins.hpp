#pragma once
// STAND-IN for the look layers that have not landed (stage, glass and material layers): the
// board backdrop in the look's top and bottom tints, and the empty cells that the textured
// boards (toybox, plush, retro) leave to their stage and the glass, material, butter and clay
// looks to their underlay. Without them such a look would show no board at all. Both are
// replaced, not kept, when those layers arrive.

#include <array>

#include "engine/core/math.hpp"
#include "engine/render/control.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/tile_look.hpp"

namespace game {

// A vertical gradient behind everything, from the look's top tint to its bottom tint.
class LookStandInBackdrop : public engine::Control {
 public:
  LookStandInBackdrop();
  void set_tints(engine::Color top, engine::Color bottom);

 protected:
  void _draw() override;

 private:
  engine::Color top_;
  engine::Color bottom_;
};

// True when the look's empty tiles are invisible and a layer behind them draws the cells.
bool look_leaves_empty_cells_to_layers(const TileLook& look);

// Plain rounded wells for the empty cells of such a look, drawn behind the board tiles; hidden
// on every other look, whose empty tiles are visible themselves.
class LookStandInStage : public engine::Control {
 public:
  LookStandInStage();
  // The empty-cell colours as the board shows them (look wave included).
  void sync(const TileLook& look, const CellShading& cells);
  const std::array<engine::Color, 64>& well_colors() const { return wells_; }

 protected:
  void _draw() override;

 private:
  std::array<engine::Color, 64> wells_{};
};

}  // namespace game
