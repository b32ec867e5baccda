#pragma once
// The crown beside the best score, drawn in code. STAND-IN for the front end's icon set, which
// replaces it when the front-end issue lands.

#include <memory>

#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"

namespace game {

class CrownIcon : public engine::Control {
 public:
  CrownIcon();
  void set_color(engine::Color color);
  engine::Color color() const { return color_; }
  // A drawn crown image (the pencil look's) replaces the code-drawn crown, tinted by the colour;
  // null draws the crown again.
  void set_drawn_crown(std::shared_ptr<engine::Texture> image);
  const std::shared_ptr<engine::Texture>& drawn_crown() const { return drawn_crown_; }

 protected:
  void _draw() override;

 private:
  engine::Color color_{1, 1, 1, 1};
  std::shared_ptr<engine::Texture> drawn_crown_;
};

}  // namespace game
