#pragma once
// The app's per-frame renderer once there are 3D worlds: every Viewport3D of the tree that needs
// a picture is rendered first, then the 2D frame that shows them. Headless runs get the null 3D
// renderer and no 2D renderer, so viewports keep their bookkeeping and nothing touches a GPU.

#include <memory>

#include "engine/app/frame_renderer.hpp"
#include "engine/render3d/renderer_3d.hpp"

namespace engine {

class Window;

class WorldFrameRenderer : public FrameRenderer {
 public:
  WorldFrameRenderer(std::unique_ptr<Renderer3D> worlds, std::unique_ptr<FrameRenderer> canvas);
  // The GL 3D renderer and the 2D scene renderer of the window's context; null (with an engine
  // error) when the 2D shaders cannot be built.
  static std::unique_ptr<WorldFrameRenderer> create(Window& window);
  static std::unique_ptr<WorldFrameRenderer> create_headless();

  void render_frame(SceneTree& tree, Vector2i framebuffer_size) override;
  void after_hand_over() override {
    if (canvas_) canvas_->after_hand_over();
  }
  // A frame is due when the 2D side changed or a 3D world would draw a new picture.
  bool needs_frame(SceneTree& tree, Vector2i framebuffer_size) override;
  void set_shader_clock(std::optional<double> seconds) override;
  Renderer3D& worlds() { return *worlds_; }

 private:
  std::unique_ptr<Renderer3D> worlds_;
  std::unique_ptr<FrameRenderer> canvas_;
};

}  // namespace engine
