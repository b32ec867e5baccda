/*
 * Draws a frame by handing the tree's root to the 3D renderer and then the whole tree to the 2D
 * one, and asks both whether a new frame is due. The 2D renderer may be null, so its calls are
 * guarded; the 3D one is used unchecked and must exist.
 */
#include "engine/render3d/world_frame_renderer.hpp"

#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/scene_frame_renderer.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"

namespace engine {

WorldFrameRenderer::WorldFrameRenderer(std::unique_ptr<Renderer3D> worlds,
                                       std::unique_ptr<FrameRenderer> canvas)
    : worlds_(std::move(worlds)), canvas_(std::move(canvas)) {}

std::unique_ptr<WorldFrameRenderer> WorldFrameRenderer::create(Window& window) {
  auto canvas = SceneFrameRenderer::create(window);
  // Tested before the 3D renderer is made, so a failed 2D setup creates nothing further.
  if (!canvas) return nullptr;
  return std::make_unique<WorldFrameRenderer>(
      GlRenderer3D::create(window.shader_version_line(), window.gl_renderer()), std::move(canvas));
}

std::unique_ptr<WorldFrameRenderer> WorldFrameRenderer::create_headless() {
  set_current_renderer_name("none");
  return std::make_unique<WorldFrameRenderer>(make_null_renderer_3d(), nullptr);
}

void WorldFrameRenderer::render_frame(SceneTree& tree, Vector2i framebuffer_size) {
  if (Node* root = tree.get_root()) worlds_->render_viewports(*root);
  if (canvas_) canvas_->render_frame(tree, framebuffer_size);
}

void WorldFrameRenderer::set_shader_clock(std::optional<double> seconds) {
  if (canvas_) canvas_->set_shader_clock(seconds);
}

bool WorldFrameRenderer::needs_frame(SceneTree& tree, Vector2i framebuffer_size) {
  // A yes here settles it, and the worlds are not asked.
  if (canvas_ && canvas_->needs_frame(tree, framebuffer_size)) return true;
  Node* root = tree.get_root();
  return root && worlds_->needs_picture(*root);
}

}  // namespace engine
