#include "engine/render/scene_frame_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {
RenderStats g_last_stats;
}

std::unique_ptr<SceneFrameRenderer> SceneFrameRenderer::create(Window& window) {
  std::string error;
  auto renderer = CanvasRenderer::create(window.shader_version_line(), &error);
  if (!renderer) {
    push_error("Canvas shader could not be built", error);
    return nullptr;
  }
  auto out = std::unique_ptr<SceneFrameRenderer>(new SceneFrameRenderer());
  out->renderer_ = std::move(renderer);
  return out;
}

void SceneFrameRenderer::render_frame(SceneTree& tree, Vector2i framebuffer_size) {
  if (Node* root = tree.get_root())
    renderer_->render(*root, framebuffer_size.x, framebuffer_size.y);
  g_last_stats = renderer_->stats();
}

const RenderStats& last_frame_render_stats() {
  return g_last_stats;
}

}  // namespace engine
