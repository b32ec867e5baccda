#pragma once
// `NeonStreaks`: the short light streaks of the Glitch look, along cleared rows and columns,
// at cleared cells and at every placement. One immediate-mode pass draws them all; the node
// updates only while a streak lives, and a full list drops its oldest streak.

#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"

namespace themes {

class NeonStreaks : public engine::Node2D {
 public:
  static constexpr int LIMIT = 32;
  static constexpr double LIFE = 0.30;
  static constexpr float DEFAULT_LENGTH = 70.0f;
  static constexpr float IMPACT_LENGTH = 108.0f;
  static constexpr double STEP_CAP = 0.1;

  struct Flash {
    engine::Vector2 p;  // centre
    double t = 0.0;     // age in seconds
    double life = LIFE;
    engine::Color tint;
    float length = DEFAULT_LENGTH;
    bool vertical = false;  // turned a quarter turn
    int slices = 0;         // glitch bars across it
  };

  NeonStreaks();

  void streak(engine::Vector2 origin, engine::Color tint, float length = DEFAULT_LENGTH,
              bool vertical = false, int slices = 0);
  // A placement's flash: a longer plain streak.
  void impact(engine::Vector2 origin, engine::Color tint);
  void clear();

  const std::vector<Flash>& flashes() const { return flashes_; }
  // Alpha of a streak at age fraction u: a flash peaking near u = 0.07 that dies away.
  static float flash_alpha(float u);
  // The radial glow every streak stretches, made once for all instances.
  static const std::shared_ptr<engine::Texture>& glow();

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  std::vector<Flash> flashes_;
};

}  // namespace themes
