#pragma once
// STAND-IN for the layers that draw the empty cells of some looks: plain rounded wells behind
// the board tiles. The textured boards (Plüsch and Retro: "Plush and Retro looks") leave their
// empty tiles invisible, and without these wells such a look would show no board; the clay wall
// sculpts its own hollows, the glass and lux underlays (the water and relief floors among them)
// draw the other looks' cells, and the Vezodarer and glazed ceramic floors
// (`BoardFloorUnderlay`) their own.
// Each branch goes when that look's layer lands.

#include <array>
#include <vector>

#include "engine/render/control.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/tile_look.hpp"

namespace themes {

// True when the look's empty tiles are invisible and a layer behind them draws the cells.
bool look_leaves_empty_cells_to_layers(const game::TileLook& look);

// Drawn as the board's first child, under its tiles, so the wells move with the board; hidden
// on every other look, whose empty tiles are visible themselves.
class LookStandInWells : public engine::Control {
 public:
  LookStandInWells();
  // The empty-cell colours as the board shows them (look wave included).
  void sync(const game::TileLook& look, const game::CellShading& cells);
  const std::array<engine::Color, 64>& well_colors() const { return wells_; }
  // Where the wells paint fully opaque in their own units (inside the rounded corners and the
  // antialiased edge), so a picture under the board may leave those parts out.
  std::vector<engine::Rect2> opaque_rects() const;

 protected:
  void _draw() override;

 private:
  std::array<engine::Color, 64> wells_{};
};

}  // namespace themes
