#pragma once
// STAND-IN for the look layers that have not landed (stage, glass and material layers): the
// board backdrop in the look's top and bottom tints, and the empty cells that the textured
// boards (toybox, plush, retro) leave to their stage and the glass, material, butter and clay
// looks to their underlay. Without them such a look would show no board at all. Together they
// take the stage seam, with the board-clear reward's look change; the look layers replace the
// backdrop and the reward, the looks with their own stage the wells.

#include <array>

#include "engine/core/math.hpp"
#include "engine/render/control.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/tile_look.hpp"
#include "play/play_context.hpp"
#include "play/stage_layers.hpp"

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

// The stage seam's stand-in: the backdrop (a child of the game node behind everything) and the
// wells (the board's first child, under its tiles), and the board-clear reward's look change,
// which for now switches every look at once (the pencil and Lumen looks wait for their own clear
// once their stages land).
class LookStandInLayers final : public play::StageLayers {
 public:
  LookStandInLayers(const play::PlayContext& context, engine::Color top, engine::Color bottom);

  LookStandInStage* wells() const { return wells_; }

  void sync(double) override {}
  void board_recolored(const TileLook& look, const CellShading& cells) override;
  void apply_look_colors(const themes::ScreenColors& colors, const themes::FrameStyle& frame,
                         const themes::BoardLook& target, float wave_progress) override;
  void reset_lumen() override {}
  void clear_surface_impulses(int) override {}
  void set_pencil_style(int) override {}
  void reset_pencil_view() override {}
  void prepare_glass_materials() override {}
  void board_cleared(const play::BoardCleared& clear) override;

 private:
  play::LookCommands& looks_;
  LookStandInBackdrop* backdrop_ = nullptr;
  LookStandInStage* wells_ = nullptr;
};

}  // namespace game
