#pragma once
// The orthographic camera of a 3D world. Its view follows its global transform and the pixel
// size of the viewport it sits in at the moment of the call, so `project_position` and
// `project_ray` always answer for the camera as last laid out.

#include "engine/render3d/node_3d.hpp"

namespace engine {

class Viewport3D;

class Camera3D : public Node3D {
 public:
  Camera3D() = default;
  explicit Camera3D(std::string name) : Node3D(std::move(name)) {}

  // World units shown from the top of the picture to the bottom; the width follows the
  // viewport's aspect.
  void set_size(float size) { size_ = size; }
  float get_size() const { return size_; }
  void set_near(float near) { near_ = near; }
  float get_near() const { return near_; }
  void set_far(float far) { far_ = far; }
  float get_far() const { return far_; }
  // The camera its viewport draws through (else the viewport's first camera).
  void make_current();
  bool is_current() const;

  // The viewport this camera belongs to, or null outside one.
  Viewport3D* get_viewport_3d() const;
  OrthographicView get_view() const;
  // The pixel (top-left origin) that shows `world`.
  Vector2 project_position(Vector3 world) const { return get_view().project(world); }
  // The ray through a pixel: from the near plane, along the view axis.
  Ray3 project_ray(Vector2 pixel) const { return get_view().ray(pixel); }

 private:
  float size_ = 1.0f;
  float near_ = 0.05f;
  float far_ = 100.0f;
};

}  // namespace engine
