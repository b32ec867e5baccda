#pragma once
// `FloralBloomFX`: small five-petal flowers that open where a piece lands in the Porzellan look,
// three in a ring for a clear. One immediate-mode pass draws them; the node updates only while a
// flower lives, and a full set drops its oldest flower. It wears the shared background fade, so
// flowers give way near the tray.

#include <vector>

#include "engine/render/canvas_item.hpp"

namespace themes {

class FloralBloomFX : public engine::Node2D {
 public:
  static constexpr int LIMIT = 8;
  static constexpr double LIFE = 0.78;
  static constexpr double STAGGER = 0.055;
  static constexpr double STEP_CAP = 0.1;

  struct Flower {
    engine::Vector2 point;
    double age = 0.0;  // negative while waiting for its turn
    engine::Color tint;
    float radius = 15.0f;
  };

  FloralBloomFX();

  // Three flowers around the point for a clear (`lines` above 0), else one at the point.
  void bloom(engine::Vector2 point, engine::Color tint, int lines);
  const std::vector<Flower>& flowers() const { return flowers_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  std::vector<Flower> flowers_;
};

}  // namespace themes
