#pragma once
// The drawing nodes of the visual energy: the glow ring around the board frame and the
// satisfaction particles' quad pool. They draw what their models compute.

#include <cstdint>
#include <memory>

#include "engine/render/control.hpp"
#include "engine/render/instanced_quads.hpp"
#include "feedback/energy/satisfaction_model.hpp"
#include "feedback/energy/visual_energy.hpp"

namespace engine {
class ShaderMaterial;
}

namespace feedback::energy {

class ComboBorderBreath final : public engine::Control {
 public:
  static constexpr float kSide = 942.0f;
  static constexpr float kBand = 250.0f;

  ComboBorderBreath();
  void configure(bool enabled, bool moving, int combo, engine::Color tint, float radius,
                 int theme_index);
  const BorderBreathModel& model() const { return model_; }
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  void _process(double delta) override;

 private:
  void write_uniforms();
  BorderBreathModel model_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

class SatisfactionFX final : public engine::InstancedQuads {
 public:
  explicit SatisfactionFX(std::uint64_t seed);
  void configure(bool allowed, bool reduce);
  void clear();
  void burst(engine::Vector2 point, engine::Color tint, int theme, int amount, float power = 1.0f);
  const SatisfactionModel& model() const { return model_; }
  void _process(double delta) override;

 private:
  void upload();
  SatisfactionModel model_;
};

}  // namespace feedback::energy
