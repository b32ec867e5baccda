#pragma once
// The crown beside the best score, drawn in code. STAND-IN for the front end's icon set, which
// replaces it when the front-end issue lands.

#include "engine/render/control.hpp"

namespace game {

class CrownIcon : public engine::Control {
 public:
  CrownIcon();
  void set_color(engine::Color color);
  engine::Color color() const { return color_; }

 protected:
  void _draw() override;

 private:
  engine::Color color_{1, 1, 1, 1};
};

}  // namespace game
