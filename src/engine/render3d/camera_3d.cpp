/*
 * Answers which viewport a camera belongs to by walking up its parents at each call. Nothing is
 * cached, so a camera moved to another parent needs no update here.
 */
#include "engine/render3d/camera_3d.hpp"

#include "engine/render3d/viewport_3d.hpp"

namespace engine {

Viewport3D* Camera3D::get_viewport_3d() const {
  for (Node* n = get_parent(); n; n = n->get_parent())
    if (auto* viewport = dynamic_cast<Viewport3D*>(n)) return viewport;
  return nullptr;
}

void Camera3D::make_current() {
  if (Viewport3D* viewport = get_viewport_3d()) viewport->set_camera(this);
}

bool Camera3D::is_current() const {
  const Viewport3D* viewport = get_viewport_3d();
  return viewport && viewport->get_camera() == this;
}

OrthographicView Camera3D::get_view() const {
  OrthographicView view;
  view.camera = get_global_transform();
  view.size = size_;
  view.near = near_;
  view.far = far_;
  // Outside a viewport the picture size keeps the view's own default; everything else still comes
  // from the camera.
  if (const Viewport3D* viewport = get_viewport_3d()) {
    const Vector2i size = viewport->render_size();
    view.viewport = {static_cast<float>(size.x), static_cast<float>(size.y)};
  }
  return view;
}

}  // namespace engine
