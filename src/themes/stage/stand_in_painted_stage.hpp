#pragma once
// STAND-IN for the plush look's own painted stage, which has not landed ("Plush and Retro
// looks"). That look hides the stage backdrop; until its stage paints the screen, this fills it
// with the look's blended top and bottom tints. It goes when the plush stage lands.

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
