#pragma once
// `FloralBloomFX`: small five-petal flowers that open where a piece lands in the Porzellan look,
// three in a ring for a clear. Each flower is one quad its own shader fills with the petals and
// heart; the node updates only while a flower lives, and a full set drops its oldest flower. Its
// material takes the stage's clarity band, so flowers give way near the tray.

#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

class FloralBloomFX : public engine::Node2D {
 public:
  static constexpr int LIMIT = 8;
  static constexpr double LIFE = 0.78;
  static constexpr double STAGGER = 0.055;
  static constexpr double STEP_CAP = 0.1;
  static constexpr const char* SHADER = "themes/porzellan/bloom";
  static constexpr engine::Color HEART = engine::Color::hex_rgb(0xFFE49B);
  // The heart's alpha over the petals'.
  static constexpr float HEART_SHARE = 0.92f / 0.62f;

  struct Flower {
    engine::Vector2 point;
    double age = 0.0;  // negative while waiting for its turn
    engine::Color tint;
    float radius = 15.0f;
  };

  // Where a flower stands at its age: it rises, opens to its radius and fades.
  struct Pose {
    engine::Vector2 centre;
    float radius = 0.0f;
    engine::Color petal;  // the heart is HEART at HEART_SHARE of its alpha
  };
  static Pose pose(const Flower& flower);

  FloralBloomFX();

  // Three flowers around the point for a clear (`lines` above 0), else one at the point.
  void bloom(engine::Vector2 point, engine::Color tint, int lines);
  const std::vector<Flower>& flowers() const { return flowers_; }
  // The flowers' material, for the stage to hand the clarity band.
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  std::vector<Flower> flowers_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

}  // namespace themes
