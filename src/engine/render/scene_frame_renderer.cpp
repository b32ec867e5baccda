/*
 * Draws the scene tree through a CanvasRenderer and tells whether another frame is needed. After
 * drawing, render_frame records the canvas revision and framebuffer size, which needs_frame
 * compares with the current ones. The statistics and the frame count are file-level and shared by
 * all renderers, so the free functions at the end can read them without holding one.
 */
#include "engine/render/scene_frame_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"

namespace engine {
namespace {
RenderStats g_last_stats;
std::uint64_t g_rendered_frames = 0;
}  // namespace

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
  // A tree without a root draws nothing, yet the count, revision and size below are still
  // recorded, so an empty tree does not by itself keep needs_frame true.
  if (Node* root = tree.get_root())
    renderer_->render(*root, framebuffer_size.x, framebuffer_size.y);
  g_last_stats = renderer_->stats();
  ++g_rendered_frames;
  // Taken after drawing: what drawing itself changes (glyphs entering the atlas) is drawn.
  drawn_revision_ = CanvasItem::canvas_revision();
  drawn_size_ = framebuffer_size;
}

void SceneFrameRenderer::set_shader_clock(std::optional<double> seconds) {
  if (!seconds) {
    renderer_->set_time(std::nullopt);
  } else {
    renderer_->set_time(static_cast<float>(*seconds));
  }
}

bool SceneFrameRenderer::needs_frame(SceneTree&, Vector2i framebuffer_size) {
  return drawn_revision_ != CanvasItem::canvas_revision() || drawn_size_ != framebuffer_size ||
         renderer_->showed_motion();
}

const RenderStats& last_frame_render_stats() {
  return g_last_stats;
}

std::uint64_t rendered_frame_count() {
  return g_rendered_frames;
}

}  // namespace engine
