#pragma once
// The empty cells of the looks whose textured boards leave their empty tiles invisible (Plüsch
// and Retro): plain rounded wells behind the board tiles. Between look waves they rest and, on
// boards up to 720 pixels wide, are shown from one picture of themselves.
// The clay wall sculpts its own hollows, the glass and lux underlays (the water and relief
// floors among them) draw the other looks' cells, and the Vezodarer and glazed ceramic floors
// (`BoardFloorUnderlay`) their own.

#include <array>
#include <memory>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/tile_look.hpp"

namespace themes {

// True when the look's empty tiles are invisible and a layer behind them draws the cells.
bool look_leaves_empty_cells_to_layers(const game::TileLook& look);

// Drawn as the board's first child, under its tiles, so the wells move with the board; hidden
// on every other look, whose empty tiles are visible themselves.
class EmptyCellWells : public engine::Control {
 public:
  EmptyCellWells();
  // The empty-cell colours as the board shows them (look wave included).
  void sync(const game::TileLook& look, const game::CellShading& cells);
  const std::array<engine::Color, 64>& well_colors() const { return wells_; }
  // Where the wells paint fully opaque in their own units (inside the rounded corners and the
  // antialiased edge), so a picture under the board may leave those parts out; with an
  // underlay, all of it.
  std::vector<engine::Rect2> opaque_rects() const;
  // An opaque picture drawn under the wells, inside their own picture: `texels` of `texture`
  // over `rect` (in the wells' units, on whole screen pixels), read nearest. The plush board's
  // copy, which then need not be drawn round every well on its own. Null: none.
  void set_underlay(std::shared_ptr<engine::Texture> texture, engine::Rect2 rect,
                    engine::Rect2 texels);
  bool has_underlay() const { return underlay_ != nullptr; }

 protected:
  void _draw() override;

 private:
  std::array<engine::Color, 64> wells_{};
  std::shared_ptr<engine::Texture> underlay_;
  engine::Rect2 underlay_rect_, underlay_texels_;
};

}  // namespace themes
