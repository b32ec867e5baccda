#pragma once
// `MarginSnake`, the pencil view's first child: the margin snake's squares as one instanced
// pool under the snake shader, the heart it crawls to and the dust of its rubbed-out tail. The
// walk itself (`pencil::SnakeWalk`) decides where it goes; this node only draws it. Drawn at
// absolute z -18, just above the paper backdrop and behind the board.

#include <memory>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/bleistift/snake_walk.hpp"

namespace themes {

class MarginSnake : public engine::Node2D {
 public:
  static constexpr int Z = -18;
  static constexpr float SPACING = 37.0f;

  MarginSnake();

  void setup(std::shared_ptr<engine::Texture> masks,
             std::shared_ptr<engine::Texture> contacts, float cell_spacing,
             std::shared_ptr<engine::ShaderMaterial> heart_ink);
  void layout(const engine::Rect2& grid_layout, int side_cells, const engine::Rect2& tray);
  void advance(int combo, double delta);
  void reset();

  engine::ShaderMaterial& material() { return *material_; }
  engine::ShaderMaterial& heart_material() { return *heart_ink_; }
  const pencil::SnakeWalk& walk() const { return walk_; }
  engine::InstancedQuads* squares() const { return squares_; }
  engine::TextureRect* heart() const { return heart_; }

 protected:
  void _draw() override;

 private:
  void upload();

  pencil::SnakeWalk walk_;
  std::shared_ptr<engine::ShaderMaterial> material_;
  std::shared_ptr<engine::ShaderMaterial> heart_ink_;
  engine::InstancedQuads* squares_ = nullptr;
  engine::TextureRect* heart_ = nullptr;
  int built_layouts_ = 0;
  bool had_tail_ = false;
  int uploaded_revision_ = -1;
};

}  // namespace themes
