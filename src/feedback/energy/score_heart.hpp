#pragma once
// The score heart behind the score number: it beats while a round is on screen, faster and
// deeper with the combo, swells after a clear, and takes the colour and material of the look.

#include <memory>

#include "engine/render/simple_controls.hpp"
#include "feedback/energy/score_heart_model.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class Node2D;
class ShaderMaterial;
}  // namespace engine

namespace feedback::energy {

// What the heart needs of the play screen each frame.
struct HeartFrame {
  bool shown = false;   // in play, the round running
  bool moving = false;  // and motion on
  int combo = 0;
  int look_id = 0;
  const themes::BoardLook* look = nullptr;
  int pencil_style = 1;
  engine::Vector2 center;  // the score label's centre, in the heart's parent's space
};

class ScoreHeart final : public engine::ColorRect {
 public:
  static constexpr engine::Vector2 kSize{420, 360};
  static constexpr int Z = 29;

  ScoreHeart();
  // One frame; `hit` is the swell the score writes, decayed here.
  void sync(double delta, const HeartFrame& frame, double& hit);

  const ScoreHeartModel& model() const { return model_; }
  const std::shared_ptr<engine::ShaderMaterial>& original() const { return original_; }
  // The Lumen look's own copy of the Lumen heart; null until that look first shows.
  const std::shared_ptr<engine::ShaderMaterial>& lumen_heart() const { return lumen_; }
  // The pencil look's graphite heart, made the first time it shows.
  const std::shared_ptr<engine::ShaderMaterial>& pencil_heart() const { return pencil_; }
  engine::Node2D* ceramic_heart() const { return ceramic_; }
  // Where the pencil heart can put ink: the heart and 0.3 of its units round it, over three
  // times what its outline's soft edge reaches at any scale the beat gives it.
  static constexpr engine::Rect2 kPencilReach{94, 92, 232, 180};

 protected:
  void _draw() override;

 private:
  void wear(const std::shared_ptr<engine::ShaderMaterial>& material);
  void show_ceramic(engine::Color tint, int look_id, const themes::BoardLook& look, float glaze);
  void show_pencil(bool pen);

  ScoreHeartModel model_;
  std::shared_ptr<engine::ShaderMaterial> original_;
  std::shared_ptr<engine::ShaderMaterial> lumen_;
  std::shared_ptr<engine::ShaderMaterial> pencil_;
  engine::Node2D* ceramic_ = nullptr;
  float halo_reach_ = 62.0f;   // the plain heart's, in its shader's units
  float lumen_reach_ = 70.0f;  // the Lumen lamp's
};

}  // namespace feedback::energy
