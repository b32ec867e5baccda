#pragma once
// Node3D: an element of a 3D world with a transform relative to its 3D parent and a visibility
// of its own. The world of a Viewport3D is its subtree; the viewport's frame is the world
// frame, so a node's global transform composes the transforms of its 3D ancestors.

#include "engine/core/math3d.hpp"
#include "engine/core/node.hpp"

namespace engine {

class Node3D : public Node {
 public:
  Node3D() = default;
  explicit Node3D(std::string name) : Node(std::move(name)) {}

  void set_transform(const Transform3D& transform) { transform_ = transform; }
  const Transform3D& get_transform() const { return transform_; }
  void set_position(Vector3 position) { transform_.origin = position; }
  Vector3 get_position() const { return transform_.origin; }
  void set_basis(const Basis& basis) { transform_.basis = basis; }
  const Basis& get_basis() const { return transform_.basis; }

  // Relative to the world (the enclosing viewport's frame).
  Transform3D get_global_transform() const;
  void set_global_transform(const Transform3D& global);
  Vector3 get_global_position() const { return get_global_transform().origin; }
  // Turns the node so its -z points at `target` (world) with +y leaning towards `up`; its
  // position stays.
  void look_at(Vector3 target, Vector3 up = {0, 1, 0});

  void set_visible(bool visible) { visible_ = visible; }
  bool is_visible() const { return visible_; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  // Visible itself and every 3D ancestor visible.
  bool is_visible_in_tree() const;

  // The nearest 3D ancestor, or null at the top of a world.
  Node3D* get_parent_3d() const;

 private:
  Transform3D transform_;
  bool visible_ = true;
};

}  // namespace engine
