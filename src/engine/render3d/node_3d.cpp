/*
 * Works out world transforms and visibility by walking up the 3D parents on every call. Nothing is
 * cached, so moving or hiding an ancestor takes effect at the next query.
 */
#include "engine/render3d/node_3d.hpp"

#include "engine/render3d/viewport_3d.hpp"

namespace engine {

Node3D* Node3D::get_parent_3d() const {
  // Plain nodes between two 3D nodes pass the frame through; a viewport starts a new world.
  for (Node* n = get_parent(); n; n = n->get_parent()) {
    if (dynamic_cast<Viewport3D*>(n)) return nullptr;
    if (auto* node = dynamic_cast<Node3D*>(n)) return node;
  }
  return nullptr;
}

Transform3D Node3D::get_global_transform() const {
  Transform3D global = transform_;
  // Parents multiply on the left, nearest first: under A then B, the result is A * (B * own).
  for (const Node3D* p = get_parent_3d(); p; p = p->get_parent_3d())
    global = p->transform_ * global;
  return global;
}

void Node3D::set_global_transform(const Transform3D& global) {
  const Node3D* parent = get_parent_3d();
  transform_ = parent ? parent->get_global_transform().affine_inverse() * global : global;
}

void Node3D::look_at(Vector3 target, Vector3 up) {
  const Transform3D global = get_global_transform();
  const Vector3 scale = global.basis.get_scale();
  Transform3D turned = Transform3D::looking_at(global.origin, target, up);
  // The looking_at basis carries only the new orientation, so the scale read beforehand is put
  // back, applied along the node's own axes.
  turned.basis = turned.basis * Basis::from_scale(scale);
  set_global_transform(turned);
}

bool Node3D::is_visible_in_tree() const {
  for (const Node3D* n = this; n; n = n->get_parent_3d())
    if (!n->visible_) return false;
  return true;
}

}  // namespace engine
