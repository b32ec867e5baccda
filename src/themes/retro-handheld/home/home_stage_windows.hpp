#pragma once
// The home page's backdrop drawn again where the still console face leaves the screen to it.
// The face's body is laid over the whole screen, opaque, so nothing drawn before it need be
// drawn at all (the backdrop, and the round's stage behind the menus); these windows then show
// the backdrop through it in the backdrop's own program and values, placed on the backdrop's
// own coordinates so each pixel works out as it did.

#include <memory>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/material.hpp"

namespace themes::retro {

class HomeStageWindows final : public engine::Control {
 public:
  HomeStageWindows();
  // `windows` in the backdrop's coordinates, drawn in `colour` with `material`.
  void show_through(std::shared_ptr<engine::Material> material, engine::Color colour,
                    std::vector<engine::Rect2> windows);
  const std::vector<engine::Rect2>& windows() const { return windows_; }

 protected:
  void _draw() override;

 private:
  engine::Color colour_{1, 1, 1, 1};
  std::vector<engine::Rect2> windows_;
};

}  // namespace themes::retro
