#pragma once
// The look's stage and glass layers: the backdrop behind the board, each look's own stage, the
// glass and material layers and the light streaks. The game syncs them every frame, hands them
// each step of a look switch and each colour step of its blend, and tells them when the board
// cells have been recoloured; they follow placements, clears and board clears as game events.

#include "engine/core/math.hpp"
#include "play/game_events.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/catalog/look_switch_target.hpp"
#include "themes/shared/board_look.hpp"

namespace game {
struct CellShading;
struct TileLook;
}  // namespace game

namespace play {

class StageLayers : public GameEvents {
 public:
  // Every frame, after the result deadline check (the glass, lux and stage sync).
  virtual void sync(double delta) = 0;
  // After every full recolour of the board cells, with the shading the cells were painted in.
  virtual void board_recolored(const game::TileLook& look, const game::CellShading& cells) = 0;
  // One step of a look switch's colour blend (backdrop tints, frame, accent).
  virtual void apply_look_colors(const themes::ScreenColors& colors,
                                 const themes::FrameStyle& frame, const themes::BoardLook& target,
                                 float wave_progress) = 0;
  // The steps of a look switch that belong to the looks' layers.
  virtual void reset_lumen() = 0;
  virtual void clear_surface_impulses(int look_id) = 0;
  virtual void set_pencil_style(int style) = 0;
  virtual void reset_pencil_view() = 0;
  virtual void prepare_glass_materials() = 0;
};

// STAND-IN until the look layers land: no stage, nothing to sync.
class NullStageLayers final : public StageLayers {
 public:
  void sync(double) override {}
  void board_recolored(const game::TileLook&, const game::CellShading&) override {}
  void apply_look_colors(const themes::ScreenColors&, const themes::FrameStyle&,
                         const themes::BoardLook&, float) override {}
  void reset_lumen() override {}
  void clear_surface_impulses(int) override {}
  void set_pencil_style(int) override {}
  void reset_pencil_view() override {}
  void prepare_glass_materials() override {}
};

}  // namespace play
