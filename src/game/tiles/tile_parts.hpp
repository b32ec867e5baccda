#pragma once
// The two drawn sub-parts of a tile that the engine has no node for: a flat polygon facet and
// the gleam line. Both ignore the pointer.

#include <array>
#include <vector>

#include "engine/render/control.hpp"

namespace game {

class TileFacet : public engine::Control {
 public:
  explicit TileFacet(std::string name);
  void set_points(const std::array<engine::Vector2, 4>& points);
  const std::array<engine::Vector2, 4>& points() const { return points_; }
  // An outline drawn instead of `points` (the facet cut to rounded corners); empty: `points`.
  void set_drawn_outline(std::vector<engine::Vector2> outline);
  void set_color(engine::Color color);
  engine::Color color() const { return color_; }

 protected:
  void _draw() override;

 private:
  std::array<engine::Vector2, 4> points_{};
  std::vector<engine::Vector2> drawn_;
  engine::Color color_{1, 1, 1, 1};
};

class TileGleam : public engine::Control {
 public:
  explicit TileGleam(std::string name);
  void set_line(engine::Vector2 from, engine::Vector2 to);
  engine::Vector2 from() const { return from_; }
  engine::Vector2 to() const { return to_; }
  void set_color(engine::Color color);
  engine::Color color() const { return color_; }
  void set_width(float width);
  float width() const { return width_; }

 protected:
  void _draw() override;

 private:
  engine::Vector2 from_, to_;
  engine::Color color_{1, 1, 1, 0.65f};
  float width_ = 2.0f;
};

}  // namespace game
