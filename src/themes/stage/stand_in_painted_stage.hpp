#pragma once
// STAND-IN for the looks' own painted stages that have not landed: the plush and Retro stages
// ("Plush and Retro looks"). Those looks hide
// the stage backdrop; until their stage paints the screen, this fills it with the look's
// blended top and bottom tints. It goes when the last of them lands.

#include "engine/render/control.hpp"

namespace themes {

class StandInPaintedStage : public engine::Control {
 public:
  StandInPaintedStage();
  void set_tints(engine::Color top, engine::Color bottom);

 protected:
  void _draw() override;

 private:
  engine::Color top_;
  engine::Color bottom_;
};

}  // namespace themes
