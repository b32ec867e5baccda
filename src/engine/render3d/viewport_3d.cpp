#include "engine/render3d/viewport_3d.hpp"

#include <algorithm>

#include "engine/render3d/camera_3d.hpp"

namespace engine {
namespace {

Camera3D* first_camera(const Node& node) {
  for (Node* child : node.get_children()) {
    if (dynamic_cast<Viewport3D*>(child)) continue;  // a world of its own
    if (auto* camera = dynamic_cast<Camera3D*>(child)) return camera;
    if (Camera3D* inner = first_camera(*child)) return inner;
  }
  return nullptr;
}

}  // namespace

Viewport3D::Viewport3D() : Viewport3D("Viewport3D") {}

Viewport3D::Viewport3D(std::string name) : Node(std::move(name)) {
  texture_ = Texture::render_target(1, 1);
}

void Viewport3D::set_size(Vector2i size) {
  size_ = {std::max(1, size.x), std::max(1, size.y)};
  // Until the renderer says otherwise the picture has the size asked for, so cameras project
  // for it right away (headless runs included).
  render_size_ = size_;
  texture_->resize_render_target(size_.x, size_.y);
}

void Viewport3D::set_camera(Camera3D* camera) {
  camera_ = camera ? camera->get_instance_id() : ObjectId{};
}

Camera3D* Viewport3D::get_camera() const {
  if (auto* camera = instance_from_id_as<Camera3D>(camera_))
    if (camera->get_viewport_3d() == this) return camera;
  return first_camera(*this);
}

void Viewport3D::note_rendered(Vector2i render_size, int samples) {
  render_size_ = render_size;
  effective_samples_ = samples;
  texture_->resize_render_target(render_size.x, render_size.y);
  ++frames_rendered_;
  if (mode_ == Viewport3DUpdate::Once) mode_ = Viewport3DUpdate::Disabled;
}

}  // namespace engine
