#pragma once
// A 3D world that uses everything the 3D layer offers, at the size and load of a full board:
// a sculpted floor whose relief is a picture fixed to the viewport, a board of rounded wells
// with a cut-out outline, a rounded body in every well, three tray pieces and a lifted piece, a
// heart of three bodies, 512 crumbs and 100 stain tiles that read one float image, lit by a
// shadowing key lamp and a weak fill and reflecting a sky. It is shown through a 2D rectangle
// with a contrast shader. The tool's "--scene 3d", the goldens and the 3D benchmark use it.

#include <memory>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Camera3D;
class InstancedMeshNode3D;
class MeshNode3D;
class Viewport3D;

class DemoWorld3D : public Control {
 public:
  // Laid out for a window of `size` pixels (the picture has the same size).
  explicit DemoWorld3D(Vector2i size);

  Viewport3D* viewport() const { return viewport_; }
  Camera3D* camera() const { return camera_; }
  // Bodies with a mesh and a material (instanced ones count once).
  int body_count() const { return bodies_; }
  // Moves the crumbs and rewrites the stain image as a live scene does every frame; with
  // `press` the pressed row of bodies also deforms (their shadows change).
  void advance(float seconds, bool press = false);

 private:
  void build_world(Vector2i size);
  Viewport3D* viewport_ = nullptr;
  Camera3D* camera_ = nullptr;
  InstancedMeshNode3D* crumbs_ = nullptr;
  std::shared_ptr<Texture> stains_;
  std::vector<MeshNode3D*> pressed_;
  int bodies_ = 0;
};

}  // namespace engine
