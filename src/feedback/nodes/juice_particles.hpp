#pragma once
// The juice layer's particles, drawn on top of its rings.

#include "engine/render/canvas_item.hpp"
#include "feedback/juice_fx.hpp"

namespace feedback {

class JuiceParticles final : public engine::Node2D {
 public:
  explicit JuiceParticles(const JuiceFX& model);

 protected:
  void _draw() override;

 private:
  void draw_particle(const JuiceParticle& particle);

  const JuiceFX& model_;
};

}  // namespace feedback
