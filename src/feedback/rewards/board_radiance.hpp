#pragma once
// `BoardRadiance`: soft light waves that move out from the board frame, one layer below it, at
// the board's top-left corner. A reward pulse on a board clear and an ordinary pulse after a
// line clear of two or more lines; at most six waves at once. Every wave is eight textured
// rectangles of three gradients in one texture that all instances share. Updates only while it holds
// waves.

#include <memory>
#include <optional>

#include "engine/render/canvas_item.hpp"
#include "feedback/rewards/radiance_model.hpp"

namespace engine {
class Texture;
}

namespace feedback::rewards {

class BoardRadiance final : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = -4;

  // How its gradients are sampled, and the picture that holds them: the warm-up draws the
  // board layers' shared material through them as play does.
  static constexpr engine::TextureFilter FILTER = engine::TextureFilter::Linear;
  static const std::shared_ptr<engine::Texture>& glow_picture();

  BoardRadiance();
  void pulse(engine::Color tint, bool light_theme, bool reward, int lines, int stage);
  void clear();
  // The looks that light their own boards hide it; their pulses run unseen.
  void set_shown_on_look(bool shown);

  const RadianceWaves& waves() const { return waves_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  // Ages the waves; the per-frame update ends with the last one.
  void advance(float dt);
  // The row (in its own units) from which its material shows nothing: none without a band.
  std::optional<float> shown_above() const;
  void sync_visibility();

  RadianceWaves waves_;
  bool shown_on_look_ = true;
  std::shared_ptr<engine::Texture> texture_;  // the three gradients, shared by all
};

}  // namespace feedback::rewards
