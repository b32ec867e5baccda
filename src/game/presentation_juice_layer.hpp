#pragma once
// STAND-IN for the juice layer node (drawing order 16): draws the sparks and rings of
// `JuiceParticles` and runs its update only while something lives. The in-game feedback issue
// replaces it with the whole layer.

#include <cstdint>

#include "engine/render/canvas_item.hpp"
#include "game/presentation_juice_model.hpp"

namespace game {

class JuiceLayer final : public engine::Node2D, public feedback::JuiceSink {
 public:
  static constexpr int Z_INDEX = 16;

  explicit JuiceLayer(std::uint64_t seed);

  void burst(const feedback::BurstRequest& request) override;
  void ring(const feedback::RingRequest& request) override;
  void clear();

  const JuiceParticles& particles() const { return particles_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  void wake();

  JuiceParticles particles_;
};

}  // namespace game
